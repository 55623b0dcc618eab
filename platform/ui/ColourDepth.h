#pragma once
// Images at the colour depths of the suite's bitmaps and icons.

#include <QImage>

namespace platform::ui {

enum class ColourDepth { Monochrome, Colours16, Colours256, TrueColour };

// The image reduced to the depth; transparent pixels stay transparent.
[[nodiscard]] QImage withColourDepth(const QImage& image, ColourDepth depth);

} // namespace platform::ui
