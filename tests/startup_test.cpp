// The entry routine, from the firmware's jump to the first instruction of boot_main.
#include "tests/boot.h"

#include <gtest/gtest.h>

namespace {

// A multiple of the 32-byte cache line. This much is moved even for a smaller image, so that the
// state behind it has a fixed address.
constexpr uint32_t usual_relocated_size = 4'065'024;

Events quieting_of_the_processor(uint32_t new_status) {
    using enum Event::Kind;
    // Coprocessor 0 register numbers; status and cause follow on from compare as 12 and 13.
    enum : uint32_t { count = 9, compare = 11, status, cause, watch_lo = 18, watch_hi };
    // Status is read before it is written because part of its old value is kept. Each ehb makes
    // the writes before it take effect for the instructions that follow.
    return {{cp0_write, watch_lo, 0}, {cp0_write, watch_hi, 0},        {cp0_write, cause, 0},
            {cp0_read, status},       {cp0_write, status, new_status}, {ehb},
            {cp0_write, count, 0},    {cp0_write, compare, 0},         {ehb}};
}

// Looks up the words to be copied in the board's memory, so it must be called before the boot
// runs. The copy goes upwards, a load and a store per word, and the cache lines and the sync
// follow only when all words are stored.
Events relocation(Boot& boot, uint32_t from, uint32_t size) {
    Events events;
    for (uint32_t offset = 0; offset < size; offset += 4) {
        events.push_back(load(from + offset));
        events.push_back(store(link_base + offset, boot.word(from + offset)));
    }
    events += cache_line_pairs(link_base, link_base + size - 32);
    return events += {{Event::Kind::sync}};
}

Events zeroing_of_the_state(uint32_t state) {
    Events events;
    for (uint32_t offset = 0; offset < 32; offset += 4) {
        events.push_back(store(state + offset, 0));
    }
    return events;
}

// Every access to memory, every cache operation and every register is accounted for.
void expect_exact_startup(const Image& image, uint32_t run_address, uint32_t relocated_size,
                          uint32_t status = 0x00400004, uint32_t new_status = 0x10400000) {
    SCOPED_TRACE(testing::Message() << "entered at " << std::hex << run_address);
    Boot boot(image.elf, kseg0 + 80 * mib, {.load_address = run_address, .status = status});
    // Watches all of memory, so a stray access anywhere shows up as a difference.
    boot.watch({0, UINT32_MAX});
    const uint32_t state = link_base + relocated_size;

    Events expected = quieting_of_the_processor(new_status);
    if (run_address != link_base) {
        expected += relocation(boot, run_address, relocated_size);
    }
    expected += zeroing_of_the_state(state);

    ASSERT_EQ(boot.run(image.symbols.at("boot_main")), Stop::breakpoint);
    EXPECT_EQ(first_difference(boot.trace(), expected), "");
    EXPECT_TRUE(boot.bytes(link_base, image.raw.size()) == image.raw);
    EXPECT_EQ(boot.status(), new_status);

    // The registers start out distinct, so a lost or swapped value is noticed. Startup may leave
    // anything in the five scratch registers, so their actual values are taken over.
    Registers registers = distinct_registers();
    for (const auto scratch : {reg::at, reg::t0, reg::t1, reg::t2, reg::t3}) {
        registers[scratch] = boot.registers()[scratch];
    }
    // The stack's 8192 bytes follow the 32 of the state; the top 16 are the argument area that the
    // o32 convention has a caller reserve.
    registers[reg::sp] = state + 32 + 8192 - 16;
    // The return address still points into the copy that was entered, not the one at the link
    // address.
    registers[reg::ra] = run_address + (image.symbols.at("return_point") - link_base);
    EXPECT_EQ(boot.registers(), registers);
}

Image image_of_size(size_t size) {
    const Bytes start = header(0x5D, 1);
    // The size must be at least that of the image with a bare header, or the subtraction wraps.
    // The noise is never decoded, as these boots stop at boot_main.
    return build_image(start + noise(size - build_image(start).raw.size()));
}

TEST(Startup, MovesTheImageFromWhereverItIsEntered) {
    const Image image = image_of_size(100'001);
    // The last two addresses are aligned to a word but not to a cache line.
    for (const uint32_t address : {load_address, 0x80400004U, 0x83000ABCU}) {
        expect_exact_startup(image, address, usual_relocated_size);
    }
}

TEST(Startup, AtTheLinkAddressOnlyQuietsTheProcessorAndZeroesTheState) {
    const Image image = image_of_size(100'001);
    expect_exact_startup(image, link_base, usual_relocated_size);
    // The low five bits are cleared, bit 28 is set and the other bits given here stay: 0x0000FF1F
    // becomes 0x1000FF00.
    expect_exact_startup(image, link_base, usual_relocated_size, 0x0000FF1F, 0x1000FF00);
    expect_exact_startup(image, link_base, usual_relocated_size, 0x1000A400, 0x1000A400);
}

TEST(Startup, MovesMoreOnlyOnceTheImageOutgrowsTheUsualRange) {
    expect_exact_startup(image_of_size(usual_relocated_size), load_address, usual_relocated_size);

    // One byte too many moves a whole further cache line, 4,065,056 bytes. State, stack and
    // workspace shift by 32 with it, even when nothing has to be copied.
    const Image larger = image_of_size(usual_relocated_size + 1);
    for (const uint32_t address : {load_address, 0x80400004U, link_base}) {
        expect_exact_startup(larger, address, usual_relocated_size + 32);
    }
    EXPECT_EQ(larger.symbols.at("decoder_workspace"), table_address + 32);
}

} // namespace
