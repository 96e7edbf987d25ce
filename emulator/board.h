// An MT7621 board as far as the loader can tell: a processor, RAM and the UART.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct uc_struct;

inline constexpr uint32_t kseg0 = 0x80000000;
inline constexpr uint32_t mib = 1 << 20;

namespace reg {
// clang-format off
enum Number : uint32_t {
    zero, at, v0, v1, a0, a1, a2, a3, t0, t1, t2, t3, t4, t5, t6, t7,
    s0,   s1, s2, s3, s4, s5, s6, s7, t8, t9, k0, k1, gp, sp, fp, ra,
};
// clang-format on
} // namespace reg

using Registers = std::array<uint32_t, 32>;

// Addresses, the end excluded.
struct Range {
    uint32_t start;
    uint32_t end;

    bool operator==(const Range&) const = default;
};

// One thing that the processor did.
struct Event {
    enum class Kind { load, store, cache, sync, ehb, cp0_read, cp0_write, cp0_other };

    Kind kind;
    uint32_t target = 0; // an address, or a coprocessor-0 register plus 32 times its select
    uint32_t value = 0;  // what was written, or the cache operation
    uint32_t size = 0;   // of a load or a store

    bool operator==(const Event&) const = default;
};

enum class Stop {
    kernel_entered, // control passed from the relocated loader to kernel_load_address
    breakpoint,
    halted,      // at a branch to itself, or at a wait
    exception,   // this includes an access to an address where the board has nothing
    no_progress, // for a long time no byte of RAM was written for the first time
};

const char* describe(Stop stop);

class Board {
public:
    explicit Board(uint32_t ram_size);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Runs from pc() and stops before the instruction that the result speaks of. After
    // kernel_entered and after breakpoint it can be called again.
    Stop run(std::optional<uint32_t> breakpoint = {});

    uint32_t pc() const { return pc_; }
    void set_pc(uint32_t address) { pc_ = address; }
    Registers registers() const;
    void set_registers(const Registers& values);
    uint32_t status() const;
    void set_status(uint32_t value);

    // Throws unless all of the range is RAM, in KSEG0.
    std::span<char> memory(uint32_t address, size_t size);

    // What has left the UART. With a delay, a character takes that many reads of the line status,
    // and one that is stored before the last has gone out is lost.
    const std::string& console() const { return console_; }
    void set_uart_delay(uint32_t status_reads) { uart_delay_ = status_reads; }
    void echo_console(std::ostream& out) { echo_ = &out; }

    // The board has no caches, so a wrong cache operation would do no harm here. Instead it can
    // record those, the barriers, the use of coprocessor 0 and the accesses to watched ranges.
    void start_trace() { tracing_ = true; }
    const std::vector<Event>& trace() const { return trace_; }
    void watch(Range range) { watched_.push_back(range); }

    // The RAM that the processor has stored to, in address order.
    std::vector<Range> written() const;
    uint64_t instructions() const { return instructions_; }
    uint32_t lowest_stack_pointer() const { return lowest_sp_; }

private:
    struct Hooks;

    void before_instruction(uint32_t address);
    void examine(uint32_t instruction);
    void examine_cp0(uint32_t instruction);
    void note_access(const Event& access);
    void record(const Event& event);
    uint32_t read_uart(uint32_t address);
    void write_uart(uint32_t address, uint32_t value);
    void send_character();
    uint32_t read_register(uint32_t number) const;
    void stop(Stop reason);

    std::vector<uint32_t> ram_;
    std::vector<bool> written_; // one flag for each byte of RAM
    std::unique_ptr<uc_struct, void (*)(uc_struct*)> cpu_;

    uint32_t pc_ = 0;
    std::optional<uint32_t> breakpoint_;
    std::optional<Stop> stop_;
    bool resuming_ = false;
    uint64_t instructions_ = 0;
    uint64_t last_progress_ = 0;
    uint32_t lowest_sp_ = UINT32_MAX;

    std::string console_;
    std::ostream* echo_ = nullptr;
    uint32_t uart_delay_ = 0;
    uint32_t uart_busy_ = 0;
    char uart_character_ = 0;

    bool tracing_ = false;
    std::vector<Event> trace_;
    std::vector<Range> watched_;
};
