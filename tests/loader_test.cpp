// Whole boots, from the firmware's jump to the kernel's first instruction or the halt.
#include "tests/boot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// An uncached kseg1 address, physical 0x1E000C00. The console stores a whole word here for each
// character.
constexpr uint32_t uart_transmit = 0xBE000C00;

// The console's limit. It is also the deepest user, so the whole boot is held to it.
constexpr uint32_t stack_limit = 512;

const std::string halted = "\nSystem halted!\n";
const std::string incomplete_header = "Incomplete LZMA stream header!\n" + halted;
const std::string bad_properties = "Incorrect LZMA stream properties!\n" + halted;
const std::string bad_size = "Incorrect LZMA stream size!\n" + halted;
const std::string data_error = "Decompressing kernel... failed, data error!\n" + halted;

// Gives the stores to the transmit register that sending the text should cause, one word per
// character as on_the_line turns it out, ready to be compared with a trace.
Events transmission(const std::string& text) {
    Events events;
    for (const char character : on_the_line(text)) {
        events.push_back(store(uart_transmit, uint32_t(character)));
    }
    return events;
}

// What has been written below the link address, where only the kernel belongs.
std::vector<Range> kernel_writes(const Board& board) {
    std::vector<Range> ranges;
    for (const Range range : board.written()) {
        // A range that runs across link_base is cut there. Otherwise a kernel that reaches the
        // link address could not be told from the loader's own writes above it.
        if (range.start < link_base) {
            ranges.push_back({range.start, std::min(range.end, link_base)});
        }
    }
    return ranges;
}

// Compares the registers with those at the entry to boot_main, so whatever boot_main saves or
// changes has to be back in place before the jump. Only t9 differs on purpose: it holds the entry
// address. The other temporaries and the result registers are not checked.
void expect_hand_off_registers(const Board& board, const Registers& at_boot_main, uint32_t entry) {
    using namespace reg;
    const Registers at_kernel = board.registers();
    for (const Number n :
         {a0, a1, a2, a3, s0, s1, s2, s3, s4, s5, s6, s7, k0, k1, gp, sp, fp, ra}) {
        EXPECT_EQ(at_kernel[n], at_boot_main[n]) << "register " << n;
    }
    EXPECT_EQ(at_kernel[t9], entry);
    EXPECT_EQ(board.pc(), entry);
    EXPECT_EQ(board.status(), 0x10400000U);
}

// Checks all that the kernel is promised: its bytes, the messages and the cache operations in
// their order, and the registers. What comes before boot_main is for the tests of startup.
void expect_boot(Boot& boot, const Image& image, const Bytes& kernel, uint32_t stated_size) {
    // Of the memory accesses, the trace then holds those to the transmit register. Cache
    // operations are traced whatever the watched range is, which is why they appear in the
    // expected events below.
    boot.watch({uart_transmit, uart_transmit + 4});
    ASSERT_EQ(boot.run(image.symbols.at("boot_main")), Stop::breakpoint);
    const Registers at_boot_main = boot.registers();
    // Taking the trace so far as the start of the expected one cancels out the events of startup.
    Events expected = boot.trace();

    ASSERT_EQ(boot.run(), Stop::kernel_entered) << boot.console();
    EXPECT_EQ(boot.console(), on_the_line(greeting + success));
    expect_hand_off_registers(boot, at_boot_main, kernel_address);

    const Range decoded{kernel_address, kernel_address + uint32_t(kernel.size())};
    // EXPECT_TRUE on a comparison keeps a failure from printing megabytes of binary, as EXPECT_EQ
    // would.
    EXPECT_TRUE(boot.bytes(kernel_address, kernel.size()) == kernel);
    // An empty kernel must leave no range at all, not one of zero length.
    EXPECT_EQ(kernel_writes(boot), kernel.empty() ? std::vector<Range>{} : std::vector{decoded});
    // The loader and its payload must come through decoding unchanged.
    EXPECT_TRUE(boot.bytes(link_base, image.raw.size()) == image.raw);

    expected += transmission(greeting + "Decompressing kernel... done!\n");
    // The write-back falls between the two messages and goes by the stated size, which may exceed
    // the bytes decoded. The second argument is the last byte, not the end: 33 bytes end at
    // 0x80001020 and so touch a second line of 32 bytes.
    expected += cache_line_pairs(kernel_address, kernel_address + stated_size - 1);
    expected += transmission("Starting kernel at 80001000...\n\n");
    EXPECT_EQ(first_difference(boot.trace(), expected), "");
}

void expect_boot(const Bytes& payload, const Bytes& kernel, const std::string& settings = "") {
    const Image image = build_image(payload, settings);
    Boot boot(image);
    // The size comes from the payload's header, not from the kernel, because some tests make the
    // two differ.
    expect_boot(boot, image, kernel, uint32_t(stated_size(payload)));
}

TEST(Loader, BootsAKernelOfRealSizeAndRealCode) {
    const Bytes kernel = read_file(built("host/large_kernel.bin"));
    const Image image = build_image(read_file(built("host/large_kernel.lzma")));
    Boot boot(image);
    ASSERT_EQ(kernel.size(), 6'917'300U);
    expect_boot(boot, image, kernel, 6'917'300);

    const uint32_t data = image.symbols.at("payload_start") + header_size;
    const uint32_t data_size = image.symbols.at("payload_end") - data;
    // Eight words in a row from state_address: the payload bytes after the header, their address,
    // lc, lp, pb, the table's address, the stated size and the address to decode to and enter.
    // Other tests reach into this record by offset, so its order matters to them too.
    uint32_t field = state_address;
    for (const uint32_t value :
         {data_size, data, 1U, 2U, 2U, table_address, 6'917'300U, kernel_address}) {
        EXPECT_EQ(boot.word(field), value) << "at " << std::hex << field;
        field += 4;
    }
    // The end of the probability table. With lc 1 and lp 2 it has 1846 + (768 << 3) = 7990 cells
    // of four bytes, or 31,960 bytes from table_address.
    EXPECT_EQ(boot.written().back().end, 0x823EA3F8U);
    EXPECT_LT(boot.stack_used(), stack_limit);
}

TEST(Loader, BootsAKernelThatFillsItsRoomToTheLastByte) {
    // Both calls of noise return the same bytes, so the last 10,000 can be coded as a match at a
    // distance of largest_kernel - 10,000. Had the encoder missed it, two lots of incompressible
    // bytes would take the payload past the limit asserted below.
    const Bytes kernel = noise(10'000) + Bytes(largest_kernel - 20'000, 'k') + noise(10'000);
    const Bytes payload = compress(kernel, "-a0 -mfhc4 -fb273");
    ASSERT_LT(payload.size(), 20'000U) << "the end should be a match across the whole room";
    expect_boot(payload, kernel);
}

TEST(Loader, BootsTheLargestImage) {
    const Bytes kernel = sample(1000);
    Bytes payload = compress(kernel);
    // Pads the payload until an image at load_address reaches right up to link_base. The decoder
    // stops at the stated 1000 bytes, so the padding is moved but not decoded.
    payload.resize(link_base - load_address - build_image("").loader_size(), 'p');
    expect_boot(payload, kernel);
}

TEST(Loader, BootsFromTheLinkAddress) {
    const Bytes kernel = sample(1000);
    const Image image = build_image(compress(kernel));
    // Entered here, the image is already in place and startup skips the copy.
    Boot boot(image, {.load_address = link_base});
    expect_boot(boot, image, kernel, 1000);
}

TEST(Loader, KeepsTheHandOffContractWithoutTheOptimiser) {
    const Bytes kernel = sample(1000);
    // Without optimisation the compiler uses registers and stack quite differently, yet the same
    // registers must arrive at the kernel. The stack limit is not checked for this build.
    expect_boot(compress(kernel), kernel, "OPTIMIZE=-O0");
}

TEST(Loader, TakesTheExtremesOfTheProperties) {
    const Bytes kernel = sample(20'000);
    // The last set packs into the largest valid properties byte, (4 * 5 + 4) * 9 + 8 = 224, and
    // needs the largest table: 1846 + (768 << 12) = 3,147,574 cells.
    for (const char* options :
         {"-lc0 -lp0 -pb0", "-lc8 -lp4 -pb0", "-lc0 -lp0 -pb4", "-lc8 -lp4 -pb4"}) {
        SCOPED_TRACE(options);
        expect_boot(compress(kernel, options), kernel);
    }
}

TEST(Loader, IgnoresTheDictionarySize) {
    // The second half repeats the first, so its matches reach back 10,000 bytes. A decoder that
    // held distances to a stated dictionary size of 0 would refuse them.
    const Bytes kernel = noise(10'000) + noise(10'000);
    const Bytes stream = compress(kernel).substr(header_size);
    for (const uint32_t dictionary_size : {0U, UINT32_MAX}) {
        // 0x5D stands for lc 3, lp 0 and pb 2, as (2 * 5 + 0) * 9 + 3 = 93. It has to agree with
        // the options that compress used, since only the header is replaced.
        expect_boot(header(0x5D, kernel.size(), dictionary_size) + stream, kernel);
    }
}

TEST(Loader, DecodesAndWritesBackJustTheStatedSize) {
    const Bytes data = sample(1000);
    const Bytes payload = compress(data);
    // 32 bytes end exactly with a cache line and 33 begin the next. With 0 nothing is decoded or
    // written back, but the kernel is still entered.
    for (const size_t size : {0UL, 1UL, 32UL, 33UL, 999UL}) {
        SCOPED_TRACE(size);
        expect_boot(with_size(payload, size), data.substr(0, size));
    }
}

TEST(Loader, WritesBackTheStatedSizeAfterAnEarlyEndMarker) {
    const Bytes kernel = sample(1000);
    // The marker ends decoding after 1000 bytes, which counts as success, while the write-back
    // covers all 5000 stated, up to 0x80002387.
    expect_boot(with_size(compress(kernel, "-eos"), 5000), kernel);
}

TEST(Loader, WritesBackAndEntersTheAddressInItsRecord) {
    constexpr uint32_t elsewhere = 0x80001010;
    const Image image = build_image(compress(sample(32)));
    Boot boot(image);
    ASSERT_EQ(boot.run(image.symbols.at("boot_main")), Stop::breakpoint);
    const Registers at_boot_main = boot.registers();
    Events expected = boot.trace();

    ASSERT_EQ(boot.run(image.symbols.at("lzma_decode")), Stop::breakpoint);
    // The address is the last word of the record. It is changed at the entry to lzma_decode, when
    // boot_main has already filled the record in, so a later use of a constant address would show.
    boot.place(state_address + 28, little_endian(elsewhere, 4));
    ASSERT_EQ(boot.run(elsewhere), Stop::breakpoint);

    expect_hand_off_registers(boot, at_boot_main, elsewhere);
    EXPECT_TRUE(boot.console().ends_with(on_the_line("Starting kernel at 80001010...\n\n")));
    // The 32 bytes from 0x80001010 end at 0x8000102F and so straddle two cache lines, both of
    // which must be written back. The transmit register is not watched here, hence no stores in
    // between.
    expected += cache_line_pairs(0x80001000, 0x80001020);
    EXPECT_EQ(first_difference(boot.trace(), expected), "");
}

TEST(Loader, HaltsOnABadPayloadWithoutReadingPastIt) {
    const Bytes whole = compress(sample(1000));
    const Bytes marked = with_size(compress(sample(1000), "-eos"), 5000);
    // The cases also fix the order of the checks: length of the header, then properties, then
    // size. Twelve bytes with properties 225 are reported as incomplete, and properties 255 win
    // over an impossible size. For 2^32 the low word is 0, so the high word has to be looked at as
    // well.
    const struct {
        const char* what;
        Bytes payload;
        const std::string& message;
    } cases[] = {
        {"empty", "", incomplete_header},
        {"12 bytes, before the properties", without_last(header(225, 1), 1), incomplete_header},
        {"properties 225", header(225, 1), bad_properties},
        {"properties 255, before the size", header(255, UINT64_MAX), bad_properties},
        {"one byte above the room", with_size(whole, largest_kernel + 1), bad_size},
        {"2^32 - 1", with_size(whole, UINT32_MAX), bad_size},
        {"2^32", with_size(whole, 1ULL << 32), bad_size},
        {"size not stated", with_size(marked, UINT64_MAX), bad_size},
        {"header alone", header(0x5D, 1), data_error},
        {"size 0, four bytes of data", header(0x5D, 0) + Bytes(4, 0), data_error},
        {"last byte missing", without_last(whole, 1), data_error},
        {"end marker cut short", without_last(marked, 2), data_error},
        {"more stated than there is", with_size(whole, 5000), data_error},
    };
    for (const auto& [what, payload, message] : cases) {
        SCOPED_TRACE(what);
        const Image image = build_image(payload);
        Boot boot(image);
        ASSERT_EQ(boot.run(image.symbols.at("boot_main")), Stop::breakpoint);
        const Events before = boot.trace();
        // Watches the gap between the payload and the state. A single read past the payload's end
        // would add an event and make the trace differ from the one before.
        boot.watch({image.symbols.at("payload_end"), state_address});

        EXPECT_EQ(boot.run(), Stop::halted);
        EXPECT_EQ(boot.console(), on_the_line(greeting + message));
        EXPECT_EQ(first_difference(boot.trace(), before), "");
        EXPECT_LT(boot.stack_used(), stack_limit);
        // From here on the header was complete, so its fields must be in the record even when they
        // were refused. The size field keeps the low 32 bits: 2^32 is stored as 0.
        if (message != incomplete_header) {
            EXPECT_EQ(boot.word(state_address), payload.size() - header_size) << "payload_left";
            EXPECT_EQ(boot.word(state_address + 24), uint32_t(stated_size(payload)));
        }
        // Properties are unpacked and the kernel's room is written only after both checks pass. A
        // data error may come after some output, so it is left out here.
        if (message != data_error) {
            EXPECT_EQ(kernel_writes(boot), std::vector<Range>{});
            EXPECT_EQ(boot.bytes(state_address + 8, 16), Bytes(16, 0)) << "lc to prob_table";
        }
    }
}

// The damage is done to the finished file, as it would be in flash.
Bytes damaged(Bytes payload, std::mt19937& random) {
    // Picks the header, the header with the 20 bytes after it, or the whole payload, with about
    // equal odds. Spread evenly over the payload, damage would rarely hit the 13 bytes of the
    // header.
    const size_t span = std::array{header_size, header_size + 20, payload.size()}[random() % 3];
    const size_t place = random() % span;
    // Flips one bit, or overwrites one to eight bytes without passing the end. The length stays
    // the same either way.
    if (random() % 2 == 0) {
        payload[place] = char(payload[place] ^ (1 << random() % 8));
    } else {
        const size_t end = std::min(payload.size(), place + 1 + random() % 8);
        std::generate(&payload[place], &payload[end], [&] { return char(random()); });
    }
    return payload;
}

// The ranges that a boot of this payload may write to.
std::vector<Range> own_memory(const Bytes& payload) {
    const auto properties = uint8_t(payload[0]);
    // A refused header leaves just the image, the state and the stack, which end at table_address.
    if (properties >= 225 || stated_size(payload) > largest_kernel) {
        return {{link_base, table_address}};
    }
    // lc is the remainder by 9 and lp the next digit, in base 5. For 0x5D, or 93, that is 3 + 0,
    // giving 1846 + 6144 = 7990 cells.
    const uint32_t cells = 1846 + (768U << (properties % 9 + properties / 9 % 5));
    return {{kernel_address, kernel_address + uint32_t(stated_size(payload))},
            {link_base, table_address + 4 * cells}};
}

class DamagedPayload : public testing::TestWithParam<uint32_t> {};

TEST_P(DamagedPayload, EndsInAMessageOrAHandOffAndWritesOnlyItsOwnMemory) {
    std::mt19937 random(GetParam());
    const char* options = GetParam() % 2 == 0 ? "" : "-eos";
    // States the size for both kinds of stream, so that decoding with an end marker does not
    // depend on what the encoder put in the header.
    const Bytes sound = with_size(compress(sample(20'000), options), 20'000);
    const Image image = build_image(sound);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const Bytes payload = damaged(sound, random);
        // The payload is the tail of the raw image, which starts at offset 0x1000 of the ELF file.
        // Exchanging it there, at equal length, saves a build for each round.
        const Bytes raw = without_last(image.raw, sound.size()) + payload;
        Boot boot(Bytes(image.elf).replace(0x1000, raw.size(), raw), kseg0 + 48 * mib, {});

        const Stop stop = boot.run();
        // An exception or an endless loop would be another kind of stop and fails here.
        ASSERT_TRUE(stop == Stop::kernel_entered || stop == Stop::halted) << stop;
        EXPECT_TRUE(boot.console().ends_with(on_the_line(stop == Stop::halted ? halted : success)));
        EXPECT_TRUE(boot.bytes(link_base, raw.size()) == raw);
        for (const Range written : boot.written()) {
            // A written range must lie within one permitted range as a whole; overlapping it is
            // not enough.
            EXPECT_TRUE(std::ranges::any_of(own_memory(payload), [&](Range own) {
                return own.start <= written.start && written.end <= own.end;
            })) << written;
        }
    }
}

// Seeds 0 to 5, as the end is excluded: 120 boots, half of them of streams with an end marker.
INSTANTIATE_TEST_SUITE_P(Seed, DamagedPayload, testing::Range(0U, 6U));

} // namespace
