// The lock keys' state where the display cannot tell it (offscreen), and
// which status pane shows which key. On the X server: tests/desktop.

#include "platform/ui/LockKeyState.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::LockKey;

TEST(LockKeys, AreUnknownWhereTheDisplayCannotTell) {
    for (const LockKey key : {LockKey::Caps, LockKey::Num, LockKey::Scroll})
        EXPECT_EQ(platform::ui::lockKeyState(key), platform::ui::LockState::Unknown) << static_cast<int>(key);
}

TEST(LockKeys, EachIndicatorPaneShowsOneKey) {
    const struct {
        UINT paneId;
        std::optional<LockKey> key;
    } cases[] = {
        {ID_INDICATOR_CAPS, LockKey::Caps},
        {ID_INDICATOR_NUM, LockKey::Num},
        {ID_INDICATOR_SCRL, LockKey::Scroll},
        {0, std::nullopt},
        {59140, std::nullopt},
    };
    for (const auto& [paneId, key] : cases)
        EXPECT_EQ(platform::ui::lockKeyOfIndicator(paneId), key) << paneId;
}

} // namespace
