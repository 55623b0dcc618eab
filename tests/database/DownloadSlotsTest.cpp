// The slots of the settings record's download choices.

#include "database/DownloadSlots.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadSlots, TypeCodesMapToSlotsAroundTheReservedOneAndCodeZeroHasNone) {
    EXPECT_EQ(SlotOfTypeCode(1), 0u);
    EXPECT_EQ(SlotOfTypeCode(2), 1u);
    // Codes 1 and 2 sit one slot below their number, while 3 and 245 keep theirs. Slot 2 is
    // therefore skipped: code 2 gives slot 1 and code 3 gives slot 3.
    EXPECT_EQ(SlotOfTypeCode(3), 3u);
    EXPECT_EQ(SlotOfTypeCode(245), 245u);
    for (const LONG code : {0, -1, 246, 300})
        EXPECT_EQ(SlotOfTypeCode(code), std::nullopt) << code;
    for (const std::size_t slot : {0u, 1u, 3u, 245u})
        EXPECT_EQ(SlotOfTypeCode(TypeCodeOfSlot(slot)), slot);
}

} // namespace
