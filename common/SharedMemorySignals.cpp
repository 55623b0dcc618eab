/*
 * Builds the kernel object names of a block and looks up which events a change signals. The names
 * are plain concatenation, so values of the same name in two blocks share one event name.
 * SignalsOf uses the change itself as index into a constant table.
 */
#include "common/SharedMemorySignals.h"

#include <array>
#include <cstddef>

namespace {

constexpr const char* kLockSuffix = "_Sync";
// The suppressed event name in kSignalRules is spelled out with this suffix and must change along
// with it.
constexpr const char* kEventSuffix = "_Event";

struct SignalRule {
    SharedMemoryChange change;
    SharedMemorySignals signals;
};

// Adding the settings block must not look like a change the settings program
// made: the sync program's watcher would write it straight back to the device.
constexpr std::array<SignalRule, 5> kSignalRules{{
    {SharedMemoryChange::AddValue, {true, true, "TorvaIISettings_Event"}},
    {SharedMemoryChange::DeleteValue, {true, true, nullptr}},
    {SharedMemoryChange::SetValue, {false, true, nullptr}},
    {SharedMemoryChange::Interlocked, {false, true, nullptr}},
    {SharedMemoryChange::RawWrite, {true, false, nullptr}},
}};

// Row i must describe the change whose enumerator value is i; swapping two rows stops the build. A
// new enumerator needs its row at the same position.
constexpr bool RulesFollowTheirChanges() {
    for (std::size_t i = 0; i < kSignalRules.size(); ++i)
        if (static_cast<std::size_t>(kSignalRules[i].change) != i)
            return false;
    return true;
}
static_assert(RulesFollowTheirChanges(), "kSignalRules is indexed by SharedMemoryChange");

} // namespace

std::string SharedMemoryLockName(const std::string& blockName) {
    return blockName + kLockSuffix;
}

std::string SharedMemoryBlockEventName(const std::string& blockName) {
    return blockName + kEventSuffix;
}

std::string SharedMemoryValueEventName(const std::string& valueName) {
    return valueName + kEventSuffix;
}

// The reference is into a constant table, so it stays valid for the whole run.
const SharedMemorySignals& SignalsOf(SharedMemoryChange change) {
    return kSignalRules[static_cast<std::size_t>(change)].signals;
}
