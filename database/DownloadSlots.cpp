/*
 * Converts between type codes and slots by arithmetic alone: codes 1, 2 and 3 take slots 0, 1 and
 * 3.
 */
#include "database/DownloadSlots.h"

std::optional<std::size_t> SlotOfTypeCode(LONG code) {
    if (code < 1 || code > kLastTypeCode)
        return std::nullopt;
    return static_cast<std::size_t>(code <= 2 ? code - 1 : code);
}

LONG TypeCodeOfSlot(std::size_t slot) {
    // Slot 2 gives code 2, as slot 1 does, so callers must leave slot 2 out themselves.
    return static_cast<LONG>(slot < kNoTypeSlot ? slot + 1 : slot);
}
