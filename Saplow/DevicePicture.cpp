// The main window's picture: the warning unit on the dashboard, a road at
// dusk behind it.

#include "Saplow/Painting.h"
#include "Saplow/Pictures.h"
#include "platform/ui/ColourDepth.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace saplow {
namespace {

using namespace painting;

// Paints one 260 by 175 picture from back to front: sky down to the horizon, then land and road
// below it, then the device over both. The painters share one QPainter and leave their pen and
// brush behind, so each sets what it needs before it draws. drawDevicePicture runs them through
// paintImage and passes the finished image on to withColourDepth. Positions are fixed pixel
// values, most of them measured from the horizon or from the device's body and screen.
constexpr int kDeviceWidth = 260;
constexpr int kDeviceHeight = 175;
constexpr int kHorizon = 78;

void paintSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0.0, QColor(0x12, 0x2b, 0x48));
    sky.setColorAt(0.6, QColor(0x3d, 0x5a, 0x80));
    sky.setColorAt(1.0, QColor(0xf2, 0xa6, 0x5a));
    p.fillRect(0, 0, kDeviceWidth, kHorizon, sky);
    // A low sun just above the horizon.
    QRadialGradient sun(QPointF(190, kHorizon - 4), 40);
    sun.setColorAt(0.0, QColor(255, 236, 190, 230));
    sun.setColorAt(0.25, QColor(255, 200, 120, 120));
    sun.setColorAt(1.0, QColor(255, 200, 120, 0));
    // The rectangle ends at the horizon (20 + 58 = 78), so the lower part of the glow, which would
    // reach y = 114, does not fall on the land. The last gradient stop is fully transparent, so no
    // edge shows where the glow ends inside the rectangle.
    p.fillRect(120, 20, 140, kHorizon - 20, sun);
}

void paintRoad(QPainter& p) {
    QLinearGradient land(0, kHorizon, 0, kDeviceHeight);
    land.setColorAt(0.0, QColor(0x3b, 0x4a, 0x3c));
    land.setColorAt(1.0, QColor(0x1c, 0x26, 0x1f));
    p.fillRect(0, kHorizon, kDeviceWidth, kDeviceHeight - kHorizon, land);

    QPainterPath road;
    road.moveTo(122, kHorizon);
    road.lineTo(138, kHorizon);
    // The bottom corners lie 40 pixels outside the picture on each side. The road therefore widens
    // from 16 pixels at the horizon to 340 at the bottom, centred on x = 130 throughout.
    road.lineTo(kDeviceWidth + 40, kDeviceHeight);
    road.lineTo(-40, kDeviceHeight);
    road.closeSubpath();
    QLinearGradient asphalt(0, kHorizon, 0, kDeviceHeight);
    asphalt.setColorAt(0.0, QColor(0x5a, 0x5e, 0x66));
    asphalt.setColorAt(1.0, QColor(0x2e, 0x31, 0x36));
    p.fillPath(road, asphalt);

    // Lane marks, longer and wider as they come nearer.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xf0, 0xdc));
    // Squaring t crowds the marks towards the horizon. The first, t = 0.08, runs from about y =
    // 78.6 to 80.2; the sixth and last, t = 0.88, from about 153.1 to 165.5.
    for (double t = 0.08; t < 1.0; t += 0.16) {
        const double y0 = kHorizon + (kDeviceHeight - kHorizon) * t * t;
        const double y1 = kHorizon + (kDeviceHeight - kHorizon) * (t + 0.07) * (t + 0.07);
        const double w0 = 0.6 + 3.0 * t;
        const double w1 = 0.6 + 3.0 * (t + 0.07);
        QPolygonF mark;
        mark << QPointF(130 - w0, y0) << QPointF(130 + w0, y0) << QPointF(130 + w1, y1)
             << QPointF(130 - w1, y1);
        p.drawPolygon(mark);
    }
}

void paintSpeedSign(QPainter& p, QPointF centre, double radius) {
    // The ring is stroked half inside and half outside the radius: with radius 20 the pen is 4.4
    // wide and the sign reaches 22.2 from its centre.
    p.setPen(QPen(kRed, radius * 0.22));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QColor(0x1a, 0x1a, 0x1a));
    p.setFont(pictureFont(static_cast<int>(radius * 0.95), true));
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
               QStringLiteral("30"));
}

void paintCamera(QPainter& p, QRectF box) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawRoundedRect(box, 2, 2);
    p.setBrush(QColor(0x1a, 0x1a, 0x1a));
    p.drawEllipse(QPointF(box.center().x() + 2, box.center().y()), box.height() * 0.28, box.height() * 0.28);
    p.setBrush(kAmber);
    QPolygonF hood;
    // The hood starts at the box's right edge and sticks out 6 pixels beyond it, so the camera
    // needs that much free room on the right.
    hood << QPointF(box.right(), box.top() + 2) << QPointF(box.right() + 6, box.top() - 2)
         << QPointF(box.right() + 6, box.bottom() + 2) << QPointF(box.right(), box.bottom() - 2);
    p.drawPolygon(hood);
}

void paintDevice(QPainter& p) {
    const QRectF body(52, 70, 156, 96);
    // Shadow on the dashboard.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // Drawn before the casing, which then covers all of the shadow but a rim at the right and
    // bottom.
    p.drawRoundedRect(body.translated(3, 4), 14, 14);

    QLinearGradient casing(body.topLeft(), body.bottomLeft());
    casing.setColorAt(0.0, QColor(0x4a, 0x4e, 0x56));
    casing.setColorAt(1.0, kGraphite);
    p.setBrush(casing);
    p.setPen(QPen(QColor(0x6b, 0x70, 0x7a), 1));
    p.drawRoundedRect(body, 14, 14);

    // The bottom margin of 22 leaves a strip below the screen for the keys and the light, which
    // sit 11 above the body's lower edge.
    const QRectF screen = body.adjusted(10, 9, -10, -22);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0.0, QColor(0x0d, 0x2a, 0x45));
    glass.setColorAt(1.0, QColor(0x06, 0x16, 0x26));
    p.setBrush(glass);
    p.setPen(QPen(QColor(0x11, 0x11, 0x11), 1.5));
    p.drawRoundedRect(screen, 5, 5);

    paintSpeedSign(p, QPointF(screen.left() + 28, screen.center().y()), 20);
    paintCamera(p, QRectF(screen.left() + 62, screen.top() + 12, 20, 13));
    p.setPen(Qt::white);
    p.setFont(pictureFont(15, true));
    p.drawText(QRectF(screen.left() + 58, screen.top() + 28, 70, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("350 m"));
    // Distance to the camera as a bar that empties on the way.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawRoundedRect(QRectF(screen.left() + 60, screen.bottom() - 11, 64, 5), 2, 2);
    p.setBrush(kAmber);
    // 40 of the track's 64 pixels are filled, a fixed five eighths.
    p.drawRoundedRect(QRectF(screen.left() + 60, screen.bottom() - 11, 40, 5), 2, 2);

    // Two keys and the status light.
    p.setBrush(QColor(0x5c, 0x61, 0x6b));
    p.drawEllipse(QPointF(body.center().x() - 12, body.bottom() - 11), 4.5, 4.5);
    p.drawEllipse(QPointF(body.center().x() + 12, body.bottom() - 11), 4.5, 4.5);
    p.setBrush(QColor(0x5d, 0xd3, 0x6b));
    p.drawEllipse(QPointF(body.right() - 16, body.bottom() - 11), 2.5, 2.5);

    // Light catching the top edge.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Both ends stop 14 pixels short, which is the corner radius, so the line stays on the
    // straight part of the edge.
    p.drawLine(QPointF(body.left() + 14, body.top() + 1.5), QPointF(body.right() - 14, body.top() + 1.5));
}

} // namespace

QImage drawDevicePicture() {
    const QImage painted = painting::paintImage(kDeviceWidth, kDeviceHeight, false, [](QPainter& p) {
        paintSky(p);
        paintRoad(p);
        paintDevice(p);
    });
    return platform::ui::withColourDepth(painted, platform::ui::ColourDepth::TrueColour);
}

} // namespace saplow
