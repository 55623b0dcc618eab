#include "tests/desktop/DesktopChecks.h"

#include "platform/ui/ControlIdentity.h"
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>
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
        if (widget->isVisible() && widget->windowType() != Qt::SplashScreen)
            shown.push_back(widget);
    return shown;
}

bool waitUntilActive(QWidget& window) {
    // A window shown by a posted command has no window of the system's until it shows.
    return QTest::qWaitFor([&] { return window.isVisible(); }) && QTest::qWaitForWindowExposed(&window) &&
           QTest::qWaitForWindowActive(&window);
}

void expectWholeWindow(QWidget& window, const QWidget& part, const QString& title) {
    std::string others;
    for (const QWidget* shown : shownWindows())
        if (shown != &window)
            others += std::string(" ") + shown->metaObject()->className() + " \"" +
                      shown->windowTitle().toStdString() + "\"";
    EXPECT_EQ(others, "") << "windows beside " << title.toStdString();
    EXPECT_TRUE(window.isVisible()) << title.toStdString();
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

void dragOnScreen(QWidget& window, const QWidget& control, QPoint from, QPoint to) {
    ASSERT_TRUE(control.isVisible()) << platform::ui::controlId(&control).value_or(0);
    const auto inWindow = [&](QPoint point) { return window.mapFromGlobal(control.mapToGlobal(point)); };
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inWindow(from));
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(window.windowHandle(), inWindow(from + (to - from) * step / kSteps), 10);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inWindow(to));
}

void typeOnScreen(QWidget& window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

void savePicture(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVANTIS_LIVE_PICTURES");
    if (folder.isEmpty())
        return;
    // Whatever the window still has to draw is drawn first.
    QTest::qWait(50);
    EXPECT_TRUE(
        testing_support::saveFramedPicture(window, folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

} // namespace desktop_testing
