// The older device's memory answers and settings pieces, and the fields
// read out of its memory.

#include "Zorelo/device/OlderDeviceBlocks.h"
#include "Zorelo/frames/OlderDeviceFields.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The values START COMMUNICATION may draw: 1 <= a <= 3, a < b <= 15.
ConnectionValues valuesOf(FuzzedDataProvider& input) {
    ConnectionValues values;
    values.a = input.ConsumeIntegralInRange<BYTE>(1, 3);
    // The lower bound follows the a just drawn, so b is above a for every input: a = 3 leaves 4 to
    // 15 for b. Drawing b first would lose that.
    values.b = input.ConsumeIntegralInRange<BYTE>(static_cast<BYTE>(values.a + 1), 15);
    return values;
}

// Reads the same bytes twice, as serial numbers in threes and then as dates in twos. The loop
// conditions leave out an incomplete tail, since each span must cover exactly its fixed length: 8
// bytes give serial numbers at 0 and 3, and dates at 0, 2, 4 and 6.
void decodeFields(const std::vector<BYTE>& memory) {
    for (std::size_t at = 0; at + 3 <= memory.size(); at += 3)
        (void)DecodeSerialNumber(std::span<const BYTE, 3>(memory.data() + at, 3));
    for (std::size_t at = 0; at + 2 <= memory.size(); at += 2)
        (void)DecodeDeviceDate(std::span<const BYTE, 2>(memory.data() + at, 2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const int operation = input.ConsumeIntegralInRange<int>(0, 2);
    const ConnectionValues values = valuesOf(input);
    const WORD address = input.ConsumeIntegral<WORD>();
    const BYTE count = input.ConsumeIntegral<BYTE>();
    const bool answerEveryRequest = input.ConsumeBool();
    // Takes all that is left, so any further value must be drawn above this line.
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();

    fuzzing::FuzzedDevice device(sent, answerEveryRequest);
    switch (operation) {
    case 0:
        if (const auto memory = ReadOlderDeviceMemory(address, count, values, device.context()))
            decodeFields(*memory);
        break;
    case 1:
        if (const auto block = ReadOlderSettingsBlock(values, device.context()))
            decodeFields({block->begin(), block->end()});
        break;
    default: {
        OlderSettingsBlock block{};
        // The write has no use for a count, so that byte fills the block instead.
        block.fill(count);
        (void)WriteOlderSettingsBlock(block, values, device.context());
        break;
    }
    }
    return 0;
}
