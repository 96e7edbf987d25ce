#include "console/format_number.h"

namespace {

char digit_character(int32_t digit, bool upper_case) {
    const char ten = upper_case ? 'A' : 'a';
    return static_cast<char>(digit < 10 ? '0' + digit : ten + (digit - 10));
}

// Returns the new length.
int32_t extend(char* buffer, int32_t length, int32_t width, char filler) {
    while (length < width) {
        buffer[length++] = filler;
    }
    return length;
}

void reverse(char* buffer, int32_t length) {
    for (int32_t left = 0, right = length - 1; left < right; ++left, --right) {
        const char byte = buffer[left];
        buffer[left] = buffer[right];
        buffer[right] = byte;
    }
}

} // namespace

// Division yields the last digit first, so the field is built back to front and then turned round.
int32_t format_number(char* buffer, uint32_t value, uint32_t base, bool negative, int32_t width,
                      bool left_adjust, char pad_char, bool upper_case) {
    int32_t length = 0;
    do {
        buffer[length++] = digit_character(static_cast<int32_t>(value % base), upper_case);
        value /= base;
    } while (value != 0);

    if (negative) {
        // Zeros go between the sign and the digits; any other padding goes before the sign.
        if (!left_adjust && pad_char == '0' && width > length) {
            length = extend(buffer, length, width - 1, '0');
        }
        buffer[length++] = '-';
    }
    if (!left_adjust) {
        length = extend(buffer, length, width, pad_char);
    }
    reverse(buffer, length);
    return extend(buffer, length, width, ' ');
}
