// Files, commands and payloads. Everything here runs from the root of the repository.
#pragma once

#include <cstdint>
#include <string>

using Bytes = std::string;

Bytes read_file(const std::string& path);
void write_file(const std::string& path, const Bytes& contents);

// Paths in the build's work folder, and tools of the cross toolchain, as the Makefile has them.
std::string built(const std::string& path);
std::string cross_tool(const std::string& name);

// A new folder that lasts as long as this object.
class Scratch {
public:
    Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome shell(const std::string& command);

// Returns the standard output, and throws if the command fails.
std::string succeed(const std::string& command);

// A make command that knows nothing of the make that started the tests.
std::string make(const std::string& arguments);

Bytes little_endian(uint64_t value, size_t size);

// Bytes that do not compress, and bytes that compress to literals and to every kind of match.
// Both are the same on every run.
Bytes noise(size_t size);
Bytes sample(size_t size);

inline constexpr size_t header_size = 13;

Bytes header(uint8_t properties, uint64_t decoded_size, uint32_t dictionary_size = 1 << 16);
Bytes compress(const Bytes& data, const std::string& lzma_alone_options = "");
uint64_t stated_size(const Bytes& payload);
Bytes with_size(const Bytes& payload, uint64_t decoded_size);
Bytes without_last(const Bytes& bytes, size_t count);
