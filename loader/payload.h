// The payload's LZMA-alone header. The reading position is kept in loader_state.
#pragma once

#include <stdint.h>

inline constexpr uint32_t payload_header_size = 13;

// The properties byte is (pb * lp_values + lp) * lc_values + lc.
inline constexpr uint32_t lc_values = 9;
inline constexpr uint32_t lp_values = 5;
inline constexpr uint32_t pb_values = 5;

struct PayloadHeader {
    uint8_t properties[5]; // the properties byte, then a dictionary size that we have no use for
    uint64_t decoded_size; // all ones if the stream does not state it
};

void payload_open();

// Neither of these checks payload_left; the caller does.
uint32_t payload_next_byte();
PayloadHeader payload_read_header(); // also sets unpacked_size

// Sets lc, lp and pb.
void payload_split_properties(uint32_t properties_byte);
