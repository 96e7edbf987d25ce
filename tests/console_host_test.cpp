// The console's own sources, under the sanitizers, on a simulated UART.
#include "console/console.h"
#include "console/format_number.h"
#include "console/sink.h"
#include "tests/simulated/console/uart_registers.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string fatal = "fatal error in lp_Print!";

// Thrown by the UART to get out of the console before it enters its endless loop.
struct Stopped {};

struct Uart {
    std::deque<uint32_t> statuses; // idle once these are used up
    std::string accesses;          // 'r' for a status read, 'W' for a store
    std::vector<uint32_t> words;
    std::string text;
} uart;

} // namespace

uint32_t uart_read_line_status() {
    uart.accesses += 'r';
    if (uart.statuses.empty()) {
        return 0x60;
    }
    const uint32_t status = uart.statuses.front();
    uart.statuses.pop_front();
    return status;
}

void uart_write_transmit(uint32_t word) {
    uart.accesses += 'W';
    uart.words.push_back(word);
    uart.text += char(word);
    if (uart.text.ends_with(fatal)) {
        throw Stopped();
    }
}

namespace {

TEST(Sink, StoresEachByteBetweenTwoStatusReads) {
    const struct {
        const char* text;
        int32_t count;
        std::vector<uint32_t> words;
    } cases[] = {
        {"A", 1, {0x41}},
        {"", 1, {}},
        {"\0A", 2, {0x00, 0x41}},
        {"a\nb-", 3, {0x61, 0x0A, 0x0D, 0x62}},
        {"\r\n\n", 3, {0x0D, 0x0A, 0x0D, 0x0A, 0x0D}},
        {"\x80\xFF", 2, {0xFFFFFF80, 0xFFFFFFFF}},
        {nullptr, 0, {}},
        {nullptr, -1, {}},
        {nullptr, INT32_MIN, {}},
    };
    for (const auto& [text, count, words] : cases) {
        uart = {};
        console_write(reinterpret_cast<void*>(1), text, count);

        std::string accesses;
        for (size_t i = 0; i < words.size(); ++i) {
            accesses += "rWr";
        }
        EXPECT_EQ(uart.words, words);
        EXPECT_EQ(uart.accesses, accesses);
    }
}

TEST(Sink, WaitsForTheTransmitterEmptyBitAlone) {
    uart = {};
    uart.statuses = {0x00, 0x20, 0xFFFFFFBF, 0x40, 0x20, 0xBF, 0x40};
    uart_put_byte('A');
    EXPECT_EQ(uart.accesses, "rrrrWrrr");
}

TEST(NumberField, IsLaidOutWithNothingWrittenBehindIt) {
    constexpr bool minus = true, plus = false, left = true, right = false;
    const struct {
        uint32_t value, base;
        bool negative;
        int32_t width;
        bool left_adjust;
        char pad_char;
        std::string field;
        bool upper_case = false;
    } cases[] = {
        {0, 10, plus, 0, right, ' ', "0"},
        {0, 10, minus, 0, right, ' ', "-0"},
        {0, 10, plus, 5, right, '0', "00000"},
        {12345, 10, plus, 3, right, '0', "12345", true},
        {0xFFFFFFFF, 8, plus, 0, right, ' ', "37777777777"},
        {0xFFFFFFFF, 2, minus, 0, right, ' ', "-" + std::string(32, '1')},
        {0x9AF, 16, plus, 0, right, ' ', "9af"},
        {0x9AF, 16, plus, 8, right, '0', "000009AF", true},
        {12, 10, minus, 5, right, ' ', "  -12"},
        {12, 10, minus, 5, right, '*', "**-12"},
        {12, 10, minus, 5, left, '0', "-12  "},
        {12, 10, plus, 5, left, '0', "12   "},
        {12, 10, minus, 4, right, '0', "-012"},
        {12, 10, minus, 3, right, '0', "-12"},
        {12, 10, minus, 2, right, '0', "-12"},
        {12, 10, minus, INT32_MIN, right, '0', "-12"},
        {7, 10, minus, 256, right, '0', "-" + std::string(254, '0') + "7"},
    };
    for (const auto& c : cases) {
        std::string buffer(c.field.size() + 1, '#');
        const int32_t length = format_number(buffer.data(), c.value, c.base, c.negative, c.width,
                                             c.left_adjust, c.pad_char, c.upper_case);
        EXPECT_EQ(buffer, c.field + "#");
        EXPECT_EQ(size_t(length), c.field.size());
    }
}

template <typename... Words> std::string printed(const std::string& format, Words... words) {
    // In a block of just its size, so that a read past its NUL is caught.
    const std::vector<char> exact(format.c_str(), format.c_str() + format.size() + 1);
    uart = {};
    try {
        console_printf(exact.data(), words...);
    } catch (const Stopped&) {
    }
    return uart.text;
}

template <typename Word> struct Case {
    std::string format;
    Word word;
    std::string text;
};

template <typename Word> void expect_printed(const std::vector<Case<Word>>& cases) {
    for (const auto& [format, word, text] : cases) {
        EXPECT_EQ(printed(format, word), text) << "format: " << format;
    }
}

TEST(Format, ConvertsNumbers) {
    expect_printed<uint32_t>({
        {"%b", 10, "1010"},
        {"%o", 64, "100"},
        {"%O", 0xFFFFFFFF, "37777777777"},
        {"%d", 0x7FFFFFFF, "2147483647"},
        {"%d", 0x80000000, "-2147483648"},
        {"%D", -1U, "-1"},
        {"%u", 0xFFFFFFFF, "4294967295"},
        {"%U", 0x80000000, "2147483648"},
        {"%x", 0xDEADBEEF, "deadbeef"},
        {"%X", 0xBEEF, "BEEF"},
        {"%l-05.3x|", 0xAB, "ab   |"},
        {"%05d", -42U, "-0042"},
        {"%005d", 42, "00042"},
        {"%5.3d", 7, "    7"},
        {"%.x", 10, "a"},
        {"at %08x...\n", 0x1000, "at 00001000...\n\r"},
    });
}

TEST(Format, ConvertsCharactersAndStrings) {
    expect_printed<uint32_t>({
        {"%c", 0x141, "A"},
        {"%-3c", 'B', "B  "},
        {"%05c", 'B', "    B"},
        {"%c", 0, ""},
        {"%2c", 0, " \0"s},
    });
    expect_printed<const char*>({
        {"%3s", "hello", "hello"},
        {"%.2s", "50%d", "50%d"},
        {"%08s", "hello", "   hello"},
        {"%-8s", "hello", "hello   "},
        {"[%s]", "", "[]"},
        {"%3s", "", "   "},
    });
}

TEST(Format, PrintsAnyOtherLetterAsItIsAndTakesNoWordForIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"%%", "%"},    {"%5%", "%"},      {"%999%", "%"},     {"%B%C%S", "BCS"},
        {"%-ld", "ld"}, {"%0-5d", "-5d"},  {"%lld", "ld"},     {"%5-d", "-d"},
        {"% d", " d"},  {"%\xE4", "\xE4"}, {"%1.2.3d", ".3d"},
    };
    for (const auto& [format, text] : cases) {
        EXPECT_EQ(printed(format + "|%x%c", 10, 'b'), text + "|ab") << "format: " << format;
    }
}

TEST(Format, EndsQuietlyInsideAConversion) {
    EXPECT_EQ(printed(""), "");
    for (const char* format : {"ab%", "ab%l", "ab%-", "ab%0", "ab%999", "ab%.", "ab%-05.3"}) {
        EXPECT_EQ(printed(format), "ab") << "format: " << format;
    }
}

TEST(Format, AllowsPiecesOf256BytesAndStopsAtLongerOnes) {
    const std::string full(256, 'a');
    const std::string too_long(257, 'a');
    const std::string spaces(255, ' ');

    expect_printed<uint32_t>({
        {full + "%x" + full, 1, full + "1" + full},
        {"xy%x" + too_long, 1, "xy1" + fatal},
        {"%256d", 7, spaces + "7"},
        {"%-256c", 'c', "c" + spaces},
        {"%0000000000003.99999999999d", 7, "007"},
        {"%257d", 7, fatal},
        {"%257c", 'c', fatal},
        {"%2560x", 7, fatal},
        {"%2147483648d", 7, fatal},
        {"%4294967297d", 7, fatal},
    });
    expect_printed<const char*>({
        {"%s", full.c_str(), full},
        {"%256s", "s", spaces + "s"},
        {"%s", too_long.c_str(), fatal},
        {"%-257s", "s", fatal},
    });
}

} // namespace
