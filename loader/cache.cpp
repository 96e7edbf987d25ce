#include "loader/cache.h"

#include "image/memory_map.h"
#include "loader/processor.h"

namespace {

constexpr uint32_t line_of(uint32_t address) {
    return address & ~(cache_line_size - 1);
}

template <int operation> void cache(uint32_t line) {
    asm volatile("cache %0, 0(%1)" : : "i"(operation), "r"(line) : "memory");
}

} // namespace

void sync_caches(uint32_t start, uint32_t size) {
    if (size == 0) {
        return;
    }
    const uint32_t end = line_of(start + size - 1) + cache_line_size;
    for (uint32_t line = line_of(start); line != end; line += cache_line_size) {
        cache<HIT_WRITEBACK_INVALIDATE_D>(line);
        cache<HIT_INVALIDATE_I>(line);
    }
}
