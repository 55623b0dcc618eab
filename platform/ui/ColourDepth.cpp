/*
 * Converts an image to the pixel format that stands for a depth, using Qt's own conversions and
 * leaving the source image unchanged.
 */
#include "platform/ui/ColourDepth.h"

#include <QList>

namespace platform::ui {
namespace {

// The sixteen colours of the standard palette, and transparency.
QList<QRgb> sixteenColours() {
    // Used as the colour table of an indexed image. Without the seventeenth entry, a clear pixel
    // would have to take one of the opaque colours.
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
            qRgba(0, 0, 0, 0)};
}

} // namespace

QImage withColourDepth(const QImage& image, ColourDepth depth) {
    const auto dither = Qt::DiffuseDither | Qt::ThresholdAlphaDither;
    switch (depth) {
    case ColourDepth::Monochrome:
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case ColourDepth::Colours16:
        // Seventeen entries need more than four bits, hence the eight-bit format.
        return image.convertToFormat(QImage::Format_Indexed8, sixteenColours(), dither);
    case ColourDepth::Colours256:
        // With no table given, Qt chooses the palette itself.
        return image.convertToFormat(QImage::Format_Indexed8, dither);
    case ColourDepth::TrueColour:
        break;
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888);
}

} // namespace platform::ui
