// The journey program's picture: a town map with one journey drawn on it.

#include "Saplow/Painting.h"
#include "Saplow/Pictures.h"
#include "platform/ui/ColourDepth.h"

#include <QPainterPath>

namespace saplow {
namespace {

using namespace painting;

// Paints a 450 by 255 town map in layers: ground with parks and river, streets, the journey, and a
// compass in the corner. Each layer covers the ones before it, so the order of calls in
// drawJourneyPicture decides that streets cross over the river and the route lies on the streets.
// All coordinates are fixed, and the painters share one QPainter, each setting its own pen and
// brush.
constexpr int kJourneyWidth = 450;
constexpr int kJourneyHeight = 255;

void paintGround(QPainter& p) {
    p.fillRect(0, 0, kJourneyWidth, kJourneyHeight, QColor(0xef, 0xed, 0xe4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xe3, 0xbf));
    p.drawRoundedRect(QRectF(40, 150, 120, 80), 18, 18);
    p.drawRoundedRect(QRectF(300, 20, 110, 60), 14, 14);

    QPainterPath river;
    river.moveTo(0, 95);
    river.cubicTo(120, 60, 200, 150, 310, 120);
    // Leaves the joint at (310, 120) in nearly the direction in which the first curve arrives, so
    // the river shows no kink there.
    river.cubicTo(370, 104, 410, 140, kJourneyWidth, 130);
    // Without this the park's green brush would still be set and drawPath would fill the area
    // between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xa8, 0xcc, 0xe6), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
}

void paintStreets(QPainter& p) {
    const QColor casing(0xd6, 0xd2, 0xc4);
    const auto street = [&](QLineF line, double width) {
        // The same line is drawn twice, first 2 wider, which leaves a 1-pixel casing on each side
        // of the white.
        p.setPen(QPen(casing, width + 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(line);
        p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(line);
    };
    // Gives six streets, from x = 30 to 380, each leaning 25 pixels to the right on its way down.
    for (int x = 30; x < kJourneyWidth; x += 70)
        street(QLineF(x, 0, x + 25, kJourneyHeight), 4);
    for (int y = 25; y < kJourneyHeight; y += 55)
        street(QLineF(0, y, kJourneyWidth, y - 12), 4);
    // The main road, wider and yellow.
    p.setPen(QPen(casing, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QLineF(0, 200, kJourneyWidth, 150));
    p.setPen(QPen(QColor(0xf7, 0xd9, 0x7c), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QLineF(0, 200, kJourneyWidth, 150));
}

void paintJourney(QPainter& p) {
    QPainterPath route;
    route.moveTo(70, 212);
    route.lineTo(165, 201);
    route.lineTo(190, 138);
    route.lineTo(262, 126);
    route.lineTo(281, 72);
    route.lineTo(372, 60);
    p.setBrush(Qt::NoBrush);
    // The white line is 4 wider than the blue one, so a 2-pixel border sets the route off from the
    // map.
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(route);
    p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(route);

    // Start: a green dot; end: a red pin.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(70, 212), 7, 7);
    QPainterPath pin;
    pin.moveTo(372, 60);
    // The two curves mirror each other about x = 372 and meet at the route's last point, which is
    // the pin's tip; the pin is then drawn 2 pixels higher.
    pin.cubicTo(360, 44, 360, 30, 372, 26);
    pin.cubicTo(384, 30, 384, 44, 372, 60);
    p.setBrush(kRed);
    p.drawPath(pin.translated(0, -2));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(372, 36), 3.5, 3.5);
}

void paintCompass(QPainter& p) {
    const QPointF centre(36, 36);
    p.setPen(QPen(QColor(0x8a, 0x8f, 0x96), 1));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF() << QPointF(36, 20) << QPointF(41, 36) << QPointF(31, 36));
    p.setBrush(kGraphite);
    p.drawPolygon(QPolygonF() << QPointF(36, 52) << QPointF(41, 36) << QPointF(31, 36));
    p.setPen(kGraphite);
    p.setFont(pictureFont(9, true));
    p.drawText(QRectF(30, 3, 12, 12), Qt::AlignCenter, QStringLiteral("N"));
}

} // namespace

QImage drawJourneyPicture() {
    const QImage painted = painting::paintImage(kJourneyWidth, kJourneyHeight, false, [](QPainter& p) {
        paintGround(p);
        paintStreets(p);
        paintJourney(p);
        paintCompass(p);
    });
    return platform::ui::withColourDepth(painted, platform::ui::ColourDepth::TrueColour);
}

} // namespace saplow
