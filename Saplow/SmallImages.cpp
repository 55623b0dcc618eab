// The envelope.

#include "Saplow/Painting.h"
#include "Saplow/Pictures.h"
#include "platform/ui/ColourDepth.h"

namespace saplow {

using namespace painting;
using platform::ui::ColourDepth;
using platform::ui::withColourDepth;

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

} // namespace saplow
