#include "tests/desktop/DesktopChecks.h"

#include "platform/ui/ControlIdentity.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace desktop_testing {
namespace {

QRect onScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

} // namespace

std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.push_back(widget);
    return shown;
}

bool waitUntilActive(QWidget& window) {
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
}

void expectWholeWindow(QWidget& window, const QWidget& part, const QString& title) {
    EXPECT_EQ(shownWindows(), std::vector<QWidget*>{&window}) << title.toStdString();
    EXPECT_EQ(part.window(), &window) << "a part of its window, not one of its own";
    EXPECT_EQ(window.windowTitle(), title);
    const QRect client = onScreen(window);
    for (const QWidget* control : platform::ui::childWindows(&part)) {
        if (!control->isVisibleTo(&window))
            continue;
        EXPECT_TRUE(client.contains(onScreen(*control)))
            << "control " << platform::ui::controlId(control).value_or(0) << " at " << onScreen(*control).x()
            << "," << onScreen(*control).y() << " outside the window";
    }
}

void clickOnScreen(QWidget& window, const QWidget& control, std::optional<QPoint> at) {
    ASSERT_TRUE(control.isVisible()) << platform::ui::controlId(&control).value_or(0);
    const QPoint point = at.value_or(QPoint(std::min(control.width() / 2, 6), control.height() / 2));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.mapFromGlobal(control.mapToGlobal(point)));
}

void typeOnScreen(QWidget& window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

void savePicture(const QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVANTIS_LIVE_PICTURES");
    if (folder.isEmpty())
        return;
    // Whatever the window still has to draw is drawn before the screen is read.
    QTest::qWait(50);
    const QRect frame = window.frameGeometry();
    const QPixmap picture =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(QDir().mkpath(folder) &&
                picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

} // namespace desktop_testing
