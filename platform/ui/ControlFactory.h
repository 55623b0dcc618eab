#pragma once
// One widget per template control. Each kind reports the class name its
// control is known by once a dialog binds it: statics "CStatic", buttons,
// checks, radios and groups "CButton", edits "CEdit", and so on.

#include "platform/ui/DialogTemplate.h"

#include <QImage>
#include <QRect>
#include <QWidget>

namespace platform::ui {

// The class name a control of this kind reports.
[[nodiscard]] const char* controlClassNameOf(ControlKind kind);

// The widget for a control, with its design text and styles, as a child of
// the parent. Pictures and icons show the image they are given.
[[nodiscard]] QWidget* createControl(const ControlTemplate& control, QWidget* parent, const QImage& image);

// The id Windows gives the edit field inside a combo box.
inline constexpr int kComboEditId = 1001;

} // namespace platform::ui
