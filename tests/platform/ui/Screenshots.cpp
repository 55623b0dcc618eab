/*
 * Grabs a widget, paints a title bar and a border around the grab and writes the result as a PNG.
 * Saving by name builds a path in the screenshot folder and hands it to saving by path, which
 * makes the folder first and then the picture. The frame is laid out around the grab's size, so
 * the window's content is never scaled to fit.
 */
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace testing_support {
namespace {

constexpr int kTitleHeight = 28;
constexpr int kBorder = 1;

QPixmap framed(QWidget& window) {
    // Drawn in the window's own units at the screen's pixel ratio: every pixel of the window is kept.
    const QPixmap content = window.grab();
    const qreal ratio = content.devicePixelRatio();
    const QSize size = content.deviceIndependentSize().toSize();
    QPixmap picture(QSize(size.width() + 2 * kBorder, size.height() + kTitleHeight + kBorder) * ratio);
    // Set before the painter opens, so that the painter counts in window units. A window of 120 by
    // 80 at ratio 2 gives 244 by 218 pixels, painted as 122 by 109.
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(0x60, 0x66, 0x70));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient title(0, 0, 0, kTitleHeight);
    title.setColorAt(0, QColor(0x3b, 0x4a, 0x5e));
    title.setColorAt(1, QColor(0x2c, 0x38, 0x48));
    painter.fillRect(QRect(kBorder, kBorder, size.width(), kTitleHeight - kBorder), title);
    int textLeft = 10;
    if (const QIcon icon = window.windowIcon(); !icon.isNull()) {
        painter.drawPixmap(8, (kTitleHeight - 16) / 2, icon.pixmap(QSize(16, 16), ratio));
        textLeft = 30;
    }
    QFont font = QApplication::font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption's box ends 30 short of the window's width, clear of the cross, whose box starts
    // 26 short of it.
    painter.drawText(QRect(textLeft, 0, size.width() - textLeft - 30, kTitleHeight), Qt::AlignVCenter,
                     window.windowTitle());
    painter.drawText(QRect(size.width() - 26, 0, 20, kTitleHeight), Qt::AlignCenter,
                     QStringLiteral("\u2715"));
    painter.drawPixmap(kBorder, kTitleHeight, content);
    return picture;
}

} // namespace

bool saveFramedPicture(QWidget& window, const QString& path) {
    // mkpath also succeeds for a folder that is already there; when it fails, nothing is grabbed.
    return QDir().mkpath(QFileInfo(path).path()) && framed(window).save(path, "PNG");
}

std::string saveScreenshot(QWidget& window, const std::string& name) {
    const QString path = QStringLiteral(CORVANTIS_SCREENSHOT_FOLDER "/") + QString::fromStdString(name) +
                         QStringLiteral(".png");
    return saveFramedPicture(window, path) ? path.toStdString() : std::string();
}

} // namespace testing_support
