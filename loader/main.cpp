#include "loader/loader_state.h"

extern "C" [[noreturn]] void boot_main(uint32_t, uint32_t, uint32_t, uint32_t) {
    for (;;) {
    }
}
