// The waypoint answers, alone and as the download reads them one by one.

#include "Zorelo/device/MileageDownload.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"
#include "records/WaypointRecord.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

namespace {

void noProgress(int) {}

// Every record keeps its name terminated inside the record.
void checkRecords(const std::vector<WaypointRecord>& waypoints) {
    // strnlen gives back the full array size only when it meets no zero byte, so equality means an
    // unterminated name.
    for (const WaypointRecord& waypoint : waypoints)
        if (::strnlen(waypoint.name.data(), waypoint.name.size()) == waypoint.name.size())
            __builtin_trap();
    std::vector<BYTE> buffer;
    DWORD length = 0;
    // A flatten that succeeds must report one fixed-size record per waypoint: three waypoints give
    // 3 * kWaypointRecordSize, an empty list gives 0.
    if (FlattenWaypointList(waypoints, buffer, length) && length != waypoints.size() * kWaypointRecordSize)
        __builtin_trap();
}

void parse(const std::vector<BYTE>& answer) {
    if (IsLastWaypointAnswer(answer))
        return;
    if (const auto waypoint = ParseWaypointAnswer(answer))
        checkRecords({*waypoint});
}

void download(const std::vector<BYTE>& sent) {
    // With false the bytes arrive once, not after each request, so the download can run out of
    // answers midway.
    fuzzing::FuzzedDevice device(sent, false);
    std::vector<WaypointRecord> waypoints;
    DWORD byteCount = 0;
    (void)GetTorvaWayPoints(waypoints, device.context(), byteCount, &noProgress);
    // Checked whatever the download returned: records gathered before a failure must hold as well.
    checkRecords(waypoints);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes integers from the end of the input, so the last byte's low bit
    // picks the path and the bytes before it form the answer.
    const bool fromDevice = input.ConsumeBool();
    const std::vector<BYTE> bytes = input.ConsumeRemainingBytes<BYTE>();
    if (fromDevice)
        download(bytes);
    else
        parse(bytes);
    return 0;
}
