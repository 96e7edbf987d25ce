#include "console/console.h"

#include "console/format_number.h"
#include "console/sink.h"

namespace {

// The most that goes to the sink in one call, and the size of the field buffer.
constexpr int32_t max_piece = 256;

struct Conversion {
    bool left_adjust;
    char pad_char;
    int32_t width;
    const char* letter; // in the format; its NUL, if the format ends inside the conversion
};

void write_piece(const char* text, int32_t length) {
    console_write(nullptr, text, length);
}

[[noreturn]] void fatal_stop() {
    static constexpr char message[] = "fatal error in lp_Print!";
    write_piece(message, sizeof message - 1);
    for (;;) {
        asm volatile(""); // C++ lets a compiler assume that a loop without effects ends
    }
}

void require_fit(int32_t length) {
    if (length > max_piece) {
        fatal_stop();
    }
}

// The number of bytes before the delimiter or the NUL.
int32_t length_until(const char* text, char delimiter) {
    int32_t length = 0;
    while (text[length] != delimiter && text[length] != '\0') {
        ++length;
    }
    return length;
}

bool is_digit(char byte) {
    return byte >= '0' && byte <= '9';
}

bool skip(const char*& position, char byte) {
    if (*position != byte) {
        return false;
    }
    ++position;
    return true;
}

// Stops counting above max_piece, so that no run of digits can wrap round to a small number.
int32_t parse_number(const char*& position) {
    int32_t number = 0;
    for (; is_digit(*position); ++position) {
        if (number <= max_piece) {
            number = number * 10 + (*position - '0');
        }
    }
    return number;
}

// Starts behind the '%'.
Conversion parse_conversion(const char* position) {
    skip(position, 'l');
    const bool left_adjust = skip(position, '-');
    const char pad_char = skip(position, '0') ? '0' : ' ';
    const int32_t width = parse_number(position);
    if (skip(position, '.')) {
        parse_number(position);
    }
    return {left_adjust, pad_char, width, position};
}

// 0 for a letter that does not stand for a number.
uint32_t base_of(char letter) {
    switch (letter) {
    case 'b':
        return 2;
    case 'o':
    case 'O':
        return 8;
    case 'd':
    case 'D':
    case 'u':
    case 'U':
        return 10;
    case 'x':
    case 'X':
        return 16;
    default:
        return 0;
    }
}

void write_number(char* field, const Conversion& conversion, uint32_t base, uint32_t word) {
    const char letter = *conversion.letter;
    const bool negative = (letter == 'd' || letter == 'D') && static_cast<int32_t>(word) < 0;
    // Negated as unsigned: the most negative word has no signed opposite.
    const uint32_t magnitude = negative ? 0U - word : word;

    require_fit(conversion.width);
    write_piece(field, format_number(field, magnitude, base, negative, conversion.width,
                                     conversion.left_adjust, conversion.pad_char, letter == 'X'));
}

void write_text(char* field, const Conversion& conversion, const char* text, int32_t text_length) {
    const int32_t length = conversion.width > text_length ? conversion.width : text_length;
    const int32_t start = conversion.left_adjust ? 0 : length - text_length;

    require_fit(length);
    for (int32_t i = 0; i < length; ++i) {
        field[i] = i >= start && i < start + text_length ? text[i - start] : ' ';
    }
    write_piece(field, length);
}

// Returns the position of the '%' or the NUL that ends the run.
const char* write_literal_run(const char* run) {
    const int32_t length = length_until(run, '%');
    require_fit(length);
    write_piece(run, length);
    return run + length;
}

} // namespace

void lp_Print(const char* format, va_list words) {
    char field[max_piece];

    for (format = write_literal_run(format); *format == '%'; format = write_literal_run(format)) {
        const Conversion conversion = parse_conversion(format + 1);
        const char letter = *conversion.letter;

        if (const uint32_t base = base_of(letter)) {
            write_number(field, conversion, base, va_arg(words, uint32_t));
        } else if (letter == 'c') {
            const auto character = static_cast<char>(va_arg(words, uint32_t));
            write_text(field, conversion, &character, 1);
        } else if (letter == 's') {
            const char* string = va_arg(words, const char*);
            write_text(field, conversion, string, length_until(string, '\0'));
        } else if (letter != '\0') {
            write_piece(conversion.letter, 1);
        }
        format = letter == '\0' ? conversion.letter : conversion.letter + 1;
    }
    write_piece("", 1);
}

void console_printf(const char* format, ...) {
    va_list words;
    va_start(words, format);
    lp_Print(format, words);
    va_end(words);
}
