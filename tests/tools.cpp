/*
 * Gives the tests their files, commands and LZMA payloads. Paths and tool names come from
 * environment variables that make sets, and without them the helpers throw. A command runs through
 * shell, which catches its output in a Scratch folder and removes that folder once the output is
 * read; compress builds on this to call the encoder. The payload helpers return changed copies,
 * and the generated data uses fixed seeds, so a failure can be repeated.
 */
#include "tests/tools.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        throw std::runtime_error(std::string(name) + " is not set; run this through make");
    }
    return value;
}

} // namespace

Bytes read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    // An empty file sets the fail bit of contents but still yields an empty string, so it is no
    // error.
    return std::move(contents).str();
}

void write_file(const std::string& path, const Bytes& contents) {
    // The flush brings a write error to light while it can still be tested; the destructor would
    // swallow it.
    if (!(std::ofstream(path, std::ios::binary) << contents << std::flush)) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string built(const std::string& path) {
    return setting("WORK_DIR") + "/" + path;
}

std::string cross_tool(const std::string& name) {
    return setting("CROSS_COMPILE") + name;
}

Scratch::Scratch() : path_(built("scratch/XXXXXX")) {
    std::filesystem::create_directories(built("scratch"));
    // mkdtemp writes the final name over the six X's, so path_ then names the new folder.
    if (mkdtemp(path_.data()) == nullptr) {
        throw std::runtime_error("cannot create " + path_);
    }
}

Scratch::~Scratch() {
    std::error_code ignored;
    // The overload with an error code keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

Outcome shell(const std::string& command) {
    const Scratch dir;
    // The parentheses make the redirections cover a whole list of commands. The status is as
    // std::system returns it, where an exit code of 1 is usually 256, so compare it with 0 only.
    const int status = std::system(("(" + command + ") >" + dir / "out 2>" + dir / "err").c_str());
    return {status, read_file(dir / "out"), read_file(dir / "err")};
}

std::string succeed(const std::string& command) {
    const Outcome outcome = shell(command);
    if (outcome.status != 0) {
        throw std::runtime_error(command + " failed:\n" + outcome.out + outcome.err);
    }
    return outcome.out;
}

std::string make(const std::string& arguments) {
    return "env -u MAKEFLAGS -u MAKELEVEL -u BUILD -u PAYLOAD -u V make " + arguments;
}

Bytes little_endian(uint64_t value, size_t size) {
    Bytes bytes;
    // Lowest byte first: 0x80001010 in 4 bytes gives 10 10 00 80.
    for (; bytes.size() < size; value >>= 8) {
        bytes += char(value);
    }
    return bytes;
}

Bytes noise(size_t size) {
    std::mt19937 random(1);
    Bytes bytes(size, 0);
    for (char& byte : bytes) {
        byte = char(random());
    }
    return bytes;
}

Bytes sample(size_t size) {
    std::mt19937 random(2);
    Bytes bytes = noise(16);
    while (bytes.size() < size) {
        const size_t from = random() % bytes.size();
        const size_t longest = random() % 16 == 0 ? 300 : 20;
        // Repeats up to 19 earlier bytes, or now and then up to 299, then changes one of the last
        // eight so that literals keep coming.
        bytes += bytes.substr(from, random() % longest);
        bytes[bytes.size() - 1 - random() % 8] = char(random());
    }
    return bytes.substr(0, size);
}

Bytes header(uint8_t properties, uint64_t decoded_size, uint32_t dictionary_size) {
    return char(properties) + little_endian(dictionary_size, 4) + little_endian(decoded_size, 8);
}

Bytes compress(const Bytes& data, const std::string& lzma_alone_options) {
    const Scratch dir;
    write_file(dir / "in", data);
    // Large enough to reach all of the data; the default takes long to set up for a small file.
    const std::string dictionary = "-d" + std::to_string(std::bit_width(data.size() | 0xFFFF));
    succeed("lzma_alone e " + dir / "in " + dir / "out " + dictionary + " " + lzma_alone_options);
    return read_file(dir / "out");
}

uint64_t stated_size(const Bytes& payload) {
    uint64_t size = 0;
    // Reads eight bytes at offset 5, behind the properties and the dictionary size. This relies on
    // a little-endian host.
    payload.copy(reinterpret_cast<char*>(&size), sizeof size, 5);
    return size;
}

Bytes with_size(const Bytes& payload, uint64_t decoded_size) {
    return Bytes(payload).replace(5, 8, little_endian(decoded_size, 8));
}

Bytes without_last(const Bytes& bytes, size_t count) {
    // The count must not exceed the size, or the subtraction wraps and everything is returned.
    return bytes.substr(0, bytes.size() - count);
}
