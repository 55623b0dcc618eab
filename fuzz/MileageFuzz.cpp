// The mileage log: its 13-byte records, the buffer the programs keep them
// in, and the download that reads them off the device.

#include "Zorelo/device/MileageDownload.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"
#include "records/MileagePoint.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

void noProgress(int) {}

// What is read back from a kept buffer is what was kept.
void checkKeptBuffer(const std::vector<MileagePoint>& points) {
    std::vector<BYTE> buffer;
    if (!SerializeMileagePoints(points, buffer))
        return;
    std::vector<MileagePoint> again;
    if (!ParseMileagePoints(buffer, again) || again.size() != points.size())
        __builtin_trap();
}

void parse(const std::vector<BYTE>& bytes) {
    std::vector<MileagePoint> points;
    AppendMileageRecords(bytes, points);
    checkKeptBuffer(points);
    std::vector<MileagePoint> kept;
    (void)ParseMileagePoints(bytes, kept);
}

void download(PackedDateTime startDate, const std::vector<BYTE>& sent) {
    fuzzing::FuzzedDevice device(sent, false);
    std::vector<MileagePoint> points;
    DWORD answerLength = 0;
    if (GetTorvaMileage(startDate, points, device.context(), answerLength, &noProgress))
        checkKeptBuffer(points);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const bool fromDevice = input.ConsumeBool();
    const PackedDateTime startDate = input.ConsumeIntegral<PackedDateTime>();
    const std::vector<BYTE> bytes = input.ConsumeRemainingBytes<BYTE>();
    if (fromDevice)
        download(startDate, bytes);
    else
        parse(bytes);
    return 0;
}
