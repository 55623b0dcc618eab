/*
 * Turns bytes into NRV2B blocks and back through the UCL library, which both directions initialise
 * on first use. Sizes are checked against the range of ucl_uint before they are narrowed to it,
 * and each output vector is allocated at its upper limit, then cut to the length the library
 * reports.
 */
#include "Zorelo/frames/UclCodec.h"

#include <ucl/ucl.h>

#include <limits>

namespace {

constexpr int kCompressionLevel = 10;
constexpr std::size_t kLargestUclLength = std::numeric_limits<ucl_uint>::max();

bool uclReady() {
    // The static runs ucl_init once; a failure is remembered and makes every later call fail as
    // well.
    static const bool ready = ucl_init() == UCL_E_OK;
    return ready;
}

} // namespace

std::optional<std::vector<BYTE>> UclCompress(std::span<const BYTE> data) {
    if (!uclReady() || UclWorstCaseSize(data.size()) > kLargestUclLength)
        return std::nullopt;
    // Room for the worst case: 800 input bytes get 800 + 100 + 256 = 1156.
    std::vector<BYTE> block(UclWorstCaseSize(data.size()));
    ucl_uint blockLength = static_cast<ucl_uint>(block.size());
    const int result = ucl_nrv2b_99_compress(data.data(), static_cast<ucl_uint>(data.size()), block.data(),
                                             &blockLength, nullptr, kCompressionLevel, nullptr, nullptr);
    if (result != UCL_E_OK)
        return std::nullopt;
    block.resize(blockLength);
    return block;
}

UclDecompressed UclDecompress(std::span<const BYTE> block, std::size_t capacity) {
    UclDecompressed decoded;
    if (!uclReady() || block.size() > kLargestUclLength || capacity > kLargestUclLength) {
        decoded.result = UCL_E_INVALID_ARGUMENT;
        return decoded;
    }
    decoded.bytes.resize(capacity);
    ucl_uint decodedLength = static_cast<ucl_uint>(capacity);
    decoded.result = ucl_nrv2b_decompress_safe_8(block.data(), static_cast<ucl_uint>(block.size()),
                                                 decoded.bytes.data(), &decodedLength, nullptr);
    decoded.bytes.resize(decodedLength);
    return decoded;
}
