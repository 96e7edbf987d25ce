// All of the C library that the LZMA SDK's decoder uses.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* memcpy(void* destination, const void* source, size_t size);

#ifdef __cplusplus
}
#endif
