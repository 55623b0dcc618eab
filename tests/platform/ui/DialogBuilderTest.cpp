/*
 * Builds dialogs from the test module's templates and checks the Qt widgets that come out: ids,
 * class names, order, geometry, menu, radio groups, buddies and pictures. These tests run on a
 * fixture that attaches the resources first, because a dialog there is given just a template id to
 * look up. The drop-down, slider and unit tests need no attached resources and make their objects
 * directly. Small helpers turn widgets into plain numbers, so that the expectations compare ids or
 * pixel positions.
 */
#include "platform/ui/CDialog.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/DropDownList.h"
#include "tests/platform/ui/TestResources.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Holds the attachment as a member so that the test resources stay attached for the whole test
// body; gtest makes a new fixture for each test.
class DialogBuilder : public testing::Test {
protected:
    DialogBuilder()
        : m_attachment(ResourceAttachment::attach(testing_support::kTestModule, ModuleRank::Program)) {}

    // Empty if attaching failed. The first test asserts on it, so such a failure shows there as
    // itself and not as a missing dialog.
    std::optional<ResourceAttachment> m_attachment;
};

// Follows the order of childWindows. A window without an id is listed as 0 instead of being
// skipped, so positions still match the children.
std::vector<int> idsOf(const QWidget& parent) {
    std::vector<int> ids;
    for (const QWidget* window : childWindows(&parent))
        ids.push_back(controlId(window).value_or(0));
    return ids;
}

TEST_F(DialogBuilder, ControlsCarryTheirIdsAndClassesInTemplateOrder) {
    ASSERT_TRUE(m_attachment);
    CDialog dialog(testing_support::kExtendedDialog.id);
    ASSERT_TRUE(dialog.Create());
    // The combo box holds an edit that also has the id 1001, yet 1001 stands here once: the list
    // covers the dialog's direct children, not what is nested in them.
    EXPECT_EQ(idsOf(dialog), (std::vector<int>{-1, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1, 2}));
    std::vector<std::string> classes;
    for (const QWidget* window : childWindows(&dialog))
        classes.push_back(controlClassName(window));
    // Matches the id list position by position. Radio buttons and push buttons share the class
    // CButton, and the picture 1007 is a CStatic like the label.
    EXPECT_EQ(classes, (std::vector<std::string>{"CStatic", "CEdit", "CComboBox", "CButton", "CButton",
                                                 "CButton", "CButton", "CStatic", "CButton", "CButton"}));
    // The edit field of a combo box is a window of its own, with the id Windows gives it.
    QWidget* comboEdit = findControl(dialog.GetDlgItem(1002), 1001);
    ASSERT_NE(comboEdit, nullptr);
    EXPECT_EQ(controlClassName(comboEdit), "CTempWnd");
    // Two edits answer to 1001, so the lookup has to prefer the dialog's own child over the one
    // inside the combo box.
    EXPECT_EQ(dialog.GetDlgItem(1001), dialog.GetDlgItemAs<QLineEdit>(1001))
        << "the dialog's own edit comes first";
}

TEST_F(DialogBuilder, CaptionSizeAndMenuFollowTheTemplate) {
    CDialog dialog(testing_support::kExtendedDialog.id);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "Extended dialog");
    ASSERT_NE(dialog.GetMenu(), nullptr);
    EXPECT_EQ(dialog.GetMenu()->actions().size(), 2);
    EXPECT_GT(dialog.ClientTop(), 0);
    const QSize client = DialogUnits(dialogFont()).toPixels(200, 120);
    // The template's 200 by 120 units measure the client area alone. The menu bar lies above it in
    // the same widget, so its height is added to the window's.
    EXPECT_EQ(dialog.size(), QSize(client.width(), client.height() + dialog.ClientTop()));
    for (const QWidget* window : childWindows(&dialog)) {
        // Child positions count from the top of the widget, menu bar included, so a control that
        // was not shifted down by ClientTop would lie under the menu.
        EXPECT_GE(window->y(), dialog.ClientTop()) << *controlId(window);
        EXPECT_LE(window->geometry().bottom(), dialog.height()) << *controlId(window);
        EXPECT_LE(window->geometry().right(), dialog.width()) << *controlId(window);
    }
}

TEST_F(DialogBuilder, PlainStaticsCarry65535AndGivenRectanglesAreConvertedByTheFontsBaseUnits) {
    CDialog dialog(testing_support::kPlainDialog.id);
    ASSERT_TRUE(dialog.Create());
    // The static without an id of its own reads 65535 here, which is -1 cut to 16 unsigned bits;
    // the extended template above keeps the full -1.
    EXPECT_EQ(idsOf(dialog), (std::vector<int>{65535, 1001, 1, 2}));
    const DialogUnits units(dialogFont());
    // With no menu ClientTop is 0, so the converted rectangle is compared without a vertical
    // shift.
    EXPECT_EQ(dialog.GetDlgItem(1001)->geometry(), units.toPixels(DluRect{7, 20, 80, 14}));
    EXPECT_EQ(dialog.GetMenu(), nullptr);
    EXPECT_EQ(dialog.ClientTop(), 0);
}

TEST_F(DialogBuilder, RadioRunsFormGroupsAndLabelsLeadTheirField) {
    CDialog dialog(testing_support::kExtendedDialog.id);
    ASSERT_TRUE(dialog.Create());
    auto* usb = dialog.GetDlgItemAs<QRadioButton>(1003);
    auto* serial = dialog.GetDlgItemAs<QRadioButton>(1004);
    auto* keep = dialog.GetDlgItemAs<QRadioButton>(1005);
    // 1003 and 1004 form one group and 1005 begins the next. Were all three in one group, clicking
    // the third would clear the first.
    usb->click();
    keep->click();
    EXPECT_TRUE(usb->isChecked()) << "a new group leaves the first one alone";
    serial->click();
    EXPECT_FALSE(usb->isChecked());
    EXPECT_TRUE(keep->isChecked());
    // Children come in template order, so the front one is the label with the id -1, and its buddy
    // is the edit that follows it.
    auto* label = qobject_cast<QLabel*>(childWindows(&dialog).front());
    EXPECT_EQ(label->buddy(), dialog.GetDlgItem(1001));
    const QPixmap picture = dialog.GetDlgItemAs<QLabel>(1007)->pixmap();
    EXPECT_EQ(picture.size(), QSize(30, 20));
}

// A narrow drop-down list opens wide enough for its widest item, a wide one as wide as itself.
TEST(DropDownList, OpensToShowEveryItemWhole) {
    const QString widest = QStringLiteral("(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London");
    // At 60 pixels the list is narrower than its longest text, so the popup has to outgrow it; at
    // 900 the popup has to match the list instead.
    for (const int width : {60, 900}) {
        SCOPED_TRACE(width);
        DropDownList list;
        list.addItems({QStringLiteral("(GMT-12:00) Eniwetok"), widest});
        list.resize(width, list.sizeHint().height());
        list.show();
        list.showPopup();
        const QAbstractItemView& open = *list.view();
        EXPECT_GE(open.viewport()->width(), open.sizeHintForColumn(0));
        EXPECT_GE(open.window()->width(), width);
        list.hidePopup();
    }
}

// Where the slider draws its thumb, along its groove: from its left end, or its top end when upright.
int thumbAlong(const QSlider& slider) {
    // QSlider keeps initStyleOption protected; the using declaration makes it callable here, so
    // the style gets the slider's own range, value and direction.
    struct Open : QSlider {
        using QSlider::initStyleOption;
    };
    QStyleOptionSlider option;
    static_cast<const Open&>(slider).initStyleOption(&option);
    const QRect thumb =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    return slider.orientation() == Qt::Horizontal ? thumb.center().x() : thumb.center().y();
}

// As the trackbar takes them, on every slider as it shows its range: Left,
// Up, Page Up and Home towards the left (or top) end, the others towards the
// other end; Home and End all the way.
TEST(SliderKeys, MoveTheThumbOfEverySliderTheFactoryMakesAsTheTrackbarsDo) {
    // The first two share the kVertical style and differ in their rectangle, 100 by 15 against 15
    // by 100. The third has the wide rectangle without that style.
    const struct {
        const char* kind;
        ControlTemplate control;
    } kinds[] = {
        {"laid across", {ControlKind::Slider, 1, {}, {0, 0, 100, 15}, kVertical}},
        {"upright", {ControlKind::Slider, 1, {}, {0, 0, 15, 100}, kVertical}},
        {"horizontal", {ControlKind::Slider, 1, {}, {0, 0, 100, 15}}},
    };
    constexpr bool kToStart = true;
    const struct {
        const char* name;
        Qt::Key key;
        bool toStart;
        bool allTheWay;
    } keys[] = {
        {"Left", Qt::Key_Left, kToStart, false},           {"Up", Qt::Key_Up, kToStart, false},
        {"Page Up", Qt::Key_PageUp, kToStart, false},      {"Home", Qt::Key_Home, kToStart, true},
        {"Right", Qt::Key_Right, !kToStart, false},        {"Down", Qt::Key_Down, !kToStart, false},
        {"Page Down", Qt::Key_PageDown, !kToStart, false}, {"End", Qt::Key_End, !kToStart, true},
    };
    for (const auto& [kind, control] : kinds) {
        QWidget parent;
        auto* slider = qobject_cast<QSlider*>(createControl(control, &parent, QImage()));
        ASSERT_TRUE(slider) << kind;
        // The long side follows the orientation: about 200 pixels for 100 values, so a small
        // change in value still shifts the thumb's centre.
        slider->resize(slider->orientation() == Qt::Horizontal ? QSize(200, 30) : QSize(30, 200));
        slider->setRange(0, 100);
        for (const auto& [name, key, toStart, allTheWay] : keys) {
            SCOPED_TRACE(testing::Message() << kind << ", " << name);
            // Starting from the middle leaves room both ways, and resetting for each key keeps the
            // keys independent of one another.
            slider->setValue(50);
            const int before = thumbAlong(*slider);
            QTest::keyClick(slider, key);
            if (toStart) {
                EXPECT_LT(thumbAlong(*slider), before);
            } else {
                EXPECT_GT(thumbAlong(*slider), before);
            }
            if (allTheWay) {
                // Either end of the range will do, since the comparison above has already settled
                // the direction on screen and the value at the left or top end may differ between
                // sliders.
                EXPECT_TRUE(slider->value() == slider->minimum() || slider->value() == slider->maximum())
                    << slider->value();
            }
        }
    }
}

TEST(DialogUnits, ConvertAsWindowsDoesWithRounding) {
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 4 * 6 / 4 = 6 and 8 * 13 / 8 = 13.
    const DialogUnits units(6, 13);
    EXPECT_EQ(units.toPixelsX(4), 6);
    EXPECT_EQ(units.toPixelsX(7), 11); // 10.5 rounds up
    EXPECT_EQ(units.toPixelsY(8), 13);
    EXPECT_EQ(units.toPixelsY(14), 23); // 22.75
    EXPECT_EQ(units.toPixels(DluRect{4, 8, 4, 8}), QRect(6, 13, 6, 13));
    // The way back rounds as well: 7 * 4 / 6 = 4.67 gives 5.
    EXPECT_EQ(units.toUnitsX(7), 5);
}

TEST(DialogUnits, AreMeasuredFromTheFont) {
    const DialogUnits units(dialogFont());
    EXPECT_GT(units.baseWidth(), 3);
    EXPECT_GT(units.baseHeight(), units.baseWidth());
}

} // namespace
