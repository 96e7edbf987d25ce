#include "tests/boot.h"

#include <algorithm>
#include <cstring>
#include <sstream>

std::string on_the_line(const std::string& text) {
    std::string line;
    for (const char character : text) {
        line += character;
        line += character == '\n' ? "\r" : "";
    }
    return line;
}

Symbols symbols_of(const std::string& elf_path) {
    std::istringstream listing(succeed(cross_tool("nm") + " --demangle " + elf_path));
    Symbols symbols;
    uint64_t value = 0;
    char type = 0;
    std::string name;
    while (std::getline(listing >> std::hex >> value >> type >> std::ws, name)) {
        symbols[name.substr(0, name.find('('))] = uint32_t(value);
    }
    return symbols;
}

std::string make_image_in(const Scratch& dir) {
    return make("BUILD=" + dir.path() + " target_dir=" + built("target"));
}

Image build_image(const Bytes& payload, const std::string& settings) {
    const Scratch dir;
    write_file(dir / "payload", payload);
    const std::string command =
        settings.empty() ? make_image_in(dir) : make("BUILD=" + dir.path() + " " + settings);
    const std::string report = succeed(command + " check_payload=true PAYLOAD=" + dir / "payload");

    return {read_file(dir / "loader.elf"), read_file(dir / "loader.bin"),
            symbols_of(dir / "loader-work/linked.elf"),
            uint32_t(std::stoul(report.substr(report.rfind("0x")), nullptr, 16))};
}

Boot::Boot(const Image& image, const Entry& entry) : Boot(image.elf, image.ram_end, entry) {}

Boot::Boot(const Bytes& elf, uint32_t ram_end, const Entry& entry) : Board(ram_end - kseg0) {
    set_uart_delay(3);
    start_trace();
    load_image(*this, elf, entry);
}

void Boot::place(uint32_t address, const Bytes& contents) {
    contents.copy(memory(address, contents.size()).data(), contents.size());
}

Bytes Boot::bytes(uint32_t address, size_t size) {
    return {memory(address, size).data(), size};
}

uint32_t Boot::word(uint32_t address) {
    uint32_t value = 0;
    std::memcpy(&value, memory(address, sizeof value).data(), sizeof value);
    return value;
}

Event load(uint32_t address) {
    return {Event::Kind::load, address, 0, 4};
}

Event store(uint32_t address, uint32_t value) {
    return {Event::Kind::store, address, value, 4};
}

Events cache_line_pairs(uint32_t first, uint32_t last) {
    Events events;
    for (uint32_t line = first; line <= last; line += 32) {
        events.push_back({Event::Kind::cache, line, 0x15});
        events.push_back({Event::Kind::cache, line, 0x10});
    }
    return events;
}

Events& operator+=(Events& events, const Events& more) {
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

std::string first_difference(const Events& actual, const Events& expected) {
    const auto [seen, wanted] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    std::ostringstream text;
    if (seen != actual.end()) {
        text << "event " << seen - actual.begin() << " is " << *seen << "; ";
    }
    if (wanted != expected.end()) {
        text << "event " << wanted - expected.begin() << " should be " << *wanted;
    }
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const Event& event) {
    constexpr std::array names{"load", "store", "cache", "sync", "ehb", "mfc0", "mtc0", "cop0"};
    return out << names.at(size_t(event.kind)) << std::hex << " target " << event.target
               << " value " << event.value << std::dec << " size " << event.size;
}

std::ostream& operator<<(std::ostream& out, Range range) {
    return out << std::hex << range.start << ".." << range.end << std::dec;
}

std::ostream& operator<<(std::ostream& out, Stop stop) {
    return out << describe(stop);
}
