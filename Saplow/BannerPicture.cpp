// The banner across the top of the About boxes and the registration pages.

#include "Saplow/MakerTexts.h"
#include "Saplow/Painting.h"
#include "Saplow/Pictures.h"
#include "platform/ui/ColourDepth.h"
#include "platform/ui/StringViewText.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace saplow {
namespace {

using namespace painting;

// All positions below are in pixels of this 413 by 70 picture.
constexpr int kBannerWidth = 413;
constexpr int kBannerHeight = 70;

void paintBackground(QPainter& p) {
    QLinearGradient band(0, 0, kBannerWidth, 0);
    band.setColorAt(0.0, kNavy);
    band.setColorAt(0.65, kBlue);
    band.setColorAt(1.0, kTeal);
    p.fillRect(0, 0, kBannerWidth, kBannerHeight, band);
    // Faint road stripes running off to the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    // Each stripe leans 40 pixels to the left on its way down, so the loop runs past the right
    // edge: the one starting at 420 is outside at the top but reaches 380 at the bottom and fills
    // the lower corner.
    for (int x = 250; x < kBannerWidth + 60; x += 34)
        p.drawPolygon(QPolygonF() << QPointF(x, 0) << QPointF(x + 14, 0) << QPointF(x - 26, kBannerHeight)
                                  << QPointF(x - 40, kBannerHeight));
    // Drawn last so that it covers the feet of the stripes.
    p.fillRect(0, kBannerHeight - 3, kBannerWidth, 3, kAmber);
}

// A round badge with a road running to the horizon and a warning light.
void paintBadge(QPainter& p, QPointF centre, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    QPainterPath clip;
    // The clip is 3 pixels smaller than the white disc, which leaves a white ring around the
    // scene. The square and the road below may overshoot, since the clip cuts them round.
    clip.addEllipse(centre, radius - 3, radius - 3);
    p.save();
    p.setClipPath(clip);
    p.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), kNavy);
    QPainterPath road;
    road.moveTo(centre.x() - 2, centre.y() - 4);
    road.lineTo(centre.x() + 2, centre.y() - 4);
    road.lineTo(centre.x() + radius, centre.y() + radius);
    road.lineTo(centre.x() - radius, centre.y() + radius);
    p.fillPath(road, QColor(0x5a, 0x5e, 0x66));
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawLine(QPointF(centre.x(), centre.y() - 2), QPointF(centre.x(), centre.y() + radius));
    // Drops the clip and the dashed pen before the light is drawn.
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(centre.x(), centre.y() - radius * 0.45), radius * 0.22, radius * 0.22);
}

void paintName(QPainter& p) {
    p.setPen(Qt::white);
    p.setFont(pictureFont(26, true));
    // Starts at 78, clear of the badge, which ends at 40 + 25 = 65.
    p.drawText(QRectF(78, 8, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvantis"));
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(pictureFont(11, false));
    p.drawText(QRectF(80, 40, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
               platform::ui::textOf(kMakerWebAddress));
}

} // namespace

QImage drawBanner() {
    // Painted from back to front: the background fills the whole picture and would hide anything
    // drawn before it. Each step sets its own pen and brush, as the earlier ones leave theirs
    // behind.
    const QImage painted = painting::paintImage(kBannerWidth, kBannerHeight, false, [](QPainter& p) {
        paintBackground(p);
        paintBadge(p, QPointF(40, 34), 25);
        paintName(p);
    });
    return platform::ui::withColourDepth(painted, platform::ui::ColourDepth::TrueColour);
}

} // namespace saplow
