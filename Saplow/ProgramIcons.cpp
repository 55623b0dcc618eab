// The icons of the sync program and the settings program, one image per size
// and colour depth, as an icon group holds them.

#include "Saplow/Painting.h"
#include "Saplow/Pictures.h"
#include "platform/ui/ColourDepth.h"

#include <QPainterPath>
#include <QPixmap>

#include <span>

namespace saplow {
namespace {

using namespace painting;
using platform::ui::ColourDepth;

// One square image of an icon group; size is its side in pixels.
struct IconImage {
    int size;
    ColourDepth depth;
};

// The order here is the order of the returned images. Size alone does not identify an entry: 32
// occurs three times, at three colour depths.
constexpr IconImage kSyncImages[] = {
    {50, ColourDepth::Colours16}, {32, ColourDepth::Colours256}, {16, ColourDepth::Colours16},
    {32, ColourDepth::Colours16}, {48, ColourDepth::Colours256}, {32, ColourDepth::Monochrome},
};
constexpr IconImage kSettingsImages[] = {{32, ColourDepth::Colours16}, {16, ColourDepth::Colours16}};

// A rounded tile in the program's colour; drawn in a 32 by 32 box, scaled.
void paintTile(QPainter& p, const QColor& colour) {
    // The painter is left without a pen and with the tile's colour as brush, so callers set both
    // again before drawing their own shapes.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
}

// Two arrows chasing each other round a warning light.
void paintSync(QPainter& p) {
    paintTile(p, kBlue);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::FlatCap));
    const QRectF ring(7.5, 7.5, 17, 17);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // run from 30 to 160 and from 210 to 340 degrees, leaving two gaps of 50 degrees at the sides
    // for the arrowheads.
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF() << QPointF(4.5, 14) << QPointF(11.5, 14) << QPointF(8, 19));
    p.drawPolygon(QPolygonF() << QPointF(20.5, 18) << QPointF(27.5, 18) << QPointF(24, 13));
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(16, 16), 3.6, 3.6);
}

// Three sliders.
void paintSettings(QPainter& p) {
    paintTile(p, kTeal);
    for (int row = 0; row < 3; ++row) {
        // The rows lie at 9.5, 16 and 22.5, evenly about the middle of the box.
        const double y = 9.5 + row * 6.5;
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, y), QPointF(25, y));
        p.setPen(QPen(kTeal.darker(140), 1.2));
        p.setBrush(Qt::white);
        // The knobs stand at x 11, 19 and 17 for rows 0, 1 and 2.
        p.drawEllipse(QPointF(row == 1 ? 19 : 11 + row * 3, y), 2.8, 2.8);
    }
}

std::vector<QImage> drawImages(std::span<const IconImage> images, void (*paint)(QPainter&)) {
    std::vector<QImage> drawn;
    for (const IconImage& image : images) {
        const QImage painted = paintImage(image.size, image.size, true, [&](QPainter& p) {
            // The divisor must be floating point: size 16 gives 0.5 and 50 gives 1.5625, where
            // whole-number division would give 0 and 1.
            p.scale(image.size / 32.0, image.size / 32.0);
            paint(p);
        });
        // Painting is done in full colour with alpha, and the depth is reduced afterwards.
        drawn.push_back(platform::ui::withColourDepth(painted, image.depth));
    }
    return drawn;
}

QIcon iconOf(const std::vector<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace

std::vector<QImage> drawSyncProgramIconImages() {
    return drawImages(kSyncImages, paintSync);
}

std::vector<QImage> drawSettingsProgramIconImages() {
    return drawImages(kSettingsImages, paintSettings);
}

QIcon drawSyncProgramIcon() {
    return iconOf(drawSyncProgramIconImages());
}

QIcon drawSettingsProgramIcon() {
    return iconOf(drawSettingsProgramIconImages());
}

} // namespace saplow
