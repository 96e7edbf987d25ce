#pragma once

#include <stdint.h>

struct DecodeJob {
    uint32_t lc;
    uint32_t lp;
    uint32_t pb;
    uint32_t* prob_table; // table_base_cells + (table_literal_cells << (lc + lp)) cells
    const uint8_t* input; // the stream behind its header
    uint32_t input_size;
    uint8_t* output; // also the history that matches copy from
    uint32_t output_limit;
};

enum class DecodeResult { success, data_error };

// Decodes up to the output limit or an end marker, whichever comes first. Input that ends too
// soon, and a match that reaches back before the output, are data errors; nothing else is.
[[nodiscard]] DecodeResult lzma_decode(const DecodeJob& job);
