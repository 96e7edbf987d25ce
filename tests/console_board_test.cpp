// The console as MIPS code: what a 64-bit host with a simulated UART cannot show.
#include "tests/boot.h"

#include <gtest/gtest.h>

namespace {

class ConsoleOnBoard : public testing::Test {
protected:
    static constexpr uint32_t format_address = 0x80010000;
    static constexpr uint32_t words_address = 0x80020000;
    static constexpr uint32_t string_address = 0x80030001;

    void prepare(const std::string& format, const std::array<uint32_t, 7>& words = {}) {
        boot.place(format_address, format + '\0');
        boot.place(words_address, {reinterpret_cast<const char*>(words.data()), sizeof words});

        Registers registers = boot.registers();
        registers[reg::a0] = format_address;
        registers[reg::a1] = words_address;
        registers[reg::sp] = kseg0 + mib - 16;
        boot.set_registers(registers);
    }

    const std::string program = built("target/tests/console_kernel.elf");
    Boot boot{read_file(program), kseg0 + mib, {}};
};

TEST_F(ConsoleOnBoard, TakesStringsAsWordsAndWordsBeyondTheRegisters) {
    boot.place(string_address, Bytes("hello") + '\0');
    prepare("%s %x %x %x %d %c|%-7s|", {string_address, 2, 3, 4, 0x80000000, '6', string_address});

    EXPECT_EQ(boot.run(), Stop::halted);
    EXPECT_EQ(boot.console(), "hello 2 3 4 -2147483648 6|hello  |<returned>");
}

TEST_F(ConsoleOnBoard, StaysStoppedAfterItsFatalMessage) {
    prepare("xy%x%257d and more", {1, 2});

    EXPECT_EQ(boot.run(), Stop::halted);
    EXPECT_EQ(boot.console(), "xy1fatal error in lp_Print!");
}

TEST_F(ConsoleOnBoard, ReachesTheUartOnlyByUncachedWords) {
    prepare("\x80\n");
    boot.watch({kseg0 + mib, UINT32_MAX});
    boot.set_uart_delay(2);
    boot.run();

    const Event poll = load(0xBE000C14);
    Events expected;
    for (const char character : std::string("\x80\n\r<returned>")) {
        expected += {poll, store(0xBE000C00, uint32_t(int8_t(character))), poll, poll};
    }
    EXPECT_EQ(first_difference(boot.trace(), expected), "");
}

TEST_F(ConsoleOnBoard, HandsTheSinkOnePieceAtATime) {
    prepare("Starting kernel at %08x%%...\n\n%", {0x80001000});
    const uint32_t sink = symbols_of(program).at("console_write");

    const Bytes end_of_format(1, '\0');
    for (const Bytes& piece : std::vector<Bytes>{"Starting kernel at ", "80001000", "", "%",
                                                 "...\n\n", "", end_of_format, "<returned>"}) {
        ASSERT_EQ(boot.run(sink), Stop::breakpoint);
        const Registers call = boot.registers();
        EXPECT_EQ(call[reg::a0], 0U);
        EXPECT_EQ(boot.bytes(call[reg::a1], call[reg::a2]), piece);
    }
}

} // namespace
