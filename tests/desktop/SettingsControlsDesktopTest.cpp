// The settings pages' controls on the real X server, as the user reads and
// moves them: a slider dragged to the right gives more, its fill grows with
// it, its keys move it the way they point and the record holds what its
// position stands for, closed drop-downs show their entries whole, the
// database lists show their columns' headers whole, and a label's or a group
// box's Alt letter reaches the first control after it that can take the focus.

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "platform/ui/ControlIdentity.h"
#include "resource_ids/SettingsIds.h"
#include "tests/KT_SETTINGS/windows/PageHarness.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/SheetOnDesktop.h"
#include "tests/desktop/WaitUntil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using namespace saplow::ids;
using desktop_testing::clickOnScreen;
using desktop_testing::clickTab;
using desktop_testing::control;

class SettingsControlsOnDesktop : public testing::Test, public PageHarness {
protected:
    // The sheet of a unit of that type in that mode, over the record as `prepare` leaves it.
    void run(LONG mode, int deviceType, const std::function<void(TorvaIISettings&)>& prepare,
             const std::function<void(CMainWindow&)>& script) {
        start(mode);
        application.GetConfig()->DeviceType = deviceType;
        record->DeviceType = deviceType;
        prepare(*record);
        CMainWindow sheet(application.Text(IDS_SHEET_CAPTION));
        desktop_testing::runOnDesktop(
            sheet, [&] { script(sheet); }, IDCANCEL);
    }
};

QStyleOptionSlider optionOf(const QSlider& slider) {
    struct Open : QSlider {
        using QSlider::initStyleOption;
    };
    QStyleOptionSlider option;
    static_cast<const Open&>(slider).initStyleOption(&option);
    return option;
}

// Where the slider draws that part of itself.
QRect partOf(const QSlider& slider, QStyle::SubControl part) {
    const QStyleOptionSlider option = optionOf(slider);
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, part, &slider);
}

// Where a slider that holds the focus draws its frame, which crosses the groove's ends.
QRect focusFrameOf(const QSlider& slider) {
    const QStyleOptionSlider option = optionOf(slider);
    return slider.style()->subElementRect(QStyle::SE_SliderFocusRect, &option, &slider);
}

QRect thumbOf(const QSlider& slider) {
    return partOf(slider, QStyle::SC_SliderHandle);
}

// The points of the groove's middle line that the slider draws in its fill's
// colour, left and right of its thumb.
struct GrooveFill {
    int leftOfThumb = 0;
    int rightOfThumb = 0;
};

GrooveFill fillOf(QSlider& slider) {
    const QImage drawn = slider.grab().toImage();
    const qreal scale = drawn.devicePixelRatio();
    const QRect groove = partOf(slider, QStyle::SC_SliderGroove);
    const QRect thumb = thumbOf(slider);
    const QColor fill = slider.palette().color(QPalette::Highlight);
    // The frame's lines and the point beside each, which the frame's antialiasing tints.
    const QRect frame = slider.hasFocus() ? focusFrameOf(slider) : QRect();
    const auto onFrame = [&](int x) {
        return !frame.isNull() && (std::abs(x - frame.left()) <= 1 || std::abs(x - frame.right()) <= 1);
    };
    GrooveFill found;
    for (int x = groove.left(); x <= groove.right(); ++x) {
        if ((x >= thumb.left() && x <= thumb.right()) || onFrame(x))
            continue;
        const QColor point = drawn.pixelColor(QPointF(QPointF(x, groove.center().y()) * scale).toPoint());
        const bool filled =
            point.hsvSaturation() > fill.hsvSaturation() / 2 && std::abs(point.hsvHue() - fill.hsvHue()) < 30;
        if (filled)
            ++(x < thumb.left() ? found.leftOfThumb : found.rightOfThumb);
    }
    return found;
}

struct SliderCase {
    const char* name;
    int deviceType;
    int page;
    int slider;
    int label;
    std::function<void(TorvaIISettings&)> prepare;
    std::function<double(const TorvaIISettings&)> stored;
    // The value a position stands for.
    std::function<double(int)> valueAt;
    bool percentLabel;
};

double percentAt(int position) {
    return 100 - position;
}

const SliderCase kSliders[] = {
    {"volume", 0, 1, IDC_VOLUME, IDC_VOLUME_PERCENT, [](TorvaIISettings& r) { r.Volume = 50; },
     [](const TorvaIISettings& r) { return double(r.Volume); }, percentAt, true},
    {"contrast", 0, 1, IDC_CONTRAST, IDC_CONTRAST_PERCENT, [](TorvaIISettings& r) { r.ContrastAdjust = 50; },
     [](const TorvaIISettings& r) { return double(r.ContrastAdjust); }, percentAt, true},
    {"backlight", 3, 1, IDC_BACKLIGHT, IDC_BACKLIGHT_PERCENT,
     [](TorvaIISettings& r) { r.BacklightBrightness = 50; },
     [](const TorvaIISettings& r) { return double(r.BacklightBrightness); }, percentAt, true},
    {"warning range", 0, 2, IDC_RANGE_DISTANCE, IDC_RANGE_DISTANCE_TEXT,
     [](TorvaIISettings& r) {
         r.Units = 1;
         r.WarningRange = 1.6f;
     },
     [](const TorvaIISettings& r) { return double(r.WarningRange); },
     [](int position) { return (350 - position) * 0.01; }, false},
    {"X band", 0, 4, IDC_X_BAND, IDC_X_BAND_PERCENT,
     [](TorvaIISettings& r) {
         r.RadarEnable = 1;
         r.Ku_Sensitivity = 50;
     },
     [](const TorvaIISettings& r) { return double(r.Ku_Sensitivity); }, percentAt, true},
    {"K band", 0, 4, IDC_K_BAND, IDC_K_BAND_PERCENT,
     [](TorvaIISettings& r) {
         r.RadarEnable = 1;
         r.K_Sensitivity = 50;
     },
     [](const TorvaIISettings& r) { return double(r.K_Sensitivity); }, percentAt, true},
    {"Ka band", 0, 4, IDC_KA_BAND, IDC_KA_BAND_PERCENT,
     [](TorvaIISettings& r) {
         r.RadarEnable = 1;
         r.Ka_Sensitivity = 50;
     },
     [](const TorvaIISettings& r) { return double(r.Ka_Sensitivity); }, percentAt, true},
    {"track interval", 0, 6, IDC_TRACK_INTERVAL, IDC_TRACK_INTERVAL_TEXT,
     [](TorvaIISettings& r) { r.TrackInterval = 15; },
     [](const TorvaIISettings& r) { return double(r.TrackInterval); },
     [](int position) { return double(quorlan::kTrackIntervals[static_cast<std::size_t>(position)]); },
     false},
    {"track scale", 0, 6, IDC_TRACK_SCALE, IDC_TRACK_SCALE_TEXT,
     [](TorvaIISettings& r) {
         r.TrackInterval = 15;
         r.TrackDisplayScale = 96;
     },
     [](const TorvaIISettings& r) { return double(r.TrackDisplayScale); },
     [](int position) { return double(quorlan::kTrackScales[static_cast<std::size_t>(position)]); }, false},
};

TEST_F(SettingsControlsOnDesktop, EverySliderDraggedToTheRightGivesMoreAndStoresWhatItsPositionStandsFor) {
    for (const SliderCase& c : kSliders) {
        SCOPED_TRACE(c.name);
        run(0, c.deviceType, c.prepare, [&](CMainWindow& sheet) {
            clickTab(sheet, c.page);
            desktop_testing::expectWholeWindow(sheet, *sheet.GetPage(c.page), "Device settings");
            auto* slider = control<QSlider>(sheet, c.page, c.slider);
            auto* label = control<QLabel>(sheet, c.page, c.label);
            ASSERT_TRUE(slider && label);
            ASSERT_TRUE(slider->isEnabled());
            const double before = c.stored(*record);
            const QString shownBefore = label->text();
            const QPoint from = thumbOf(*slider).center();
            desktop_testing::dragOnScreen(sheet, *slider, from, from + QPoint(slider->width() / 4, 0));
            EXPECT_GT(thumbOf(*slider).center().x(), from.x()) << "the thumb follows the mouse";
            // Leaving the page stores what it shows.
            clickTab(sheet, 0);
            const double after = c.stored(*record);
            EXPECT_GT(after, before);
            EXPECT_NEAR(after, c.valueAt(slider->value()), 0.001);
            EXPECT_NE(label->text(), shownBefore);
            if (c.percentLabel) {
                EXPECT_EQ(label->text(), QStringLiteral("%1 %").arg(after));
            }
        });
        if (HasFatalFailure())
            return;
    }
}

// The filled part of the groove shows what the label reads: it lies left of
// the thumb and grows as the thumb moves right, towards more.
TEST_F(SettingsControlsOnDesktop, EverySlidersFillGrowsToTheRightWithWhatItsPositionStandsFor) {
    for (const SliderCase& c : kSliders) {
        SCOPED_TRACE(c.name);
        run(0, c.deviceType, c.prepare, [&](CMainWindow& sheet) {
            clickTab(sheet, c.page);
            auto* slider = control<QSlider>(sheet, c.page, c.slider);
            ASSERT_TRUE(slider && slider->isEnabled());
            const int middle = (slider->minimum() + slider->maximum()) / 2;
            int filledBefore = -1;
            for (const int position : {slider->maximum(), middle, slider->minimum()}) {
                slider->setValue(position);
                const GrooveFill fill = fillOf(*slider);
                EXPECT_EQ(fill.rightOfThumb, 0) << "at position " << position;
                EXPECT_GT(fill.leftOfThumb, filledBefore) << "at position " << position;
                filledBefore = fill.leftOfThumb;
            }
            EXPECT_GT(filledBefore, slider->width() / 2) << "the whole groove at the right end";
        });
        if (HasFatalFailure())
            return;
    }
}

// Home and End take the Scale slider to the end that shows the least and the
// most, as Left and Right step it the way they point; the page keeps each
// scale the slider shows in the record at once.
TEST_F(SettingsControlsOnDesktop, TheScaleSliderGoesWhereItsKeysPointAndThePageStoresWhatItShows) {
    const struct {
        const char* key;
        bool rightwards;
        LONG stored;
        const char* shown;
    } presses[] = {
        {"Home", false, 16, "0.5 miles"},
        {"Right", true, 32, "1 mile"},
        {"End", true, 160, "5.0 miles"},
        {"Left", false, 144, "4.5 miles"},
    };
    const auto prepare = [](TorvaIISettings& r) {
        r.Units = 0;
        r.TrackInterval = 15;
        r.TrackDisplayScale = 96;
    };
    run(0, 0, prepare, [&](CMainWindow& sheet) {
        clickTab(sheet, 6);
        auto* slider = control<QSlider>(sheet, 6, IDC_TRACK_SCALE);
        auto* label = control<QLabel>(sheet, 6, IDC_TRACK_SCALE_TEXT);
        ASSERT_TRUE(slider && label && slider->isEnabled());
        slider->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(desktop_testing::focusReaches(*slider));
        for (const auto& [key, rightwards, stored, shown] : presses) {
            SCOPED_TRACE(key);
            const int from = thumbOf(*slider).center().x();
            desktop_testing::pressKey(key);
            EXPECT_TRUE(desktop_testing::waitUntil([&] { return record->TrackDisplayScale == stored; }))
                << "the record holds " << record->TrackDisplayScale;
            EXPECT_EQ(thumbOf(*slider).center().x() > from, rightwards);
            EXPECT_EQ(label->text().toStdString(), shown);
        }
        // Leaving the page keeps what it shows.
        clickTab(sheet, 0);
        EXPECT_EQ(record->TrackDisplayScale, 144);
    });
}

// Alt and the letter, pressed with the focus on one control, move it to the other.
void expectLetterMovesTheFocus(const char* letter, QWidget& from, QWidget& to) {
    from.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(desktop_testing::focusReaches(from));
    desktop_testing::pressKey(letter, "Alt_L");
    EXPECT_TRUE(desktop_testing::focusReaches(to))
        << "the focus went to " << platform::ui::controlId(QApplication::focusWidget()).value_or(0);
}

struct MnemonicCase {
    const char* text;
    int page;
    const char* letter;
    // Where the focus is before the key, and where the key moves it.
    int from;
    int to;
};

// A group box's controls are its neighbours, not its children: its Alt
// letter, like a label's, goes to the first one after it that takes the
// focus, past a label in between.
const MnemonicCase kMnemonics[] = {
    {"&Volume", 1, "v", IDC_DAYLIGHT_SAVING, IDC_VOLUME},
    {"&Contrast", 1, "c", IDC_DAYLIGHT_SAVING, IDC_CONTRAST},
    {"&Sound", 1, "s", IDC_DAYLIGHT_SAVING, IDC_SOUND_TYPE},
    {"&Type:", 1, "t", IDC_DAYLIGHT_SAVING, IDC_SOUND_TYPE},
    {"&Other", 1, "o", IDC_DAYLIGHT_SAVING, IDC_UNITS},
    {"&Distance", 2, "d", IDC_AUTO_RANGE, IDC_RANGE_DISTANCE},
    {"K&a-band", 4, "a", IDC_X_BAND, IDC_KA_BAND},
    {"&Scale", 6, "s", IDC_TRACK_INTERVAL, IDC_TRACK_SCALE},
};

TEST_F(SettingsControlsOnDesktop, AGroupBoxsAltLetterMovesTheFocusToItsFirstControl) {
    run(
        0, 0,
        [](TorvaIISettings& r) {
            r.RadarEnable = 1;
            r.TrackInterval = 15;
        },
        [&](CMainWindow& sheet) {
            for (const MnemonicCase& c : kMnemonics) {
                SCOPED_TRACE(c.text);
                clickTab(sheet, c.page);
                QWidget* from = control<QWidget>(sheet, c.page, c.from);
                QWidget* to = control<QWidget>(sheet, c.page, c.to);
                ASSERT_TRUE(from && to);
                ASSERT_TRUE(to->isEnabled());
                expectLetterMovesTheFocus(c.letter, *from, *to);
            }
        });
}

struct PassingCase {
    const char* text;
    int page;
    const char* letter;
    // Disabled: the control the letter names.
    int named;
    int to;
};

// A letter whose control is disabled moves on to the next control that can
// take the focus from Tab, in the page's order and round its end, as the
// dialog manager moves on; so does a disabled label's or group box's.
const PassingCase kPassing[] = {
    // Use track off: every control after it is disabled, the group boxes too.
    {"&Interval", 6, "i", IDC_TRACK_INTERVAL, IDC_USE_TRACK},
    {"&Scale", 6, "s", IDC_TRACK_SCALE, IDC_USE_TRACK},
    {"&Home country:", 0, "h", IDC_HOME_COUNTRY, IDC_CURRENT_COUNTRY},
    // Logging off: its label is disabled with the totals.
    {"&Business:", 5, "b", IDC_BUSINESS_DISTANCE, IDC_MILEAGE_LOGGING},
};

TEST_F(SettingsControlsOnDesktop, ALettersFocusPassesOverDisabledControlsToTheNextThatTakesIt) {
    run(
        0, 0,
        [](TorvaIISettings& r) {
            r.TrackInterval = 0;
            r.TravelManagerFlags = 0;
        },
        [&](CMainWindow& sheet) {
            for (const PassingCase& c : kPassing) {
                SCOPED_TRACE(c.text);
                clickTab(sheet, c.page);
                QWidget* named = control<QWidget>(sheet, c.page, c.named);
                QWidget* to = control<QWidget>(sheet, c.page, c.to);
                ASSERT_TRUE(named && to);
                ASSERT_FALSE(named->isEnabled());
                expectLetterMovesTheFocus(c.letter, *sheet.GetSheetButton(IDCANCEL), *to);
            }
        });
}

// The longest entry's text against the room the closed list gives its text.
void expectLongestEntryWhole(const QComboBox& list, const QWidget& page) {
    QString longest;
    for (int item = 0; item < list.count(); ++item)
        if (list.fontMetrics().horizontalAdvance(list.itemText(item)) >
            list.fontMetrics().horizontalAdvance(longest))
            longest = list.itemText(item);
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    const QRect text =
        list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    EXPECT_GE(text.width(), list.fontMetrics().horizontalAdvance(longest))
        << "list " << platform::ui::controlId(&list).value_or(0) << ": " << longest.toStdString();
    EXPECT_TRUE(page.rect().contains(list.geometry())) << platform::ui::controlId(&list).value_or(0);
}

TEST_F(SettingsControlsOnDesktop, EveryClosedDropDownShowsItsLongestEntryWhole) {
    run(
        0, 0, [](TorvaIISettings&) {},
        [&](CMainWindow& sheet) {
            const QSize size = sheet.size();
            for (int page = 0; page < sheet.GetPageCount(); ++page) {
                SCOPED_TRACE(testing::Message() << "tab " << page);
                clickTab(sheet, page);
                desktop_testing::expectWholeWindow(sheet, *sheet.GetPage(page), "Device settings");
                for (QComboBox* list : sheet.GetPage(page)->findChildren<QComboBox*>())
                    if (list->isVisible())
                        expectLongestEntryWhole(*list, *sheet.GetPage(page));
                desktop_testing::savePicture(sheet, QStringLiteral("settings-lists-tab-%1").arg(page));
            }
            EXPECT_EQ(sheet.size(), size);

            // The current country, opened by a click and chosen by the keys, shows what was chosen.
            clickTab(sheet, 0);
            auto* current = control<QComboBox>(sheet, 0, IDC_CURRENT_COUNTRY);
            ASSERT_TRUE(current);
            const int before = current->currentIndex();
            clickOnScreen(sheet, *current);
            QWidget* open = current->view()->window();
            ASSERT_TRUE(desktop_testing::waitUntil([&] { return open->isVisible(); }))
                << "the list never opened";
            QTest::keyClick(open->windowHandle(), Qt::Key_Down);
            QTest::keyClick(open->windowHandle(), Qt::Key_Return);
            ASSERT_TRUE(desktop_testing::waitUntil([&] { return !open->isVisible(); }));
            EXPECT_EQ(current->currentIndex(), before + 1);
            EXPECT_EQ(current->currentText().toStdString(), current->itemText(before + 1).toStdString());
            clickTab(sheet, 1);
            EXPECT_EQ(record->UserSelectedCountry, before + 1);
        });
}

TEST_F(SettingsControlsOnDesktop, TheDatabaseListsShowEveryColumnHeaderWhole) {
    run(
        2, 0, [](TorvaIISettings&) {},
        [&](CMainWindow& sheet) {
            int page = 0;
            while (page < sheet.GetPageCount() && sheet.GetPage(page)->GetTemplateId() != IDD_DATABASE)
                ++page;
            ASSERT_LT(page, sheet.GetPageCount());
            clickTab(sheet, page);
            desktop_testing::expectWholeWindow(sheet, *sheet.GetPage(page), sheet.windowTitle());
            desktop_testing::savePicture(sheet, QStringLiteral("settings-database-lists"));
            const struct {
                int id;
                int widths[3];
            } lists[] = {{IDC_COUNTRIES, {115, 95, 120}}, {IDC_LOCATION_TYPES, {150, 90, 90}}};
            for (const auto& expected : lists) {
                SCOPED_TRACE(expected.id);
                auto* list = control<QTreeWidget>(sheet, page, expected.id);
                ASSERT_TRUE(list);
                const QHeaderView& header = *list->header();
                ASSERT_EQ(header.count(), 3);
                // Room for the columns beside a scroll bar, once the rows fill the list.
                const int room = list->viewport()->width() -
                                 list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
                for (int column = 0; column < 3; ++column) {
                    const QString title = list->headerItem()->text(column);
                    EXPECT_GE(header.sectionSize(column), expected.widths[column]) << title.toStdString();
                    EXPECT_GE(header.sectionViewportPosition(column), 0) << title.toStdString();
                    EXPECT_LE(header.sectionViewportPosition(column) + expected.widths[column], room)
                        << title.toStdString();
                    EXPECT_GT(header.sectionSize(column), header.fontMetrics().horizontalAdvance(title))
                        << title.toStdString();
                }
            }
        });
}

} // namespace
