#pragma once
// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down. Templates name the font "MS Sans Serif" 8; here
// it is the desktop's own dialog font, so dialogs follow the user's setting.

#include "platform/ui/DialogTemplate.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace platform::ui {

class DialogUnits {
public:
    // The base units of a font, measured the way Windows measures them.
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseWidth, int baseHeight) : m_baseWidth(baseWidth), m_baseHeight(baseHeight) {}

    [[nodiscard]] int baseWidth() const { return m_baseWidth; }
    [[nodiscard]] int baseHeight() const { return m_baseHeight; }

    [[nodiscard]] int toPixelsX(int dialogUnits) const;
    [[nodiscard]] int toPixelsY(int dialogUnits) const;
    [[nodiscard]] QRect toPixels(const DluRect& rect) const;
    [[nodiscard]] QSize toPixels(int width, int height) const;
    // Pixels to dialog units, rounded up, for images placed by the builder.
    [[nodiscard]] int toUnitsX(int pixels) const;
    [[nodiscard]] int toUnitsY(int pixels) const;

private:
    int m_baseWidth;
    int m_baseHeight;
};

// The font every template is built with.
[[nodiscard]] QFont dialogFont();

} // namespace platform::ui
