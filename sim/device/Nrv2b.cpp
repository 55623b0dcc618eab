#include "sim/device/Nrv2b.h"

#include <mutex>
#include <ucl/ucl.h>

namespace sim {

namespace {

bool uclReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = ucl_init() == UCL_E_OK; });
    return ready;
}

} // namespace

std::optional<Bytes> decompressNrv2b(std::span<const std::uint8_t> block, std::size_t maxSize) {
    if (!uclReady() || block.empty())
        return std::nullopt;
    Bytes out(maxSize);
    ucl_uint outSize = static_cast<ucl_uint>(out.size());
    // The safe decoder checks every bound, so a damaged block cannot write past out.
    const int result = ucl_nrv2b_decompress_safe_8(block.data(), static_cast<ucl_uint>(block.size()),
                                                   out.data(), &outSize, nullptr);
    if (result != UCL_E_OK)
        return std::nullopt;
    out.resize(outSize);
    return out;
}

} // namespace sim
