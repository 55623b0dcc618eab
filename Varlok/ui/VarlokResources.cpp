/*
 * Describes two dialogs and two button images in constant tables and gathers them in one module.
 * The images are listed as functions that paint them, so the tables hold no pixels. AttachVarlok
 * puts the module into the resource chain at the Utilities rank and gives its caller the
 * attachment, while VarlokResources hands out the same module directly, as the credentials window
 * does for its base dialog.
 */
#include "Varlok/ui/VarlokResources.h"

#include "platform/ui/ColourDepth.h"

#include <QPainter>

namespace {

using namespace platform::ui;

constexpr int kButtonImageWidth = 16;
constexpr int kButtonImageHeight = 15;

// Ids 7011 and 4000 are kLanguageList and kPrompt in CDynSelLangDlg, so a change to either must be
// made in both places.
constexpr ControlTemplate kControls4005[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {158, 7, 50, 16}},
    {ControlKind::PushButton, 2, "Cancel", {158, 27, 50, 16}},
    {ControlKind::ListBox, 7011, {}, {7, 50, 144, 43}},
    {ControlKind::Label, 4000, "Static", {7, 7, 144, 38}, kRightAligned},
};
constexpr DialogTemplate kDialog4005 = {
    4005, "replace title for IDD_DYNSELLANG", 215, 100, TemplateForm::Plain, kControls4005};

// The message sits above the fields; the fields come first in tab order.
constexpr ControlTemplate kControls146[] = {
    {ControlKind::Label, -1, "User Name:", {7, 104, 52, 8}},
    {ControlKind::Edit, 1021, {}, {62, 102, 240, 14}},
    {ControlKind::Label, -1, "Password:", {7, 124, 52, 8}},
    {ControlKind::Edit, 1010, {}, {62, 122, 240, 14}},
    {ControlKind::MultiLineEdit, 1070, {}, {7, 7, 295, 88}, kReadOnly},
    {ControlKind::DefaultPushButton, 1, "OK", {198, 147, 50, 16}},
    {ControlKind::PushButton, 2, "Cancel", {252, 147, 50, 16}},
};
constexpr DialogTemplate kDialog146 = {146, "Get User Credentials", 309,
                                       170, TemplateForm::Plain,    kControls146};

// The fill is needed because a new QImage starts with undefined pixels. The painter is ended
// before the conversion so that nothing is still drawing on the image when it is read.
QImage paintButtonImage(void (*paint)(QPainter&)) {
    QImage image(kButtonImageWidth, kButtonImageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return withColourDepth(image, ColourDepth::Colours256);
}

QImage drawOkImage() {
    return paintButtonImage([](QPainter& p) {
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x3e), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The pen reaches 1.3 beyond each point, so the stroke ends at 14.8 across and 13.3 down,
        // inside the 16 by 15 image.
        p.drawPolyline(QPolygonF() << QPointF(2.5, 8) << QPointF(6.5, 12) << QPointF(13.5, 3));
    });
}

QImage drawCancelImage() {
    return paintButtonImage([](QPainter& p) {
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3), QPointF(12.5, 12));
        p.drawLine(QPointF(12.5, 3), QPointF(3.5, 12));
    });
}

constexpr const DialogTemplate* kDialogs[] = {&kDialog4005, &kDialog146};
constexpr BitmapResource kBitmaps[] = {{4002, drawOkImage}, {4003, drawCancelImage}};

constexpr ResourceModule kVarlok("Varlok", {.dialogs = kDialogs, .bitmaps = kBitmaps});

} // namespace

const ResourceModule& VarlokResources() {
    return kVarlok;
}

std::optional<ResourceAttachment> AttachVarlok() {
    return ResourceAttachment::attach(kVarlok, ModuleRank::Utilities);
}
