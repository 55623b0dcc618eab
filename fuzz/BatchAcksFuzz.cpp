// Counting the acknowledgements of a compressed batch: frames as the server
// may send them, and well-formed frames around batches of the fuzzer's items.

#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/UclCodec.h"
#include "Zorelo/server/LargeReceive.h"
#include "fuzz/support/FuzzProgram.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

constexpr std::size_t kLargestBatch = 65535;

std::vector<BYTE> compressedFrame(const std::vector<BYTE>& items) {
    const auto block = UclCompress(items);
    if (!block)
        return {};
    std::vector<BYTE> frame(3, REQ_COMPRESSED_BATCH_COMMAND);
    frame.push_back(static_cast<BYTE>(block->size() & 0xFF));
    frame.push_back(static_cast<BYTE>(block->size() >> 8));
    frame.insert(frame.end(), block->begin(), block->end());
    frame.insert(frame.end(), {0, 0, 0xFF});
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const bool compress = input.ConsumeBool();
    const DWORD lengthSlack = input.ConsumeIntegralInRange<DWORD>(0, 8);
    const std::vector<BYTE> bytes = input.ConsumeRemainingBytes<BYTE>();
    if (!compress) {
        (void)CalcAcksForBatch(bytes, static_cast<DWORD>(bytes.size()) + lengthSlack);
        return 0;
    }
    if (bytes.size() > kLargestBatch)
        return 0;
    const std::vector<BYTE> frame = compressedFrame(bytes);
    if (frame.empty())
        return 0;
    // Each acknowledged command takes at least one byte of the batch.
    if (CalcAcksForBatch(frame, static_cast<DWORD>(frame.size() - 8) + lengthSlack) > bytes.size())
        __builtin_trap();
    return 0;
}
