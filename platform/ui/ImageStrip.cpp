/*
 * Cuts whole squares from left to right and drops the remainder: a strip 50 wide at size 16 gives
 * three icons.
 */
#include "platform/ui/ImageStrip.h"

#include <QPixmap>

namespace platform::ui {

std::vector<QIcon> cutImageStrip(const QImage& strip, int imageSize) {
    std::vector<QIcon> images;
    // A size of zero would never advance x, so it is ruled out in the condition.
    for (int x = 0; imageSize > 0 && x + imageSize <= strip.width(); x += imageSize)
        images.emplace_back(QPixmap::fromImage(strip.copy(x, 0, imageSize, imageSize)));
    return images;
}

} // namespace platform::ui
