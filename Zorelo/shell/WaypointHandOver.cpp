/*
 * Puts the records into a named shared memory block, opens the block's event, starts the sibling
 * program and waits on that event for its signal. The block is a local object, so it stays open
 * through the wait. A failed block or start ends the hand-over at once, while a missing event only
 * costs the wait.
 */
#include "Zorelo/shell/WaypointHandOver.h"

#include "Zorelo/shell/SiblingPrograms.h"
#include "common/SharedMemory.h"
#include "common/SharedMemorySignals.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"

namespace {

constexpr const char* kHandOver = "HandOverWaypoints";

bool putRecords(CSharedMemory& block, std::span<const BYTE> records) {
    if (!block.IsOpen())
        return false;
    // Empty records count as put without a write, so the program is still started, with a block of
    // the 9 slack bytes.
    return records.empty() || block.Write(records.data(), static_cast<DWORD>(records.size()), 0);
}

} // namespace

WaypointHandOver HandOverWaypoints(std::span<const BYTE> records, std::chrono::milliseconds wait) {
    CSharedMemory block(kWaypointsBlockName, static_cast<DWORD>(records.size()) + kWaypointsBlockSlack);
    if (!putRecords(block, records)) {
        LogFormat(TRACE_ERROR, "%s: %u bytes not handed over, error %u", kHandOver,
                  static_cast<unsigned>(records.size()), block.GetLastError());
        return WaypointHandOver::BlockFailed;
    }
    // Held from before the start: a program quicker than this thread is still seen.
    std::optional<platform::NamedEvent> taken =
        platform::NamedEvent::open(SharedMemoryBlockEventName(kWaypointsBlockName));
    if (!taken)
        LogFormat(TRACE_ERROR, "%s: no event for the block, error %u", kHandOver, platform::lastError());
    const std::optional<SiblingProgram> program = FindSiblingProgram(kWaypointProgramKey);
    if (!program || !StartSiblingProgram(program->path).started)
        return WaypointHandOver::StartFailed;
    if (!taken)
        return WaypointHandOver::Unwatched;
    platform::NamedEvent* const events[] = {&*taken};
    const DWORD waited = platform::waitForEvents(events, false, static_cast<DWORD>(wait.count()));
    // Anything but the first event's index, a timeout or a failed wait alike, counts as not taken.
    return waited == platform::WAIT_OBJECT_0 ? WaypointHandOver::Taken : WaypointHandOver::NotTaken;
}
