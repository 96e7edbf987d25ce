// Images made by the real build, and boots of them.
#pragma once

#include "emulator/firmware.h"
#include "tests/tools.h"

#include <map>

// The tests spell out the addresses that users are promised; they do not take them from the map.
inline constexpr uint32_t load_address = 0x80001000;
inline constexpr uint32_t kernel_address = 0x80001000;
inline constexpr uint32_t link_base = 0x82000000;
inline constexpr uint32_t state_address = 0x823E0700;
inline constexpr uint32_t table_address = 0x823E2720;
inline constexpr uint32_t largest_kernel = 33'550'336;

inline const std::string greeting = "\n\nKestova kernel loader for MIPS based SoC\n"
                                    "Unpacks and starts the LZMA-compressed kernel in this image\n";
inline const std::string success = "Decompressing kernel... done!\n"
                                   "Starting kernel at 80001000...\n\n";

// A text as it leaves the UART: with a carriage return after each line feed.
std::string on_the_line(const std::string& text);

using Symbols = std::map<std::string, uint32_t>;

Symbols symbols_of(const std::string& elf_path);

struct Image {
    Bytes elf;
    Bytes raw;
    Symbols symbols;  // of the linked loader
    uint32_t ram_end; // as the build reported it

    uint32_t loader_size() const { return symbols.at("payload_start") - link_base; }
};

// Makes an image in a folder from the objects that "make test" has compiled.
std::string make_image_in(const Scratch& dir);

// Links any payload, also one that the build would refuse. With settings, such as
// "OPTIMIZE=-O0", the loader is compiled anew.
Image build_image(const Bytes& payload, const std::string& settings = "");

// A board with a slow UART and a trace, ready to enter an image.
struct Boot : Board {
    // Has only as much RAM as the build says that the image needs.
    explicit Boot(const Image& image, const Entry& entry = {});
    Boot(const Bytes& elf, uint32_t ram_end, const Entry& entry);

    void place(uint32_t address, const Bytes& contents);
    Bytes bytes(uint32_t address, size_t size);
    uint32_t word(uint32_t address);
    uint32_t stack_used() const { return table_address - lowest_stack_pointer(); }
};

using Events = std::vector<Event>;

Event load(uint32_t address);
Event store(uint32_t address, uint32_t value);

// The write-back and the invalidation of each line from first to last, both included.
Events cache_line_pairs(uint32_t first, uint32_t last);

Events& operator+=(Events& events, const Events& more);

// Empty if the two are equal. Traces are too long to be printed whole.
std::string first_difference(const Events& actual, const Events& expected);

std::ostream& operator<<(std::ostream& out, const Event& event);
std::ostream& operator<<(std::ostream& out, Range range);
std::ostream& operator<<(std::ostream& out, Stop stop);
