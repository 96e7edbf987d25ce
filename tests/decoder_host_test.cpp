// The adapter and the SDK's decoder, under the sanitizers.
#include "loader/decoder.h"
#include "tests/tools.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

constexpr char untouched = '\xA5';

// Input, output and table are blocks of just their size, so that any step outside is caught.
struct Decoding {
    Decoding(const Bytes& stream, size_t limit, uint32_t lc = 3, uint32_t lp = 0, uint32_t pb = 2)
        : table(1846 + (768U << (lc + lp))) {
        const std::vector<uint8_t> input(stream.begin(), stream.end());
        std::vector<uint8_t> block(limit, uint8_t(untouched));
        succeeded = lzma_decode({lc, lp, pb, table.data(), input.data(), uint32_t(input.size()),
                                 block.data(), uint32_t(limit)}) == DecodeResult::success;
        output.assign(block.begin(), block.end());
    }

    std::vector<uint32_t> table;
    Bytes output;
    bool succeeded;
};

Bytes stream_of(const Bytes& data, const std::string& options = "") {
    return compress(data, options).substr(header_size);
}

class Decoder : public testing::Test {
protected:
    void expect_data(const Decoding& decoding, size_t limit) {
        EXPECT_TRUE(decoding.succeeded);
        EXPECT_TRUE(decoding.output == (data + Bytes(limit, untouched)).substr(0, limit));
    }

    const Bytes data = sample(3000);
};

TEST_F(Decoder, TakesEveryCombinationOfProperties) {
    for (uint32_t properties = 0; properties < 225; ++properties) {
        const uint32_t lc = properties % 9, lp = properties / 9 % 5, pb = properties / 45;
        const std::string options =
            "-lc" + std::to_string(lc) + " -lp" + std::to_string(lp) + " -pb" + std::to_string(pb);
        SCOPED_TRACE(options);
        expect_data({stream_of(data, options), data.size(), lc, lp, pb}, data.size());
    }
}

TEST_F(Decoder, StopsAtAnyLimitEvenInsideAMatch) {
    const Bytes stream = stream_of(data);
    for (size_t limit = 0; limit < data.size(); limit += 7) {
        SCOPED_TRACE(limit);
        expect_data({stream, limit}, limit);
    }
}

TEST_F(Decoder, StopsAtAnEndMarkerWhateverIsLeftInTheRangeCoder) {
    Bytes stream = stream_of(data, "-eos");
    expect_data({stream, data.size() + 100}, data.size() + 100);

    ASSERT_NE(stream.back(), '\xFF');
    ++stream.back();
    expect_data({stream, data.size() + 100}, data.size() + 100);
}

TEST_F(Decoder, IgnoresTheFirstByteAndWhatFollowsTheStream) {
    expect_data({"\xFF" + stream_of(data).substr(1), data.size()}, data.size());
    expect_data({stream_of(data) + noise(100), data.size()}, data.size());
}

TEST_F(Decoder, NeedsTheStreamToItsLastByte) {
    const std::pair<Bytes, size_t> cases[] = {{stream_of(data), data.size()},
                                              {stream_of(data, "-eos"), data.size() + 1}};
    for (const auto& [stream, limit] : cases) {
        for (size_t size = 0; size < stream.size(); ++size) {
            EXPECT_FALSE(Decoding(stream.substr(0, size), limit).succeeded) << size;
        }
    }
}

TEST_F(Decoder, FillsTheTableAndNeedsFiveBytesEvenForNoOutput) {
    for (size_t size = 0; size <= 5; ++size) {
        const Decoding decoding(noise(size), 0);
        EXPECT_EQ(decoding.succeeded, size == 5);
        EXPECT_EQ(std::count(decoding.table.begin(), decoding.table.end(), 1024), 7990);
    }
}

TEST_F(Decoder, RefusesToCopyFromBeforeTheOutput) {
    // On a fresh table the stream's first bits are the first symbol's: 10 opens a match, and 1100
    // is a short repeat.
    for (const Bytes& start : {"\0\x80"s, "\0\xC0"s}) {
        const Decoding decoding(start + Bytes(30, 0), 4);
        EXPECT_FALSE(decoding.succeeded);
        EXPECT_EQ(decoding.output, Bytes(4, untouched));
    }
}

} // namespace
