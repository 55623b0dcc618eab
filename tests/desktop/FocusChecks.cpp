/*
 * Compares pictures of a control to see whether its keyboard focus shows, and answers message
 * boxes with Return. SteadyCaret stops the caret's blinking while it lives and then restores the
 * former rate. expectFocusShownAsKeysShowIt does not create one, so a caller whose control draws a
 * caret keeps one alive around the call.
 */
#include "tests/desktop/FocusChecks.h"

#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"
#include "tests/desktop/WhenShown.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace desktop_testing {

SteadyCaret::SteadyCaret() : m_flashTime(QApplication::cursorFlashTime()) {
    QApplication::setCursorFlashTime(0);
}

SteadyCaret::~SteadyCaret() {
    QApplication::setCursorFlashTime(m_flashTime);
}

void expectFocusShownAsKeysShowIt(QWidget& control) {
    const std::string name = control.metaObject()->className();
    ASSERT_TRUE(focusReaches(control)) << name << " holds no focus";
    const QImage atFirst = control.grab().toImage();
    // Back and forth, so that the focus comes back as it came first: a picker selects its first field.
    pressKey("Tab", "Shift_L");
    ASSERT_TRUE(waitUntil([&] { return !control.hasFocus(); })) << "Shift+Tab stayed on the " << name;
    const QImage unfocused = control.grab().toImage();
    pressKey("Tab");
    ASSERT_TRUE(focusReaches(control)) << "Tab did not come back to the " << name;
    const QImage byKeys = control.grab().toImage();
    // A control that draws no focus at all would pass the comparison below, so the focused picture
    // must also differ from the unfocused one.
    EXPECT_TRUE(byKeys != unfocused) << "the " << name << " shows no focus that Tab brings";
    EXPECT_TRUE(atFirst == byKeys) << "the " << name << " does not show its focus from the first";
}

std::string boxClosedByReturn(QWidget& window, const std::function<void()>& act) {
    std::string text;
    // Set up before act runs, since act may not return until the box it opens has been closed.
    WhenShown box([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                  [&](QWidget& shown) {
                      text = static_cast<QMessageBox&>(shown).text().toStdString();
                      pressKey("Return");
                  });
    act();
    EXPECT_TRUE(waitUntil([&] { return box.done(); })) << "no box showed";
    EXPECT_TRUE(box.done() && waitUntilActive(window)) << "the window never took the keys back";
    return text;
}

} // namespace desktop_testing
