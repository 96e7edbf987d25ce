#include "emulator/board.h"

#include "image/memory_map.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <unicorn/unicorn.h>
#include <utility>

namespace {

constexpr size_t page_size = 0x1000;

constexpr uint32_t physical(uint32_t address) {
    return address & 0x1FFFFFFF;
}

// The board has its own idea of the UART, so that a wrong one in the firmware shows.
constexpr uint32_t uart_page = 0x1E000000;
constexpr uint32_t uart_transmit = 0x1E000C00;
constexpr uint32_t uart_line_status = 0x1E000C14;
constexpr uint32_t line_sending = 0x20; // the holding register is empty, the transmitter is not
constexpr uint32_t line_idle = 0x60;

// In instructions. A sound boot goes longest without progress while it resets the largest
// probability table, which takes some 13 million.
constexpr uint64_t patience = 100'000'000;

// The few encodings that the board looks out for. It executes none of them itself.
constexpr uint32_t opcode_special = 0x00;
constexpr uint32_t opcode_jump = 0x02;
constexpr uint32_t opcode_beq = 0x04;
constexpr uint32_t opcode_addiu = 0x09;
constexpr uint32_t opcode_cop0 = 0x10;
constexpr uint32_t opcode_cache = 0x2F;
constexpr uint32_t function_sync = 0x0F;
constexpr uint32_t cop0_move_from = 0;
constexpr uint32_t cop0_move_to = 4;
constexpr uint32_t instruction_ehb = 0x000000C0;
constexpr uint32_t instruction_branch_to_self = 0x1000FFFF;

constexpr uint32_t bits(uint32_t word, int first, int count) {
    return (word >> first) & ((1U << count) - 1);
}

void check(uc_err error) {
    if (error != UC_ERR_OK) {
        throw std::runtime_error(uc_strerror(error));
    }
}

uc_engine* open_processor() {
    uc_engine* cpu = nullptr;
    check(uc_open(UC_ARCH_MIPS, uc_mode(UC_MODE_MIPS32 | UC_MODE_LITTLE_ENDIAN), &cpu));
    // The nearest model that Unicorn has: the 1004Kc is this core made coherent.
    check(uc_ctl_set_cpu_model(cpu, UC_CPU_MIPS32_34KF));
    return cpu;
}

} // namespace

const char* describe(Stop stop) {
    switch (stop) {
    case Stop::kernel_entered:
        return "kernel entered";
    case Stop::breakpoint:
        return "breakpoint";
    case Stop::halted:
        return "halted";
    case Stop::exception:
        return "processor exception";
    case Stop::no_progress:
        return "no progress";
    }
    return "unknown";
}

// Unicorn's C callbacks.
struct Board::Hooks {
    static void code(uc_engine*, uint64_t address, uint32_t, void* board) {
        static_cast<Board*>(board)->before_instruction(uint32_t(address));
    }

    static void access(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t value,
                       void* board) {
        const bool is_store = type == UC_MEM_WRITE;
        static_cast<Board*>(board)->note_access({is_store ? Event::Kind::store : Event::Kind::load,
                                                 uint32_t(address), is_store ? uint32_t(value) : 0,
                                                 uint32_t(size)});
    }

    static uint64_t uart_load(uc_engine*, uint64_t offset, unsigned, void* board) {
        return static_cast<Board*>(board)->read_uart(uart_page + uint32_t(offset));
    }

    static void uart_store(uc_engine*, uint64_t offset, unsigned, uint64_t value, void* board) {
        static_cast<Board*>(board)->write_uart(uart_page + uint32_t(offset), uint32_t(value));
    }
};

Board::Board(uint32_t ram_size)
    : ram_((ram_size + page_size - 1) / page_size * (page_size / 4)), written_(ram_.size() * 4),
      cpu_(open_processor(), [](uc_engine* cpu) { uc_close(cpu); }) {
    // No byte is zero and neighbouring words differ, so nothing is right by luck.
    for (uint32_t i = 0; i < ram_.size(); ++i) {
        ram_[i] = (i * 0x9E3779B1) | 0x01010101;
    }
    check(uc_mem_map_ptr(cpu_.get(), 0, ram_.size() * 4, UC_PROT_ALL, ram_.data()));
    check(uc_mmio_map(cpu_.get(), uart_page, page_size, Hooks::uart_load, this, Hooks::uart_store,
                      this));

    // A range that starts behind its end stands for every address.
    uc_hook hook = 0;
    check(uc_hook_add(cpu_.get(), &hook, UC_HOOK_CODE, reinterpret_cast<void*>(Hooks::code), this,
                      1, 0));
    check(uc_hook_add(cpu_.get(), &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                      reinterpret_cast<void*>(Hooks::access), this, 1, 0));
}

Stop Board::run(std::optional<uint32_t> breakpoint) {
    breakpoint_ = breakpoint;
    resuming_ = true;
    stop_.reset();

    constexpr uint32_t never = UINT32_MAX; // Unicorn wants an address to stop at
    const uc_err error = uc_emu_start(cpu_.get(), pc_, never, 0, 0);
    if (error == UC_ERR_FETCH_UNMAPPED) {
        check(uc_reg_read(cpu_.get(), UC_MIPS_REG_PC, &pc_));
    }
    return stop_.value_or(error == UC_ERR_OK ? Stop::halted : Stop::exception);
}

void Board::stop(Stop reason) {
    stop_ = reason;
    uc_emu_stop(cpu_.get());
}

void Board::before_instruction(uint32_t address) {
    const uint32_t previous = std::exchange(pc_, address);
    const bool resuming = std::exchange(resuming_, false);

    if (address == kernel_load_address && previous >= link_address) {
        stop(Stop::kernel_entered);
    } else if (address == breakpoint_ && !resuming) {
        stop(Stop::breakpoint);
    } else if (instructions_ - last_progress_ > patience) {
        stop(Stop::no_progress);
    } else if (physical(address) / 4 >= ram_.size()) {
        stop(Stop::exception);
    } else {
        ++instructions_;
        examine(ram_[physical(address) / 4]);
    }
}

void Board::examine(uint32_t instruction) {
    const uint32_t rs = bits(instruction, 21, 5);
    const uint32_t rt = bits(instruction, 16, 5);
    const auto offset = uint32_t(int16_t(instruction));

    switch (bits(instruction, 26, 6)) {
    case opcode_special:
        if (instruction == instruction_ehb) {
            record({Event::Kind::ehb});
        } else if (bits(instruction, 0, 6) == function_sync) {
            record({Event::Kind::sync});
        }
        break;
    case opcode_cache:
        record({Event::Kind::cache, read_register(rs) + offset, rt});
        break;
    case opcode_cop0:
        examine_cp0(instruction);
        break;
    case opcode_addiu:
        if (rt == reg::sp) {
            lowest_sp_ = std::min(lowest_sp_, read_register(rs) + offset);
        }
        break;
    case opcode_beq:
        if (instruction == instruction_branch_to_self) {
            stop(Stop::halted);
        }
        break;
    case opcode_jump:
        if (bits(instruction, 0, 26) == bits(pc_, 2, 26)) {
            stop(Stop::halted);
        }
        break;
    }
}

void Board::examine_cp0(uint32_t instruction) {
    const uint32_t cp0_register = bits(instruction, 11, 5) + 32 * bits(instruction, 0, 3);

    switch (bits(instruction, 21, 5)) {
    case cop0_move_from:
        record({Event::Kind::cp0_read, cp0_register});
        break;
    case cop0_move_to:
        record({Event::Kind::cp0_write, cp0_register, read_register(bits(instruction, 16, 5))});
        break;
    default:
        record({Event::Kind::cp0_other, 0, instruction});
    }
}

void Board::note_access(const Event& access) {
    const auto touches = [&](Range range) {
        return access.target < range.end && access.target + access.size > range.start;
    };
    if (std::any_of(watched_.begin(), watched_.end(), touches)) {
        record(access);
    }

    const uint32_t first = physical(access.target);
    if (access.kind == Event::Kind::store && first + access.size <= written_.size()) {
        for (uint32_t byte = first; byte < first + access.size; ++byte) {
            if (!written_[byte]) {
                written_[byte] = true;
                last_progress_ = instructions_;
            }
        }
    }
}

void Board::record(const Event& event) {
    if (tracing_) {
        trace_.push_back(event);
    }
}

uint32_t Board::read_uart(uint32_t address) {
    if (address != uart_line_status) {
        return 0;
    }
    if (uart_busy_ > 0 && --uart_busy_ == 0) {
        send_character();
    }
    return uart_busy_ > 0 ? line_sending : line_idle;
}

void Board::write_uart(uint32_t address, uint32_t value) {
    if (address == uart_transmit && uart_busy_ == 0) {
        uart_character_ = char(value);
        uart_busy_ = uart_delay_;
        if (uart_busy_ == 0) {
            send_character();
        }
    }
}

void Board::send_character() {
    console_ += uart_character_;
    if (echo_ != nullptr) {
        echo_->put(uart_character_).flush();
    }
}

uint32_t Board::read_register(uint32_t number) const {
    uint32_t value = 0;
    uc_reg_read(cpu_.get(), UC_MIPS_REG_0 + int(number), &value);
    return value;
}

Registers Board::registers() const {
    Registers values{};
    for (uint32_t number = 0; number < values.size(); ++number) {
        values[number] = read_register(number);
    }
    return values;
}

void Board::set_registers(const Registers& values) {
    for (uint32_t number = reg::at; number < values.size(); ++number) {
        check(uc_reg_write(cpu_.get(), UC_MIPS_REG_0 + int(number), &values[number]));
    }
}

uint32_t Board::status() const {
    uint32_t value = 0;
    check(uc_reg_read(cpu_.get(), UC_MIPS_REG_CP0_STATUS, &value));
    return value;
}

void Board::set_status(uint32_t value) {
    check(uc_reg_write(cpu_.get(), UC_MIPS_REG_CP0_STATUS, &value));
}

std::span<char> Board::memory(uint32_t address, size_t size) {
    if (address < kseg0 || address - kseg0 + size > ram_.size() * 4) {
        throw std::out_of_range("the range lies outside the board's RAM");
    }
    return {reinterpret_cast<char*>(ram_.data()) + physical(address), size};
}

std::vector<Range> Board::written() const {
    const auto address_of = [&](auto flag) { return kseg0 + uint32_t(flag - written_.begin()); };

    std::vector<Range> ranges;
    auto start = std::find(written_.begin(), written_.end(), true);
    while (start != written_.end()) {
        const auto end = std::find(start, written_.end(), false);
        ranges.push_back({address_of(start), address_of(end)});
        start = std::find(end, written_.end(), true);
    }
    return ranges;
}
