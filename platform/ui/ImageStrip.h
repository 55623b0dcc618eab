#pragma once
// An image list from one strip of square images side by side, as bitmap
// resources hold them.

#include <QIcon>
#include <QImage>

#include <vector>

namespace platform::ui {

// One icon per whole square of the strip, by index from the left.
[[nodiscard]] std::vector<QIcon> cutImageStrip(const QImage& strip, int imageSize);

} // namespace platform::ui
