// One call, over the LZMA SDK's streaming decoder.
#include "loader/decoder.h"

#include "image/memory_map.h"

#include <7zVersion.h>
#include <LzmaDec.h>

// Later releases have a larger probability table, and this file relies on fields of CLzmaDec.
static_assert(MY_VER_MAJOR == 9 && MY_VER_MINOR == 22, "LZMA_SDK must be version 9.22");
static_assert(sizeof(CLzmaProb) == table_cell_size, "_LZMA_PROB32 must be defined");

namespace {

constexpr uint32_t even_odds = 1024;
constexpr uint32_t range_coder_start_bytes = 5;
constexpr uint32_t longest_match = 273;

// The SDK does this too, but only once it has a symbol to decode.
void reset_table(const DecodeJob& job) {
    const uint32_t cells = table_base_cells + (table_literal_cells << (job.lc + job.lp));
    for (uint32_t i = 0; i < cells; ++i) {
        job.prob_table[i] = even_odds;
    }
}

void prepare(CLzmaDec& decoder, const DecodeJob& job) {
    // All of the output is history, so no dictionary size may limit a distance.
    decoder.prop = {.lc = job.lc, .lp = job.lp, .pb = job.pb, .dicSize = UINT32_MAX};
    decoder.probs = job.prob_table;
    decoder.dic = job.output;
    decoder.dicBufSize = job.output_limit;
    LzmaDec_Init(&decoder);
}

// Returns whether the decoding has come to a good end.
bool feed(CLzmaDec& decoder, const uint8_t* input, SizeT size) {
    ELzmaStatus status;
    const SRes result =
        LzmaDec_DecodeToDic(&decoder, decoder.dicBufSize, input, &size, LZMA_FINISH_ANY, &status);

    // An end marker is enough for us; the SDK also wants the range coder at 0 after it.
    const bool met_end_marker = decoder.remainLen > longest_match;
    // The SDK reports input that ran out as success; only the status tells.
    return met_end_marker || (result == SZ_OK && status != LZMA_STATUS_NEEDS_MORE_INPUT);
}

} // namespace

DecodeResult lzma_decode(const DecodeJob& job) {
    reset_table(job);
    if (job.input_size < range_coder_start_bytes) {
        return DecodeResult::data_error;
    }

    CLzmaDec decoder;
    prepare(decoder, job);

    // The first byte is shifted out of the range coder unused, yet the SDK insists that it is 0.
    const uint8_t first_byte = 0;
    feed(decoder, &first_byte, 1);
    return feed(decoder, job.input + 1, job.input_size - 1) ? DecodeResult::success
                                                            : DecodeResult::data_error;
}
