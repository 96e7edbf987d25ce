// The program behind "make run".
#include "tests/boot.h"

#include <gtest/gtest.h>

namespace {

// The outcome holds copies of the output, so the folder may go as soon as this returns.
Outcome run(const Bytes& elf) {
    const Scratch dir;
    write_file(dir / "loader.elf", elf);
    return shell(built("host/run ") + dir / "loader.elf");
}

TEST(Runner, ShowsTheBootOfTheStandInKernel) {
    const Scratch dir;
    // Builds the image through make, and throws with make's output if that fails.
    succeed(make_image_in(dir));
    const Outcome outcome = run(read_file(dir / "loader.elf"));

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, on_the_line(greeting + success +
                                       "Stand-in kernel running, boot arguments "
                                       "b0070000 b0070001 b0070002 b0070003\n"));
    EXPECT_EQ(outcome.err, "");
}

TEST(Runner, SaysWhyABootFailed) {
    constexpr uint32_t nop = 0;
    const struct {
        const char* what;
        // The nop sits at 0x80001000, so these two are at 0x80001004 and 0x80001008, which
        // explains the addresses in the complaints. The jump is reported at its target, since the
        // fetch there is what fails. The longer loop goes back to the nop and may be caught at any
        // of its three instructions, so its complaint stops before the last digit.
        uint32_t second, third; // instructions, in an image that starts with a nop
        const char* complaint;
    } cases[] = {
        {"branch to itself", 0x1000FFFF, nop, "halted at 0x80001004\n"},
        {"break", nop, 0x0000000D, "processor exception at 0x80001008\n"},
        {"lwx, of the DSP extension", 0x7C00000A, nop, "processor exception at 0x80001004\n"},
        {"misaligned load", 0x3C088000, 0x8D090001, "processor exception at 0x80001008\n"},
        {"load from beyond RAM", 0x3C089000, 0x8D090000, "processor exception at 0x80001008\n"},
        {"jump beyond RAM", 0x0A000000, nop, "processor exception at 0x88000000\n"},
        {"longer loop", 0x1000FFFE, nop, "no progress at 0x8000100"},
    };
    const Bytes elf = build_image(header(0x5D, 1)).elf;
    for (const auto& [what, second, third, complaint] : cases) {
        SCOPED_TRACE(what);
        // Replaces the first three instructions in the file and leaves the rest of the image as
        // built.
        const Bytes code = Bytes(4, nop) + little_endian(second, 4) + little_endian(third, 4);
        const Outcome outcome = run(Bytes(elf).replace(0x1000, code.size(), code));

        EXPECT_NE(outcome.status, 0);
        EXPECT_TRUE(outcome.err.starts_with(std::string("boot failed: ") + complaint))
            << outcome.err;
    }
}

} // namespace
