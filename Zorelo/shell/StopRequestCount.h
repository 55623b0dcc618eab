#pragma once
// The count of the stop requests "S" in "SyncMemory".

#include "common/SharedMemory.h"
#include "platform/WinTypes.h"

#include <optional>

// The requests raised so far, 0 before the first; a program that starts takes
// this count in the instance's turn, as it claims its instance, and ends for
// any request beyond it. Nothing, with the store's error, when it cannot be read.
[[nodiscard]] std::optional<DWORD> StopRequestCount(CSharedMemory& memory);
