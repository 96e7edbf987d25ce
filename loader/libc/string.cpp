#include "loader/libc/string.h"

// The decoder copies fewer than 20 bytes at a time, at the end of its input; speed does not matter.
void* memcpy(void* destination, const void* source, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        static_cast<char*>(destination)[i] = static_cast<const char*>(source)[i];
    }
    return destination;
}
