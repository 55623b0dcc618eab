#pragma once
// The kernel objects of a shared-memory block and which of its events each
// kind of change signals.

#include <string>

// Of a block named B: the lock B + "_Sync" and the block event B + "_Event".
[[nodiscard]] std::string SharedMemoryLockName(const std::string& blockName);
[[nodiscard]] std::string SharedMemoryBlockEventName(const std::string& blockName);
// Of a value named V, in whatever block: V + "_Event".
[[nodiscard]] std::string SharedMemoryValueEventName(const std::string& valueName);

enum class SharedMemoryChange { AddValue, DeleteValue, SetValue, Interlocked, RawWrite };

struct SharedMemorySignals {
    bool blockEvent; // signalled first
    bool valueEvent;
    // A value event this change leaves alone (by its exact name), or null.
    const char* suppressedValueEvent;
};

[[nodiscard]] const SharedMemorySignals& SignalsOf(SharedMemoryChange change);
