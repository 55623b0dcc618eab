// The framed picture keeps every pixel of the window at the screen's pixel
// ratio: run at a scale factor of two, the window fills the picture's frame.

#include "tests/platform/ui/Screenshots.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(FramedPicture, HoldsTheWholeWindowAtTheScreensPixelRatio) {
    QWidget window;
    window.setFixedSize(120, 80);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();

    testing_support::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("window.png"));
    ASSERT_TRUE(testing_support::saveFramedPicture(window, path));
    const QImage picture(path);
    const qreal ratio = window.devicePixelRatioF();
    // The frame: a border of one on each side and below, a title of 28 above.
    EXPECT_EQ(picture.size(), (QSizeF(120 + 2, 80 + 29) * ratio).toSize());
    const QPoint lastOfWindow = (QPointF(1 + 119, 28 + 79) * ratio).toPoint();
    EXPECT_EQ(picture.pixelColor(lastOfWindow), QColor(Qt::red)) << "ratio " << ratio;
}

} // namespace
