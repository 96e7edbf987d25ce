// The build, and the files that it delivers.
#include "tests/boot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

Bytes fields(size_t size, std::initializer_list<size_t> values) {
    Bytes bytes;
    for (const size_t value : values) {
        bytes += little_endian(value, size);
    }
    return bytes;
}

// Every byte of the boot image file that wraps a raw image.
Bytes boot_image_file(const Bytes& raw) {
    const auto align = [](size_t offset) { return (offset + 3) & ~size_t{3}; };
    const size_t size = raw.size();
    const size_t symtab = align(0x1000 + size);
    const size_t strtab = symtab + 96;
    const size_t shstrtab = strtab + 81;
    const size_t section_headers = align(shstrtab + 33);

    Bytes file = "\177ELF\1\1\1"s + Bytes(9, 0) + fields(2, {2, 8}) +
                 fields(4, {1, load_address, 52, section_headers, 0}) +
                 fields(2, {52, 32, 1, 40, 5, 4});
    file += fields(4, {1, 0x1000, load_address, load_address, size, size, 5, 0x1000});
    file.resize(0x1000);
    file += raw;
    file.resize(symtab);

    // name, value, size; binding and type, section
    file += Bytes(16, 0);
    file += fields(4, {0, load_address, 0}) + fields(2, {0x03, 1});
    file += fields(4, {1, load_address, 0}) + fields(2, {0x10, 1});
    file += fields(4, {9, size, 0}) + fields(2, {0x10, 0xFFF1});
    file += fields(4, {33, load_address, 0}) + fields(2, {0x10, 1});
    file += fields(4, {58, load_address + size, 0}) + fields(2, {0x10, 1});
    file += "\0startup\0_binary_loader_bin_size\0_binary_loader_bin_start\0"s;
    file += "_binary_loader_bin_end\0"s;
    file += "\0.symtab\0.strtab\0.shstrtab\0.text\0"s;
    file.resize(section_headers);

    // name, type, flags, address, offset, size, link, info, alignment, entry size
    file += Bytes(40, 0);
    file += fields(4, {27, 1, 6, load_address, 0x1000, size, 0, 0, 1, 0});
    file += fields(4, {1, 2, 0, 0, symtab, 96, 3, 2, 4, 16});
    file += fields(4, {9, 3, 0, 0, strtab, 81, 0, 0, 1, 0});
    file += fields(4, {17, 3, 0, 0, shstrtab, 33, 0, 0, 1, 0});
    return file;
}

TEST(Image, EndsWithThePayloadAndIsWrappedToTheByte) {
    for (const size_t data_size : {1000UL, 1001UL, 1002UL, 1003UL}) {
        SCOPED_TRACE(data_size);
        const Bytes payload = header(0x5D, 1) + noise(data_size);
        const Image image = build_image(payload);

        EXPECT_EQ(image.symbols.at("startup"), link_base);
        EXPECT_EQ(image.symbols.at("payload_start") % 4, 0U);
        EXPECT_EQ(image.symbols.at("payload_end"), link_base + image.raw.size());
        EXPECT_TRUE(image.raw.substr(image.loader_size()) == payload);
        EXPECT_TRUE(image.elf == boot_image_file(image.raw));
    }
}

// A build folder in which one payload after another is named.
class Build : public testing::Test {
protected:
    Outcome build(const Bytes& payload) {
        write_file(dir / "payload", payload);
        return shell(make_image_in(dir) + " PAYLOAD=" + dir / "payload");
    }

    // A copy of the sources, to build in or to spoil. Returns the command that builds it.
    std::string copy_sources(const std::string& name) {
        const std::string copy = "\"" + dir / name + "\"";
        succeed("mkdir " + copy + " && cp -r Makefile console loader image emulator tests " + copy);
        return make("-j4 -C " + copy);
    }

    void expect_refusal(const Outcome& outcome, const std::string& reason) {
        const size_t line_end = outcome.err.find('\n');
        EXPECT_NE(outcome.status, 0);
        EXPECT_LT(outcome.err.find(reason), line_end) << outcome.err;
        EXPECT_EQ(outcome.err.substr(line_end + 1, 9), "make: ***") << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "loader.elf"));
        EXPECT_FALSE(std::filesystem::exists(dir / "loader.bin"));
    }

    const Scratch dir;
    const Bytes good = header(0x5D, 1);
};

TEST_F(Build, RefusesWhatCannotBootAndWithdrawsTheEarlierImage) {
    const size_t largest_data = link_base - load_address - build_image(good).raw.size();
    const std::pair<Bytes, const char*> cases[] = {
        {"", "shorter than the 13-byte"},
        {without_last(good, 1), "shorter than the 13-byte"},
        {header(225, 1), "properties byte 225"},
        {header(0x5D, 0), "decoded size of 0"},
        {header(0x5D, largest_kernel + 1), "above the 33550336 bytes"},
        {header(0x5D, (1ULL << 32) + 1), "above the 33550336 bytes"},
        {header(0x5D, UINT64_MAX), "(xz never does); make it with: lzma_alone e "},
        {good + Bytes(largest_data + 1, 0), "the image is too large"},
    };
    for (const auto& [payload, reason] : cases) {
        SCOPED_TRACE(reason);
        ASSERT_EQ(build(good).status, 0);
        expect_refusal(build(payload), reason);
    }

    ASSERT_EQ(build(good).status, 0);
    expect_refusal(shell(make_image_in(dir) + " PAYLOAD=" + dir / "none"), "is missing");
}

TEST_F(Build, ReportsTheSizeAndTheRamNeeded) {
    const std::pair<Bytes, const char*> cases[] = {
        {header(0x6D, 1), "RAM needed: 36 MiB (up to 0x823ea3f8)\n"},
        {header(224, largest_kernel), "RAM needed: 48 MiB (up to 0x82fe43f8)\n"},
    };
    for (const auto& [payload, ram] : cases) {
        const std::string out = build(payload).out;
        const size_t size = read_file(dir / "loader.bin").size();
        EXPECT_NE(out.find("Image: " + std::to_string(size) + " bytes"), std::string::npos) << out;
        EXPECT_TRUE(out.ends_with(ram)) << out;
    }
}

TEST_F(Build, RelinksForAnotherPayloadHoweverOldAndOtherwiseNot) {
    ASSERT_EQ(build(good).status, 0);
    EXPECT_TRUE(build(good).out.starts_with("Image: "));

    const Bytes other = header(0x5D, 2);
    const std::string path = "'" + dir / "an $old one'";
    write_file(dir / "an $old one", other);
    succeed("touch -d 2001-01-01 " + path + " && " + make_image_in(dir) + " PAYLOAD=" + path);
    EXPECT_TRUE(read_file(dir / "loader.bin").ends_with(other));
}

TEST_F(Build, GivesTheSameBytesInAnotherFolderAndWritesOnlyToItsOwn) {
    succeed(make_image_in(dir));
    const std::string make_copy = copy_sources("someone else's");
    const std::string list_copy = "find " + dir / "someone*";
    const std::string files = succeed(list_copy);

    succeed("SOURCE_DATE_EPOCH=0 " + make_copy + " BUILD=../out");
    EXPECT_TRUE(read_file(dir / "out/loader.elf") == read_file(dir / "loader.elf"));
    EXPECT_EQ(succeed(list_copy), files);
}

TEST_F(Build, FollowsAChangeOfHeaderSettingOrSources) {
    const std::string make_copy = copy_sources("copy") + " BUILD=..";
    succeed(make_copy);
    const Bytes first = read_file(dir / "loader.bin");

    succeed("sed -i s/0x15/0x14/ " + dir / "copy/loader/processor.h && " + make_copy);
    const Bytes second = read_file(dir / "loader.bin");
    EXPECT_TRUE(second != first);

    succeed(make_copy + " OPTIMIZE=-Os");
    EXPECT_TRUE(read_file(dir / "loader.bin") != second);

    succeed("rm " + dir / "copy/loader/cache.cpp");
    EXPECT_NE(shell(make_copy + " OPTIMIZE=-Os").status, 0);
}

TEST_F(Build, RefusesDataOtherThanTheLoaderState) {
    const std::string make_copy = copy_sources("copy") + " BUILD=..";
    succeed(make_copy);
    for (const char* source : {"int initialised = 1;", "char zeroed;",
                               "[[gnu::retain, gnu::section(\".elsewhere\")]] int hidden = 1;",
                               "[[gnu::constructor]] void early() { asm(\"nop\"); }"}) {
        SCOPED_TRACE(source);
        write_file(dir / "copy/loader/intruder.cpp", source);
        expect_refusal(shell(make_copy), "the only state allowed is loader_state");
    }
}

TEST_F(Build, RefusesAnotherVersionOfTheDecoder) {
    write_file(dir / "7zVersion.h", "#define MY_VER_MAJOR 23\n#define MY_VER_MINOR 1\n");
    succeed("cp $LZMA_SDK/LzmaDec.? $LZMA_SDK/Types.h " + dir.path());

    const Outcome outcome = shell(make("BUILD=" + dir.path() + " LZMA_SDK=" + dir.path()));
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("must be version 9.22"), std::string::npos) << outcome.err;
}

TEST(Image, HasAtMost12KiBOfCodeAndMessages) {
    EXPECT_LE(build_image("").loader_size(), 12U * 1024);
}

// A boot shows this only for the paths that it takes.
TEST(Image, HasNoInstructionThatNamesGpK0OrK1) {
    const Scratch dir;
    succeed(make_image_in(dir));
    const std::string listing =
        cross_tool("objdump") + " -d -j .text " + dir / "loader-work/linked.elf | grep -Ew ";

    EXPECT_NE(shell(listing + "sp").out, "");
    EXPECT_EQ(shell(listing + "'gp|k0|k1'").out, "");
}

} // namespace
