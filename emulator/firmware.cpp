#include "emulator/firmware.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <stdexcept>

namespace {

void require(bool condition, const char* complaint) {
    if (!condition) {
        throw std::runtime_error(complaint);
    }
}

std::string_view slice(std::string_view file, size_t offset, size_t size) {
    require(offset + size <= file.size(), "the ELF file is cut short");
    return file.substr(offset, size);
}

template <typename Record> Record record_at(std::string_view file, size_t offset) {
    Record record;
    std::memcpy(&record, slice(file, offset, sizeof record).data(), sizeof record);
    return record;
}

} // namespace

Registers distinct_registers() {
    Registers values{};
    for (uint32_t number = reg::at; number < values.size(); ++number) {
        values[number] = 0xB0070000 + number - reg::a0;
    }
    return values;
}

void load_image(Board& board, std::string_view elf_file, const Entry& entry) {
    require(elf_file.starts_with(ELFMAG), "not an ELF file");
    const auto header = record_at<Elf32_Ehdr>(elf_file, 0);
    require(header.e_ident[EI_CLASS] == ELFCLASS32 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
                header.e_type == ET_EXEC && header.e_machine == EM_MIPS,
            "not a 32-bit little-endian MIPS executable");

    const auto segment = record_at<Elf32_Phdr>(elf_file, header.e_phoff);
    require(header.e_phnum == 1 && segment.p_type == PT_LOAD && segment.p_memsz == segment.p_filesz,
            "not one loadable segment with nothing to zero");

    const uint32_t address = entry.load_address.value_or(segment.p_paddr);
    const std::string_view image = slice(elf_file, segment.p_offset, segment.p_filesz);
    std::copy(image.begin(), image.end(), board.memory(address, image.size()).begin());

    board.set_registers(entry.registers);
    board.set_status(entry.status);
    board.set_pc(address + (header.e_entry - segment.p_vaddr));
}
