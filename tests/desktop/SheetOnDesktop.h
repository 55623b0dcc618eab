#pragma once
// A sheet or wizard on the real X server as the user works it: run modally
// once it is the active window, its tabs clicked where the user sees them,
// and its OK and Cancel (or Back and Next) within the user's reach.

#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace desktop_testing {

// Runs the sheet modally; once it is the active window the script works it,
// and the sheet ends with `ending` unless the script closed it. Returns how it ended.
INT_PTR runOnDesktop(CPropertySheet& sheet, const std::function<void()>& script, int ending);

// A click on the tab where the user sees it, once the tab bar's arrows have
// brought it into view, makes its page the active one.
void clickTab(CPropertySheet& sheet, int index);

// The control of the page, failing the test when it is not there or not a Widget.
template <class Widget> Widget* control(CPropertySheet& sheet, int page, int id) {
    auto* found = qobject_cast<Widget*>(sheet.GetPage(page)->GetDlgItem(id));
    EXPECT_TRUE(found) << id;
    return found;
}

// Fails the test unless the sheet is the only window, framed within the
// screen, and each of its buttons shows whole on the screen where a click reaches it.
void expectWithinReach(CPropertySheet& sheet, std::initializer_list<int> buttonIds);

} // namespace desktop_testing
