#pragma once
// A message box that presses a button by itself when its time runs out,
// and may count the seconds down below its text. The box and its timer are
// its own: no other window is ever touched.

#include "platform/WinTypes.h"

#include <QWidget>

#include <string>

// The count-down format holds one "%d", the whole seconds left; empty for
// none. A null owner means the main window. answered, when given, gets 1
// when the user answered in time, 0 when the box timed out; the result is
// then the button id.
int TimedMessageBox(UINT style, const std::string& text, const std::string& caption, UINT timeoutMs,
                    int buttonId, const std::string& countDownFormat, QWidget* owner,
                    BOOL* answered = nullptr);
