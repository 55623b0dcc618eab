#pragma once
// The wait record every device routine is handed and passes on unchanged.
// The device threads never look into it; only a failed PCB serial-number
// update marks its state.

#include "platform/WinTypes.h"

#include <array>

struct IoWaitRecord {
    DWORD state = 0;
    std::array<BYTE, 28> reserved{};
};
static_assert(sizeof(IoWaitRecord) == 32);

// The state a PCB serial number that could not be stored leaves.
inline constexpr DWORD IO_WAIT_STATE_STORE_FAILED = 2;
