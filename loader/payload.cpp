#include "loader/payload.h"

#include "loader/loader_state.h"

namespace {

uint32_t next_little_endian_word() {
    uint32_t word = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        word |= payload_next_byte() << shift;
    }
    return word;
}

} // namespace

void payload_open() {
    loader_state.payload_pos = payload_start;
    // As numbers: to C++ the two symbols are unrelated arrays.
    loader_state.payload_left =
        reinterpret_cast<uintptr_t>(payload_end) - reinterpret_cast<uintptr_t>(payload_start);
}

uint32_t payload_next_byte() {
    loader_state.payload_left = loader_state.payload_left - 1;
    const uint8_t* const position = loader_state.payload_pos;
    const uint8_t byte = *position;
    loader_state.payload_pos = position + 1;
    return byte;
}

PayloadHeader payload_read_header() {
    PayloadHeader header;
    for (uint8_t& byte : header.properties) {
        byte = static_cast<uint8_t>(payload_next_byte());
    }
    const uint32_t size_low = next_little_endian_word();
    loader_state.unpacked_size = size_low;
    const uint64_t size_high = next_little_endian_word();
    header.decoded_size = (size_high << 32) | size_low;
    return header;
}

void payload_split_properties(uint32_t properties_byte) {
    loader_state.pb = properties_byte / lc_values / lp_values;
    loader_state.lp = properties_byte / lc_values % lp_values;
    loader_state.lc = properties_byte % lc_values;
}
