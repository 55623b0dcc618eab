// The journey program's toolbar, tree and list images and icons.

#include "Saplow/JourneyResources.h"

#include "Saplow/Painting.h"
#include "platform/ui/ColourDepth.h"
#include "resource_ids/JourneyIds.h"

#include <QPainterPath>
#include <QPixmap>

namespace saplow {
namespace {

using namespace painting;
using platform::ui::ColourDepth;
using platform::ui::withColourDepth;

// Draws the images for the journey program's toolbar, tree, list and list header, and its program
// icon. Small painters draw one symbol each in a 16 by 16 box; two tables put them in order, and
// strip lays a table out side by side, scaled to the size asked for. The strips are then reduced
// to 256 colours, while the sort marks and the program icon become QIcons without that step.
// Tables, counts and command order must be kept in step by hand.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
// Filter, totals, export, options, find addresses, the list's four styles, download, about.
constexpr UINT kCommands110[] = {ids::ID_FILTER,
                                 ids::ID_TOTALS,
                                 ids::ID_EXPORT_JOURNEYS,
                                 platform::ui::kToolbarSeparator,
                                 ids::ID_OPTIONS,
                                 ids::ID_FIND_ADDRESSES,
                                 platform::ui::kToolbarSeparator,
                                 ids::ID_VIEW_LARGEICON,
                                 ids::ID_VIEW_SMALLICON,
                                 ids::ID_VIEW_LIST,
                                 ids::ID_VIEW_DETAILS,
                                 platform::ui::kToolbarSeparator,
                                 ids::ID_DOWNLOAD_MILEAGE,
                                 ids::ID_APP_ABOUT};
// Counts the commands above without the separators: 14 entries less 3 separators. kToolbarImages
// has this length and follows the same order, so a new button needs a command, a painter at the
// matching place and a higher count. Raising the count alone would leave a null painter at the
// end, which strip would call.
constexpr int kToolbarButtons = 11;

using Paint = void (*)(QPainter&);

// Each painter draws in a 16 by 16 box.
void paintFunnel(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF() << QPointF(1.5, 2) << QPointF(14.5, 2) << QPointF(9.5, 8) << QPointF(9.5, 14)
                              << QPointF(6.5, 12) << QPointF(6.5, 8));
}

void paintSum(QPainter& p) {
    p.setPen(QPen(kGraphite, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF() << QPointF(12.5, 2.5) << QPointF(3.5, 2.5) << QPointF(8.5, 7.5)
                               << QPointF(3.5, 12.5) << QPointF(12.5, 12.5));
}

void paintExport(QPainter& p) {
    p.setPen(QPen(kGraphite, 1));
    p.setBrush(Qt::white);
    // The half coordinates centre the one-unit outline on whole pixel columns at 16-pixel width,
    // which keeps the page's sides sharp.
    p.drawRect(QRectF(2.5, 1.5, 9, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // Overlaps the page, whose right edge is at 11.5, and points out of it to 15.5, still inside
    // the box.
    p.drawPolygon(QPolygonF() << QPointF(8, 6) << QPointF(15.5, 9) << QPointF(8, 12));
}

void paintOptions(QPainter& p) {
    p.setPen(QPen(kGraphite, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
    p.drawLine(QPointF(3, 10.5), QPointF(13, 10.5));
    p.setPen(QPen(kGraphite, 1));
    p.setBrush(kAmber);
    // The knobs come after the two bars so that they cover them.
    p.drawEllipse(QPointF(6, 4.5), 2.2, 2.2);
    p.drawEllipse(QPointF(10, 10.5), 2.2, 2.2);
}

void paintPin(QPainter& p) {
    QPainterPath pin;
    pin.moveTo(8, 15);
    // This curve and the next mirror each other about x = 8, from the tip at the bottom to the top
    // and back.
    pin.cubicTo(2, 8, 3, 1.5, 8, 1.5);
    pin.cubicTo(13, 1.5, 14, 8, 8, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 6), 2, 2);
}

// The list styles: large icons, small icons, a list and the report's rows.
void paintLargeIcons(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(1, 1, 6, 6));
    p.drawRect(QRectF(9, 1, 6, 6));
    p.drawRect(QRectF(1, 9, 6, 6));
    p.drawRect(QRectF(9, 9, 6, 6));
}

void paintSmallIcons(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (const double y : {2.0, 7.0, 12.0}) {
        p.drawRect(QRectF(1, y, 3, 3));
        p.drawRect(QRectF(9, y, 3, 3));
    }
    p.setBrush(kGraphite);
    for (const double y : {3.0, 8.0, 13.0}) {
        p.drawRect(QRectF(5, y, 3, 1));
        // Only 2 wide, against 3 in the left column, so that it ends at 15 and keeps the one-unit
        // margin.
        p.drawRect(QRectF(13, y, 2, 1));
    }
}

void paintList(QPainter& p) {
    for (const double y : {2.0, 7.0, 12.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(1, y, 3, 3));
        p.setBrush(kGraphite);
        p.drawRect(QRectF(6, y + 1, 9, 1));
    }
}

void paintDetails(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGraphite);
    p.drawRect(QRectF(1, 1, 14, 2));
    p.setBrush(kBlue);
    for (const double y : {5.0, 9.0, 13.0}) {
        p.drawRect(QRectF(1, y, 2, 2));
        // The half unit centres the 1-high line on the 2-high square to its left.
        p.drawRect(QRectF(4, y + 0.5, 5, 1));
        p.drawRect(QRectF(10, y + 0.5, 5, 1));
    }
}

void paintDownload(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(6, 1, 4, 6));
    p.drawPolygon(QPolygonF() << QPointF(2.5, 6) << QPointF(13.5, 6) << QPointF(8, 11.5));
    p.setPen(QPen(kGraphite, 1.5));
    p.drawLine(QPointF(2, 13.5), QPointF(14, 13.5));
}

void paintAbout(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(1, 0.5, 14, 14));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 3, 2, 2));
    p.drawRect(QRectF(7, 6, 2, 6));
}

// The four journey types share this shape and differ only in the body colour, so a change here
// alters all four images.
void paintCar(QPainter& p, const QColor& body) {
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1, 7, 14, 5), 1.5, 1.5);
    p.drawPolygon(QPolygonF() << QPointF(4, 7) << QPointF(5.5, 3.5) << QPointF(10.5, 3.5) << QPointF(12, 7));
    p.setBrush(kGraphite);
    p.drawEllipse(QPointF(4.5, 12.5), 1.8, 1.8);
    p.drawEllipse(QPointF(11.5, 12.5), 1.8, 1.8);
}

void paintRoute(QPainter& p) {
    p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Needed for the program icon, where the teal brush of the background is still set when
    // paintRoute is called; the open curve would otherwise be filled.
    p.setBrush(Qt::NoBrush);
    QPainterPath route;
    route.moveTo(2.5, 13.5);
    route.cubicTo(6, 4, 10, 14, 13.5, 2.5);
    p.drawPath(route);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(2.5, 13.5), 2, 2);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(13.5, 2.5), 2, 2);
}

void paintPoint(QPainter& p) {
    p.setPen(QPen(kGraphite, 1));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
}

void paintBusiness(QPainter& p) {
    paintCar(p, kBlue);
}
void paintPersonal(QPainter& p) {
    paintCar(p, kGreen);
}
void paintCommute(QPainter& p) {
    paintCar(p, kAmber);
}
void paintUncategorized(QPainter& p) {
    paintCar(p, QColor(0x90, 0x90, 0x90));
}

// In the order of the tree's and the list's image indexes.
constexpr Paint kJourneyImages[kJourneyImageCount] = {paintBusiness,      paintPersonal, paintCommute,
                                                      paintUncategorized, paintRoute,    paintPoint};
constexpr Paint kToolbarImages[kToolbarButtons] = {
    paintFunnel,     paintSum,  paintExport,  paintOptions,  paintPin,  paintLargeIcons,
    paintSmallIcons, paintList, paintDetails, paintDownload, paintAbout};

// Paints count images into one strip, each size wide and height high. The toolbar's 11 images give
// 176 by 15, the six large journey images 192 by 32. The table must hold at least count painters,
// as nothing checks the index.
QImage strip(const Paint* paints, int count, int size, int height) {
    return paintImage(count * size, height, true, [&](QPainter& p) {
        for (int i = 0; i < count; ++i) {
            // Saving and restoring per image undoes the shift and scale, and also keeps one
            // painter's pen and brush from reaching the next.
            p.save();
            // The shift comes before the scale so that it counts in strip pixels. At size 32,
            // image 2 starts at x = 64; after scaling by 2 it would start at 128.
            p.translate(i * size, 0);
            // The two directions scale apart: a toolbar image keeps its width but is pressed to
            // 15/16 of its height.
            p.scale(size / 16.0, height / 16.0);
            paints[i](p);
            p.restore();
        }
    });
}

QIcon sortMark(bool ascending) {
    const QImage painted = paintImage(16, 16, true, [ascending](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGraphite);
        // y grows downwards, so the ascending mark, with its base at 11 and its point at 5, points
        // up.
        p.drawPolygon(ascending ? QPolygonF() << QPointF(4, 11) << QPointF(12, 11) << QPointF(8, 5)
                                : QPolygonF() << QPointF(4, 5) << QPointF(12, 5) << QPointF(8, 11));
    });
    return QIcon(QPixmap::fromImage(painted));
}

} // namespace

// Uses the same width and height constants as drawJourneyToolbar, so the template and the strip
// agree on the button size. The extern matches the declaration in the header; a const at namespace
// scope would otherwise be local to its source file.
extern const platform::ui::ToolbarTemplate kToolbar110 = {
    ids::IDR_LODRUN_MAINFRAME, ids::IDR_LODRUN_MAINFRAME, kButtonWidth, kButtonHeight, kCommands110};

QImage drawJourneyToolbar() {
    return withColourDepth(strip(kToolbarImages, kToolbarButtons, kButtonWidth, kButtonHeight),
                           ColourDepth::Colours256);
}

QImage drawJourneySmallImages() {
    return withColourDepth(strip(kJourneyImages, kJourneyImageCount, 16, 16), ColourDepth::Colours256);
}

QImage drawJourneyLargeImages() {
    return withColourDepth(strip(kJourneyImages, kJourneyImageCount, 32, 32), ColourDepth::Colours256);
}

QIcon drawSortAscendingIcon() {
    return sortMark(true);
}

QIcon drawSortDescendingIcon() {
    return sortMark(false);
}

QIcon drawJourneyProgramIcon() {
    QIcon icon;
    // Each size is painted afresh instead of being enlarged from one image, so curves stay smooth
    // at 32 and 48 pixels, where the scale is 2 and 3.
    for (int size : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(paintImage(size, size, true, [size](QPainter& p) {
            p.scale(size / 16.0, size / 16.0);
            p.setPen(Qt::NoPen);
            p.setBrush(kTeal);
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
            // Works in the same 16-unit box because the scale set above still applies, and must
            // follow the background, which would cover it.
            paintRoute(p);
        })));
    return icon;
}

} // namespace saplow
