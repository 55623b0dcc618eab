/*
 * Converts between dialog units and pixels from two base sizes measured once from a font; pixels
 * are rounded to the nearest, units up.
 */
#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>

namespace platform::ui {
namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// a * b / c, rounded to the nearest integer.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    // Half the divisor is added away from zero, since division truncates: 7 / 4 becomes 9 / 4 = 2,
    // and -7 / 4 becomes -2.
    return static_cast<int>((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

int divideRoundingUp(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average of the 52 letters, rounded half up.
    m_baseWidth = (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 26 + 1) / 2;
    m_baseHeight = metrics.height();
}

int DialogUnits::toPixelsX(int dialogUnits) const {
    return mulDiv(dialogUnits, m_baseWidth, 4);
}

int DialogUnits::toPixelsY(int dialogUnits) const {
    return mulDiv(dialogUnits, m_baseHeight, 8);
}

QRect DialogUnits::toPixels(const DluRect& rect) const {
    const int left = toPixelsX(rect.x);
    const int top = toPixelsY(rect.y);
    // Both edges are converted and the size is their difference, so adjoining controls meet
    // without a gap. With a base width of 7, x 1 and width 2 give edges 2 and 5, thus 3 pixels,
    // where 2 units alone give 4.
    return {left, top, toPixelsX(rect.x + rect.width) - left, toPixelsY(rect.y + rect.height) - top};
}

QSize DialogUnits::toPixels(int width, int height) const {
    return {toPixelsX(width), toPixelsY(height)};
}

int DialogUnits::toUnitsX(int pixels) const {
    return divideRoundingUp(pixels * 4, m_baseWidth);
}

int DialogUnits::toUnitsY(int pixels) const {
    return divideRoundingUp(pixels * 8, m_baseHeight);
}

QFont dialogFont() {
    return QApplication::font("QDialog");
}

} // namespace platform::ui
