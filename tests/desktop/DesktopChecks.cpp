/*
 * Checks windows as the display shows them and sends input to the place a control occupies. The
 * geometry checks turn a window and its controls into screen rectangles and compare them, while
 * the text check sets the size a text needs against the size its control has. Both read sizes at
 * the moment of the call without waiting, so a window should be shown and settled first. Mouse and
 * key input goes to the window and not to the control, which leaves Qt to find the receiver as it
 * does for a user.
 */
#include "tests/desktop/DesktopChecks.h"

#include "platform/ui/ControlIdentity.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"
#include "tests/platform/ui/Screenshots.h"
#include "tests/support/TypedText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace desktop_testing {
namespace {

// Screen coordinates let widgets with different parents be compared; a position relative to the
// parent would say nothing about the window's edges.
QRect onScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Notes that a request to close reached the window, before the window deals with it.
class CloseRequests final : public QObject {
public:
    // Qt drops the filter when this object is destroyed, so it can live on the stack for the
    // length of one check.
    explicit CloseRequests(QWidget& window) { window.installEventFilter(this); }
    bool arrived = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Once set, the flag stays set through later events. Returning false passes the event on,
        // so the window still reacts to the close as it would without the filter.
        arrived = arrived || event->type() == QEvent::Close;
        return false;
    }
};

QString shownText(QString text) {
    // The mark before a shortcut letter is not drawn as a character, so "Save &As" is measured as
    // "Save As".
    return text.remove(QLatin1Char('&'));
}

// The room the control's text needs, when it has one of its own.
std::optional<QSize> neededForText(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    const QStyle& style = *control.style();
    if (const auto* label = qobject_cast<const QLabel*>(&control); label && label->pixmap().isNull()) {
        // A wrapping label is measured at its present width, so too many lines show up as missing
        // height. A label that does not wrap gets practically unlimited width, so a long line
        // shows up as missing width.
        const int width = label->wordWrap() ? control.width() : 100000;
        return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shownText(label->text()))
            .size();
    }
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)) {
        const QString text = shownText(static_cast<const QAbstractButton&>(control).text());
        // With an indicator of 13 pixels, a spacing of 6 and a text of 80, the control needs 99
        // pixels. Without a text the spacing is left out too, and 13 are enough.
        return QSize(style.pixelMetric(QStyle::PM_IndicatorWidth) +
                         (text.isEmpty() ? 0
                                         : style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                                               metrics.horizontalAdvance(text)),
                     metrics.height());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return QSize(metrics.horizontalAdvance(shownText(button->text())) +
                         2 * style.pixelMetric(QStyle::PM_ButtonMargin),
                     metrics.height());
    if (const auto* group = qobject_cast<const QGroupBox*>(&control); group && !group->title().isEmpty())
        return QSize(metrics.horizontalAdvance(shownText(group->title())), metrics.height());
    return std::nullopt;
}

// The icon's own window lives inside the notification area's panel.
bool isNotificationIcon(const QWidget& widget) {
    // The class is private to Qt and cannot be named in a cast, so its name is compared.
    return qstrcmp(widget.metaObject()->className(), "QSystemTrayIconSys") == 0;
}

} // namespace

std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() != Qt::SplashScreen && !isNotificationIcon(*widget))
            shown.push_back(widget);
    return shown;
}

bool waitUntilActive(QWidget& window) {
    // A window shown by a posted command has no window of the system's until it shows.
    return waitUntil([&] { return window.isVisible(); }) &&
           QTest::qWaitForWindowExposed(&window, kPatienceMilliseconds) &&
           QTest::qWaitForWindowActive(&window, kPatienceMilliseconds);
}

bool settles(QWidget& window) {
    // A layout's request climbs one level each time the posted ones are handled, until the window resizes.
    int levels = 1;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        // Counts the levels from the child up to the window, the window included: a direct child
        // gives 2, a child of that child 3. The deepest one sets the number of rounds below.
        int level = 1;
        for (const QWidget* up = child; up && up != &window; up = up->parentWidget())
            ++level;
        levels = std::max(levels, level);
    }
    for (int level = 0; level < levels; ++level)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Both sizes are read afresh on each try, so a window that is still being resized can catch up
    // with the server.
    return waitUntil([&] { return sizeOnServer(window) == window.size(); });
}

void expectWholeWindow(QWidget& window, const QWidget& part, const QString& title) {
    std::string others;
    for (const QWidget* shown : shownWindows())
        if (shown != &window)
            others += std::string(" ") + shown->metaObject()->className() + " \"" +
                      shown->windowTitle().toStdString() + "\"";
    EXPECT_EQ(others, "") << "windows beside " << title.toStdString();
    EXPECT_TRUE(window.isVisible()) << title.toStdString();
    // A part that had become a top-level window would return itself here.
    EXPECT_EQ(part.window(), &window) << "a part of its window, not one of its own";
    EXPECT_EQ(window.windowTitle(), title);
    const QRect client = onScreen(window);
    for (const QWidget* control : platform::ui::childWindows(&part)) {
        // Asks whether the control would show along with the window, so controls hidden on
        // purpose, such as those on another page, are not held to its bounds.
        if (!control->isVisibleTo(&window))
            continue;
        EXPECT_TRUE(client.contains(onScreen(*control)))
            << "control " << platform::ui::controlId(control).value_or(0) << " at " << onScreen(*control).x()
            << "," << onScreen(*control).y() << " outside the window";
    }
}

void expectWholeDialog(QWidget& dialog, const QWidget& owner) {
    EXPECT_TRUE(dialog.isWindow()) << "a window of its own";
    std::string others;
    // The owner may be on the screen or not; it is just not counted as a stray window.
    for (const QWidget* shown : shownWindows())
        if (shown != &dialog && shown != &owner)
            others += std::string(" ") + shown->metaObject()->className() + " \"" +
                      shown->windowTitle().toStdString() + "\"";
    EXPECT_EQ(others, "") << "windows beside " << dialog.windowTitle().toStdString();
    const QRect client = onScreen(dialog);
    for (const QWidget* control : platform::ui::childWindows(&dialog)) {
        if (control->isVisibleTo(&dialog)) {
            EXPECT_TRUE(client.contains(onScreen(*control)))
                << "control " << platform::ui::controlId(control).value_or(0) << " outside the window";
        }
    }
}

void expectWholeTexts(const QWidget& part) {
    for (const QWidget* control : platform::ui::childWindows(&part)) {
        if (!control->isVisibleTo(&part))
            continue;
        const std::optional<QSize> needed = neededForText(*control);
        // Being short in one direction is enough. The failure is not fatal, so one run reports
        // every cut-off text it meets.
        if (needed && (needed->width() > control->width() || needed->height() > control->height()))
            ADD_FAILURE() << "control " << platform::ui::controlId(control).value_or(0) << " \""
                          << platform::ui::windowText(control) << "\" needs " << needed->width() << " x "
                          << needed->height() << " pixels, has " << control->width() << " x "
                          << control->height();
        // Goes down into nested controls, such as those in a group box. A hidden control was
        // skipped above together with all it contains.
        expectWholeTexts(*control);
    }
}

void clickOnScreen(QWidget& window, const QWidget& control, std::optional<QPoint> at) {
    ASSERT_TRUE(control.isVisible()) << platform::ui::controlId(&control).value_or(0);
    // For a control of 200 by 20 pixels the click lands at (6, 10); for one 8 pixels wide it lands
    // at x 4, so it stays inside narrow controls as well.
    const QPoint point = at.value_or(QPoint(std::min(control.width() / 2, 6), control.height() / 2));
    // Given to the window, the click reaches whatever lies on top at that point, so a covered
    // control does not get it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.mapFromGlobal(control.mapToGlobal(point)));
}

void dragOnScreen(QWidget& window, const QWidget& control, QPoint from, QPoint to) {
    ASSERT_TRUE(control.isVisible()) << platform::ui::controlId(&control).value_or(0);
    const auto inWindow = [&](QPoint point) { return window.mapFromGlobal(control.mapToGlobal(point)); };
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inWindow(from));
    constexpr int kSteps = 8;
    // Multiplies before dividing, so short drags are not rounded away. A drag of 80 pixels moves
    // to 10, 20 and so on, and the eighth step lands exactly on the end point.
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(window.windowHandle(), inWindow(from + (to - from) * step / kSteps), 10);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inWindow(to));
}

void typeOnScreen(QWidget& window, const QString& text) {
    testing_support::typeText(window.windowHandle(), text);
}

void expectOnlyItsButtonsEnd(QWidget& box) {
    const std::optional<TitleBarButtons> hinted = hintedTitleBarButtons(box);
    EXPECT_TRUE(hinted && !hinted->close) << "the hints offer Close";
    // Keys arrive in order: once the Tab after it has moved the focus, the
    // Escape has been dealt with.
    const QWidget* focused = QApplication::focusWidget();
    // The box needs a second control that takes the focus, because the Tab has to move it for the
    // wait below to succeed. Had Escape closed the box, the focus would have left as well, and the
    // visibility check would tell.
    pressKey("Escape");
    pressKey("Tab");
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() != focused; }));
    EXPECT_TRUE(box.isVisible()) << "ended by Escape";
    // The window manager offers Close whatever the hints say.
    const CloseRequests requests(box);
    closeFromFrame(box);
    // Without this wait the box could pass just because the request had not arrived yet.
    EXPECT_TRUE(waitUntil([&] { return requests.arrived; })) << "the frame's Close never reached the box";
    EXPECT_TRUE(box.isVisible()) << "ended by the frame's Close";
}

bool focusReaches(const QWidget& control) {
    // The control itself must hold the focus; a child of it that has the focus does not count.
    return waitUntil([&] { return QApplication::focusWidget() == &control; });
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
