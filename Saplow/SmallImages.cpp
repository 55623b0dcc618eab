// The envelope and the toolbar buttons.

#include "Saplow/Painting.h"
#include "Saplow/Pictures.h"
#include "platform/ui/ColourDepth.h"

#include <QPainterPath>

namespace saplow {
namespace {

using namespace painting;
using platform::ui::ColourDepth;
using platform::ui::withColourDepth;

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

void paintDownload(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(6, 1, 4, 6));
    p.drawPolygon(QPolygonF() << QPointF(2.5, 6) << QPointF(13.5, 6) << QPointF(8, 11.5));
    p.setPen(QPen(kGraphite, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(1.5, 10) << QPointF(1.5, 13.5) << QPointF(14.5, 13.5)
                               << QPointF(14.5, 10));
}

void paintAbout(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(1, 0.5, 14, 14));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 3, 2, 2));
    p.drawRect(QRectF(7, 6, 2, 6));
}

} // namespace

QImage drawEnvelope() {
    const QImage painted = paintImage(48, 48, true, [](QPainter& p) {
        const QRectF body(4, 10, 40, 28);
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::white);
        p.drawRect(body);
        p.drawPolyline(QPolygonF() << body.topLeft() << QPointF(24, 27) << body.topRight());
    });
    return withColourDepth(painted, ColourDepth::Colours16);
}

QImage drawSyncToolbar() {
    const QImage painted = paintImage(2 * kButtonWidth, kButtonHeight, true, [](QPainter& p) {
        paintDownload(p);
        p.translate(kButtonWidth, 0);
        paintAbout(p);
    });
    return withColourDepth(painted, ColourDepth::Colours256);
}

} // namespace saplow
