// The journey program's dialogs on the real X server, opened by the main
// window's commands: each one window of its own above the frame with its
// texts whole, and keys and clicks doing what its controls show: Enter the
// default button, Escape Cancel, and what is typed reaching the result.

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/CMainFrame.h"
#include "platform/ui/ControlIdentity.h"
#include "resource_ids/JourneyIds.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/FocusChecks.h"
#include "tests/desktop/JourneyProgramOnDesktop.h"
#include "tests/desktop/PickerInput.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"
#include "tests/support/LondonTime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

namespace {

using namespace journey_testing;
using namespace saplow::ids;
using desktop_testing::clickOnScreen;
using desktop_testing::pressKey;
using desktop_testing::typeOnScreen;

// Drives the main window's modal dialogs through real key and mouse input and checks what closing
// each one leaves in the settings, the database or an exported file. A test starts the program
// with two journeys, then hands a script to inDialogOf, which registers it before it runs the
// command, because the script has to work the dialog while the command is still running. The
// scripts find controls by their resource id, and their checks of stored values come after
// inDialogOf has returned. Many tests open the same dialog twice, first to leave it with Escape
// and then with Enter, so the second round also starts from the state the first one left.
class JourneyDialogsOnDesktop : public JourneyProgramOnDesktop {
protected:
    // A connected unit with a business and an uncategorized journey, its program started.
    CMainFrame* startWithTwoJourneys() {
        // Two points make one journey, a start and an end, so the four points are two journeys.
        // Other tests count on this: the export expects three lines with the titles, and deleting
        // one journey expects two point rows fewer.
        return startWithPoints({{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                                {"2024-05-01 08:20:00", 51.1, 0.0, 0, 1},
                                {"2024-05-03 10:00:00", 51.2, 0.1, 1, 0},
                                {"2024-05-03 10:40:00", 51.3, 0.2, 0, 0}});
    }

    // Runs the command; once its dialog is up the script works it, and the
    // dialog must have closed by then.
    void inDialogOf(CMainFrame& frame, UINT command, const std::function<void(QWidget&)>& script) {
        // Tells a dialog that was worked from a command that opened none. In the second case the
        // script never runs, none of its checks can fail, and only the check of this flag after
        // the command reports it.
        bool shown = false;
        // Registered before the command runs, since the flag is checked as soon as OnCommand
        // returns. The lambda holds references to this function's locals and parameters, so it has
        // to run before this function ends.
        whenModalShows([&](QWidget* modal) {
            shown = true;
            SCOPED_TRACE(testing::Message() << "dialog of " << command);
            ASSERT_TRUE(desktop_testing::waitUntilActive(*modal));
            desktop_testing::expectWholeDialog(*modal, frame);
            desktop_testing::expectWholeTexts(*modal);
            EXPECT_FALSE(modal->windowTitle().isEmpty());
            desktop_testing::savePicture(*modal, QStringLiteral("journeys-dialog-%1").arg(command));
            // An ASSERT that fails in the script returns from the script alone, so the steps below
            // still run and close a dialog the script left open.
            script(*modal);
            // Waits instead of looking once, because a key or click that the script sent last may
            // still be on its way when the script returns.
            if (!desktop_testing::waitUntil([modal] { return !modal->isVisible(); })) {
                // A failure that doesn't return, so that the dialog is closed below. If it stayed
                // open, its modal loop would keep the command from returning and the test would
                // hang instead of failing.
                ADD_FAILURE() << "the dialog stayed open";
                // A Yes/No box refuses a close.
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        frame.OnCommand(command);
        EXPECT_TRUE(shown) << command;
    }

    // The Filter dialog in the locale, as a program started in it shows it,
    // with both bounds off and loaded as the day, 08:00.
    void inFilterInLocale(CMainFrame& frame, const char* locale, const std::function<void(QWidget&)>& script,
                          QDate day = QDate(2026, 12, 17)) {
        SCOPED_TRACE(locale);
        // Holds the locale until this function returns, so the dialog is built, worked and closed
        // within it, and the next case of a loop starts from the former locale.
        const desktop_testing::ProcessLocale running(locale);
        ASSERT_TRUE(running.installed()) << "scripts/setup makes the locale";
        JourneySettings& settings = m_app->Settings();
        // Both boxes have to start unticked, because the scripts tick them with one click. After a
        // round that ended with OK the flag is 1, and the same click would untick the box and
        // disable its pickers.
        settings.F = 0;
        settings.T = 0;
        settings.TF = boundAt(day);
        settings.TT = settings.TF;
        inDialogOf(frame, ID_FILTER, script);
    }
    // The bound stored for the day at the time of day, 08:00 as loaded,
    // which the time picker keeps within the last second.
    static DWORD boundAt(QDate day, QTime time = QTime(8, 0)) {
        // Clamped before the cast, because a DWORD holds at most 4294967295 seconds, which is
        // 06:28:15 UTC on 7 February 2106. For 08:00 UTC on that day the result is that last
        // second, where the cast alone would wrap round to a time in 1970.
        return static_cast<DWORD>(std::min<qint64>(QDateTime(day, time).toSecsSinceEpoch(),
                                                   std::numeric_limits<std::uint32_t>::max()));
    }

    // The key goes to the dialog's window, and Qt passes it on to the control with the focus. A
    // top-level widget has a window handle only once its native window exists, so the dialog must
    // have been shown. Callers read the effect straight after the call, without a wait.
    static void press(QWidget& dialog, Qt::Key key) { QTest::keyClick(dialog.windowHandle(), key); }
    // Searches the whole tree below the dialog for children of type Widget. A base class will do:
    // QDateTimeEdit finds date and time pickers alike, and QWidget finds either when only its
    // enabled state matters. The id must belong to a control of that type, since the result is a
    // reference; if several carry it, the last one found is returned.
    template <class Widget> static Widget& control(QWidget& dialog, int id) {
        Widget* found = nullptr;
        for (Widget* widget : dialog.findChildren<Widget*>())
            if (platform::ui::controlId(widget) == id)
                found = widget;
        EXPECT_TRUE(found) << id;
        return *found;
    }
    // Clicked where the user sees it, emptied and typed into.
    static void typeInto(QWidget& dialog, int id, const QString& text) {
        auto& edit = control<QLineEdit>(dialog, id);
        clickOnScreen(dialog, edit, QPoint(edit.width() / 2, edit.height() / 2));
        // Checked before typing, because the characters go to whatever holds the focus, and a
        // click that missed would fill another control.
        EXPECT_EQ(QApplication::focusWidget(), &edit) << id;
        // The field may open with text in it. With all of it selected, the first character typed
        // replaces it.
        edit.selectAll();
        typeOnScreen(dialog, text);
        // Compares the whole text, so a character that the field refused or cut off shows up here
        // and not later as a puzzling stored value.
        EXPECT_EQ(edit.text(), text) << id;
    }
    static int focusedId() {
        // Serves the failure messages: 0 stands both for no focus at all and for a focused widget
        // without an id.
        const QWidget* focused = QApplication::focusWidget();
        return focused ? platform::ui::controlId(focused).value_or(0) : 0;
    }
    DWORD firstJourney() {
        CLodrunDoc& document = *m_app->GetDocument();
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one. With no journeys the key is 0.
        EXPECT_FALSE(document.m_journeys.empty());
        return document.m_journeys.empty() ? 0 : JourneyKeyOf(document.m_journeys.front().startPointId);
    }
};

TEST_F(JourneyDialogsOnDesktop, FilterEscapeKeepsTheFilterAndEnterStoresTheClickedTypes) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_BUSINESS));
        press(dialog, Qt::Key_Escape);
    });
    // The click changed only the box in the dialog. The setting still has its old value, so the
    // next dialog opens with the box ticked again and one click unticks it.
    EXPECT_EQ(settings.B, 1u);
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        auto& business = control<QCheckBox>(dialog, IDC_FILTER_BUSINESS);
        clickOnScreen(dialog, business);
        EXPECT_FALSE(business.isChecked());
        // Ticking the lower bound enables its pickers at once.
        auto& from = control<QCheckBox>(dialog, IDC_FILTER_FROM);
        // With the bound off its pickers are disabled, so the tests that tab into a picker have to
        // tick its box first; Tab passes over disabled controls.
        EXPECT_FALSE(control<QWidget>(dialog, IDC_FROM_DATE).isEnabled());
        clickOnScreen(dialog, from);
        EXPECT_TRUE(control<QWidget>(dialog, IDC_FROM_DATE).isEnabled());
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(settings.B, 0u);
    EXPECT_EQ(settings.F, 1u);
}

// The dialog opens with the focus on its first control, the box of "Date
// from", and shows it there as it does once Tab has brought it back.
TEST_F(JourneyDialogsOnDesktop, FilterShowsTheFocusOnItsFirstControlAsItOpens) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        auto& from = control<QCheckBox>(dialog, IDC_FILTER_FROM);
        // The check that follows needs the control to hold the focus already, as it tabs away and
        // back to compare the two pictures.
        ASSERT_TRUE(desktop_testing::focusReaches(from)) << "the focus is on " << focusedId();
        desktop_testing::expectFocusShownAsKeysShowIt(from);
        press(dialog, Qt::Key_Escape);
    });
}

// Each picker of the lower bound is one Tab stop between the dialog's other
// controls; inside it the arrows move between its fields and change them, and
// what is typed field by field is the bound that OK stores, Escape none.
TEST_F(JourneyDialogsOnDesktop, FilterPickersAreOneTabStopEachAndStoreTheBoundTypedIntoTheirFields) {
    // Held for the whole test. The typed fields and the table of arrow moves below both count on
    // the order day, month, year.
    const desktop_testing::DayMonthYearPickers dates;
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    // On the minute: the seconds typed into none of the fields are 0.
    const std::time_t before = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    settings.TF = before;
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(control<QDateEdit>(dialog, IDC_FROM_DATE)));
        desktop_testing::typeFields(dialog, {"15", "08", "2023"});
        press(dialog, Qt::Key_Escape);
    });
    // The typed 15 August 2023 was in the picker when Escape closed the dialog, so an unchanged
    // bound shows that the pickers write nothing before OK.
    EXPECT_EQ(settings.TF, before);

    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        auto& date = control<QDateEdit>(dialog, IDC_FROM_DATE);
        auto& time = control<QTimeEdit>(dialog, IDC_FROM_TIME);
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
        constexpr bool kBack = true;
        // The walk starts on the box just clicked. A QDateTimeEdit by default lets Tab step
        // through its own fields, which would make three stops of the date; here one Tab has to
        // leave it. The last step goes forward into the date once more, because the arrow moves
        // below start there.
        const std::pair<bool, QWidget*> stops[] = {
            {!kBack, &date}, {!kBack, &time}, {!kBack, &control<QCheckBox>(dialog, IDC_FILTER_TO)},
            {kBack, &time},  {kBack, &date},  {kBack, &control<QCheckBox>(dialog, IDC_FILTER_FROM)},
            {!kBack, &date},
        };
        for (const auto& [back, stop] : stops) {
            pressKey("Tab", back ? "Shift_L" : nullptr);
            ASSERT_TRUE(desktop_testing::focusReaches(*stop))
                << (back ? "Shift+Tab" : "Tab") << " to " << platform::ui::controlId(stop).value_or(0)
                << " went to " << focusedId();
        }
        // Past either end the arrows stay in the picker.
        const std::pair<Qt::Key, QDateTimeEdit::Section> moves[] = {
            {Qt::Key_Left, QDateTimeEdit::DaySection},   {Qt::Key_Right, QDateTimeEdit::MonthSection},
            {Qt::Key_Right, QDateTimeEdit::YearSection}, {Qt::Key_Right, QDateTimeEdit::YearSection},
            {Qt::Key_Left, QDateTimeEdit::MonthSection}, {Qt::Key_Left, QDateTimeEdit::DaySection},
        };
        // Tab entered the picker at its first field, the day. The first Left therefore has nowhere
        // to go and must stay on the day, and the second Right on the year likewise. The table
        // ends on the day again, where the typing that follows begins.
        for (const auto& [key, section] : moves) {
            press(dialog, key);
            EXPECT_EQ(date.currentSection(), section) << "after key " << key;
            EXPECT_EQ(QApplication::focusWidget(), &date);
        }
        desktop_testing::typeFields(dialog, {"15", "08", "2023"});
        // After typing, the year is the current field. Left moves to the month and Up raises it
        // from 8 to 9, so 15 August becomes 15 September 2023, which is the date expected in the
        // dialog and in the stored bound.
        press(dialog, Qt::Key_Left);
        press(dialog, Qt::Key_Up);
        EXPECT_EQ(date.date(), QDate(2023, 9, 15));
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(time));
        desktop_testing::typeFields(dialog, {"09", "30"});
        EXPECT_EQ(time.time(), QTime(9, 30));
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(settings.F, 1u);
    EXPECT_EQ(settings.TF, QDateTime(QDate(2023, 9, 15), QTime(9, 30)).toSecsSinceEpoch());
}

// Where the locale's short time format has no seconds, the time pickers
// still show the seconds they hold, and each field typed is the bound stored.
TEST_F(JourneyDialogsOnDesktop, FilterTimesShowTheSecondsOfTheBoundTheyStore) {
    const desktop_testing::PickerLocale german(QLocale(QLocale::German, QLocale::Germany));
    // The test means something only while the short format lacks seconds. If the locale data had
    // them, the pickers would show seconds with no effort of their own, so the test stops here.
    ASSERT_FALSE(QLocale().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s')));
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    const QDate day(2026, 12, 17);
    settings.TT = QDateTime(day, QTime(10, 15, 43)).toSecsSinceEpoch();
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        auto& time = control<QTimeEdit>(dialog, IDC_TO_TIME);
        // Read before the box is ticked: the seconds of the loaded bound have to show in the
        // disabled picker too.
        EXPECT_EQ(time.text().toStdString(), "10:15:43");
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_TO));
        // The first Tab goes from the box to the date, the second from the date to the time, since
        // each picker is a single stop.
        pressKey("Tab");
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(time));
        // All three fields differ from the 10:15:43 shown, so a field that didn't take its digits
        // would show up in the text and in the bound.
        desktop_testing::typeFields(dialog, {"21", "00", "05"});
        EXPECT_EQ(time.text().toStdString(), "21:00:05");
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(settings.T, 1u);
    EXPECT_EQ(settings.TT, QDateTime(day, QTime(21, 0, 5)).toSecsSinceEpoch());
}

// The locales the pickers are tried in, as a program started in each.
constexpr const char* kPickerLocales[] = {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"};

// In each locale the date pickers show every field in digits in the locale's
// order, the year with its four digits also where the locale's own short
// date has two, and the date typed is the bound stored.
TEST_F(JourneyDialogsOnDesktop, FilterDatesShowAndStoreTheFourDigitYearInEachLocale) {
    // Each row loads 17 December 2026 and types 15 August 2026: day first in the first and third
    // locale, month first in the second. Neither 17 nor 15 can be a month, so a picker with day
    // and month swapped can't pass by chance.
    const struct {
        const char* locale;
        const char* shown;
        std::initializer_list<const char*> typed;
    } cases[] = {
        {kPickerLocales[0], "17 12 2026", {"15", "08", "2026"}},
        {kPickerLocales[1], "12/17/2026", {"08", "15", "2026"}},
        {kPickerLocales[2], "17.12.2026", {"15", "08", "2026"}},
    };
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    for (const auto& [locale, shown, typed] : cases) {
        inFilterInLocale(*frame, locale, [&](QWidget& dialog) {
            auto& date = control<QDateEdit>(dialog, IDC_FROM_DATE);
            EXPECT_EQ(date.text().toStdString(), shown);
            clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
            pressKey("Tab");
            ASSERT_TRUE(desktop_testing::focusReaches(date));
            desktop_testing::typeFields(dialog, typed);
            EXPECT_EQ(date.date(), QDate(2026, 8, 15));
            press(dialog, Qt::Key_Return);
        });
        // Only the date was typed. The time is still the 08:00 that inFilterInLocale loaded, and
        // OK has to join the two into one bound.
        EXPECT_EQ(settings.TF, QDateTime(QDate(2026, 8, 15), QTime(8, 0)).toSecsSinceEpoch()) << locale;
    }
}

// A date typed field by field in the order the locale writes it is the bound
// stored, in both bounds, also once the field is left: each field typed
// stands while the others follow, whatever month the picker showed between.
TEST_F(JourneyDialogsOnDesktop, FilterDatesTypedFieldByFieldInTheLocalesOrderAreTheBoundsStored) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    for (const desktop_testing::DateTypedByField& row : desktop_testing::datesTypedByField()) {
        SCOPED_TRACE(row);
        // Kept outside the script because the stored bounds are compared after the dialog has
        // gone. It is read from the picker instead of taken as 08:00, since the load may have been
        // clamped. Both bounds are loaded with the same second, so the value read in the last
        // round serves for both.
        QTime shownTime;
        inFilterInLocale(
            *frame, row.locale,
            [&](QWidget& dialog) {
                for (const auto& [box, picker, time] :
                     {std::tuple{IDC_FILTER_FROM, IDC_FROM_DATE, IDC_FROM_TIME},
                      std::tuple{IDC_FILTER_TO, IDC_TO_DATE, IDC_TO_TIME}}) {
                    auto& date = control<QDateEdit>(dialog, picker);
                    shownTime = control<QTimeEdit>(dialog, time).time();
                    clickOnScreen(dialog, control<QCheckBox>(dialog, box));
                    // A row without a click position gets into the picker by Tab. For the other
                    // rows typeDate is called with the focus still on the box, and the row itself
                    // says where to click.
                    if (!row.clickAt) {
                        pressKey("Tab");
                        ASSERT_TRUE(desktop_testing::focusReaches(date));
                    }
                    desktop_testing::typeDate(dialog, date, row);
                    EXPECT_EQ(date.date(), row.typed) << "as typed into " << picker;
                    // Leaving the field is a step of its own to check, as an editor may correct or
                    // reinterpret its text when it loses the focus. The date therefore has to be
                    // the same before and after this Tab.
                    pressKey("Tab");
                    ASSERT_TRUE(desktop_testing::focusReaches(control<QTimeEdit>(dialog, time)));
                    EXPECT_EQ(date.date(), row.typed) << "once " << picker << " was left";
                }
                press(dialog, Qt::Key_Return);
            },
            row.shown);
        EXPECT_EQ(settings.F, 1u);
        EXPECT_EQ(settings.TF, boundAt(row.typed, shownTime));
        EXPECT_EQ(settings.TT, boundAt(row.typed, shownTime));
    }
}

// In the 12-hour clock the hour typed is the hour stored, from 13 on as in
// the 24-hour one, and A or P alone choose AM or PM, which stay once the
// field is left.
TEST_F(JourneyDialogsOnDesktop, FilterTwelveHourTimesTakeTheHourTypedAndAOrPAlone) {
    // The hour is read together with the half of the day shown. 18 typed over 8 AM gives 6 PM, 07
    // typed over 8 PM stays in the evening as 19:00, and 12 typed in the morning is 12 AM, stored
    // as 00:00. The rows that end in a letter turn the half over: P makes 20:00 of 08:00, and A
    // makes 08:00 of 20:00.
    const struct {
        QTime shown;
        std::initializer_list<const char*> fields;
        const char* shownTyped;
        QTime typed;
    } cases[] = {
        {QTime(8, 0), {"18"}, "6:00:00 PM", QTime(18, 0)},
        {QTime(20, 0), {"07"}, "7:00:00 PM", QTime(19, 0)},
        {QTime(8, 0), {"12"}, "12:00:00 AM", QTime(0, 0)},
        {QTime(8, 0), {"", "", "", "P"}, "8:00:00 PM", QTime(20, 0)},
        {QTime(20, 0), {"", "", "", "A"}, "8:00:00 AM", QTime(8, 0)},
        {QTime(20, 0), {"11", "30", "45", "A"}, "11:30:45 AM", QTime(11, 30, 45)},
        {QTime(8, 0), {"", "", "", "PM"}, "8:00:00 PM", QTime(20, 0)},
    };
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    const QDate day(2026, 12, 17);
    for (const auto& [shown, fields, shownTyped, typed] : cases) {
        SCOPED_TRACE(testing::Message() << *fields.begin() << " ... " << *(fields.end() - 1) << " into "
                                        << shown.toString(Qt::ISODate).toStdString());
        inFilterInLocale(*frame, "en_US.UTF-8", [&](QWidget& dialog) {
            auto& time = control<QTimeEdit>(dialog, IDC_FROM_TIME);
            // Sets the starting time in the picker itself, because inFilterInLocale loads every
            // case with 08:00 and half of the rows need another hour or half of the day.
            time.setTime(shown);
            clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
            pressKey("Tab");
            pressKey("Tab");
            ASSERT_TRUE(desktop_testing::focusReaches(time));
            desktop_testing::typeFields(dialog, fields);
            EXPECT_EQ(time.text().toStdString(), shownTyped);
            pressKey("Tab");
            // One Tab has to lead from the last field to the box of the upper bound. The text is
            // then compared again, since a lone A or P could be dropped or reinterpreted when the
            // picker loses the focus.
            ASSERT_TRUE(desktop_testing::focusReaches(control<QCheckBox>(dialog, IDC_FILTER_TO)));
            EXPECT_EQ(time.text().toStdString(), shownTyped) << "once the field was left";
            press(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(settings.TF, QDateTime(day, typed).toSecsSinceEpoch());
    }
}

// The bounds are kept as DWORDs of seconds: neither the arrows nor digits
// typed take a picker past the first or the last second they reach, here in
// London, an hour ahead of UTC in 1970.
TEST_F(JourneyDialogsOnDesktop, FilterPickersHoldTheSecondsTheirStoredBoundsReach) {
    const device_testing::LondonTime london;
    const desktop_testing::DayMonthYearPickers dates;
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    constexpr std::time_t kFirst = 0;
    constexpr std::time_t kLast = std::numeric_limits<std::uint32_t>::max();
    // Second 0 is 01:00 on 1 January 1970 in London, which kept UTC+1 all through that winter. The
    // last second, 4294967295, falls on 7 February 2106 at 06:28:15, when London is on UTC. These
    // are the texts in the table below.
    settings.TF = kFirst;
    settings.TT = kLast;
    // For each picker: the key that steps out of the range, the text it has to keep, and a field
    // with digits that would lie outside. Hour 00 on the first day would be an hour before second
    // 0, and hour 09 on the last day more than two hours after the last second.
    const struct {
        int picker;
        Qt::Key outward;
        const char* shown;
        int typedField;
        const char* typed;
    } ends[] = {
        {IDC_FROM_DATE, Qt::Key_Down, "01/01/1970", 2, "1920"},
        {IDC_FROM_TIME, Qt::Key_Down, "01:00:00", 0, "00"},
        {IDC_TO_DATE, Qt::Key_Up, "07/02/2106", 2, "2107"},
        {IDC_TO_TIME, Qt::Key_Up, "06:28:15", 0, "09"},
    };
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_TO));
        for (const auto& [id, outward, shown, typedField, typed] : ends) {
            SCOPED_TRACE(shown);
            auto& picker = control<QDateTimeEdit>(dialog, id);
            picker.setFocus();
            ASSERT_TRUE(desktop_testing::focusReaches(picker));
            EXPECT_EQ(picker.text().toStdString(), shown);
            // Each field is stepped outward by itself, because a step in any of them would leave
            // the range: from 01/01/1970 the day, the month and the year would all go back to
            // 1969.
            for (int field = 0; field < picker.sectionCount(); ++field) {
                picker.setCurrentSectionIndex(field);
                press(dialog, outward);
                EXPECT_EQ(picker.text().toStdString(), shown) << "in field " << field;
            }
            picker.setCurrentSectionIndex(typedField);
            // Selects the field so that the digits replace its text instead of being inserted
            // beside it.
            picker.setSelectedSection(picker.currentSection());
            typeOnScreen(dialog, QString::fromLatin1(typed));
        }
        press(dialog, Qt::Key_Return);
    });
    EXPECT_GE(settings.TF, kFirst);
    EXPECT_LE(settings.TT, kLast);
}

// A click on a field of a picker selects it, so that the digits typed then
// replace it, in each locale and in each field.
TEST_F(JourneyDialogsOnDesktop, FilterPickerFieldClickedTakesTheDigitsTypedOverIt) {
    // The position counts characters in the text as the previous click of the row left it, so the
    // clicks of a row depend on their order.
    struct Click {
        int at;
        const char* typed;
        const char* shown;
    };
    // The positions follow from the texts. In 08:00:00 the minutes are clicked at 4 and the
    // seconds at 7, but the twelve-hour 8:00:00 AM has a one-digit hour, so there they are at 3
    // and 6. Each date stays valid between the clicks: 25 December, then 25 October, then the same
    // day in 2024.
    const struct {
        const char* locale;
        std::vector<Click> date;
        std::vector<Click> time;
    } cases[] = {
        {kPickerLocales[0],
         {{1, "25", "25 12 2026"}, {4, "10", "25 10 2026"}, {7, "2024", "25 10 2024"}},
         {{1, "03", "03:00:00"}, {4, "45", "03:45:00"}, {7, "12", "03:45:12"}}},
        {kPickerLocales[1],
         {{1, "10", "10/17/2026"}, {4, "25", "10/25/2026"}, {7, "2024", "10/25/2024"}},
         {{1, "3", "3:00:00 AM"}, {3, "45", "3:45:00 AM"}, {6, "12", "3:45:12 AM"}}},
        {kPickerLocales[2],
         {{1, "25", "25.12.2026"}, {4, "10", "25.10.2026"}, {7, "2024", "25.10.2024"}},
         {{1, "03", "03:00:00"}, {4, "45", "03:45:00"}, {7, "12", "03:45:12"}}},
    };
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    for (const auto& [locale, dateClicks, timeClicks] : cases) {
        inFilterInLocale(*frame, locale, [&](QWidget& dialog) {
            clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
            // Pointers, because an initializer list would copy both vectors of clicks.
            for (const auto& [id, clicks] :
                 {std::pair{IDC_FROM_DATE, &dateClicks}, std::pair{IDC_FROM_TIME, &timeClicks}})
                for (const auto& [at, typed, shown] : *clicks) {
                    auto& picker = control<QDateTimeEdit>(dialog, id);
                    desktop_testing::clickIntoText(dialog, picker, at);
                    typeOnScreen(dialog, QString::fromLatin1(typed));
                    EXPECT_EQ(picker.text().toStdString(), shown) << typed << " after a click at " << at;
                }
            press(dialog, Qt::Key_Return);
        });
        // The rows type their fields in different orders but all end at 25 October 2024, 03:45:12,
        // so one expected value serves every locale.
        EXPECT_EQ(settings.TF, QDateTime(QDate(2024, 10, 25), QTime(3, 45, 12)).toSecsSinceEpoch()) << locale;
    }
}

// A day typed that the month lacks is the month's last day; a day it has
// stays as typed, also one digit alone.
TEST_F(JourneyDialogsOnDesktop, FilterDateTakesADayTheMonthLacksAsItsLastDay) {
    const desktop_testing::DayMonthYearPickers dates;
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    // February 2026 has 28 days, so 29 and 31 both become 28, while the leap year 2024 gives 29. A
    // lone 3 has to stand as the 3rd, although it could also be the start of 30 or 31.
    const struct {
        QDate shown;
        const char* typed;
        QDate stored;
    } cases[] = {
        {QDate(2026, 2, 10), "31", QDate(2026, 2, 28)}, {QDate(2026, 2, 10), "29", QDate(2026, 2, 28)},
        {QDate(2024, 2, 10), "31", QDate(2024, 2, 29)}, {QDate(2026, 4, 10), "31", QDate(2026, 4, 30)},
        {QDate(2026, 2, 10), "3", QDate(2026, 2, 3)},   {QDate(2026, 2, 10), "27", QDate(2026, 2, 27)},
    };
    for (const auto& [shown, typed, stored] : cases) {
        SCOPED_TRACE(testing::Message() << typed << " into " << shown.toString(Qt::ISODate).toStdString());
        // Return in the previous round stored the bound as on. Without this reset the click below
        // would untick the box and the picker would be disabled.
        settings.F = 0;
        settings.TF = QDateTime(shown, QTime(8, 0)).toSecsSinceEpoch();
        inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
            auto& date = control<QDateEdit>(dialog, IDC_FROM_DATE);
            clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
            pressKey("Tab");
            ASSERT_TRUE(desktop_testing::focusReaches(date));
            desktop_testing::typeFields(dialog, {typed});
            EXPECT_EQ(date.date(), stored);
            // The picker must stay on the day once it has been typed and not move on to the month.
            EXPECT_EQ(date.currentSection(), QDateTimeEdit::DaySection);
            press(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(settings.TF, QDateTime(stored, QTime(8, 0)).toSecsSinceEpoch());
    }
}

// Alt+Down and F4 open a date picker's calendar, where the arrows move the
// day: Escape closes it with the date it opened with, Enter takes the day,
// and neither reaches the dialog's buttons.
TEST_F(JourneyDialogsOnDesktop, FilterDateCalendarOpensFromTheKeyboardAndEnterTakesTheDay) {
    const desktop_testing::DayMonthYearPickers dates;
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    const QDate opened(2026, 2, 10);
    settings.TF = QDateTime(opened, QTime(8, 0)).toSecsSinceEpoch();
    inDialogOf(*frame, ID_FILTER, [&](QWidget& dialog) {
        auto& date = control<QDateEdit>(dialog, IDC_FROM_DATE);
        clickOnScreen(dialog, control<QCheckBox>(dialog, IDC_FILTER_FROM));
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(date));
        // The calendar is a popup, so an active popup means it is open. Closed asks for more: the
        // focus must be back on the date picker as well, because the keys sent next are meant for
        // it.
        const auto calendarShown = [] { return QApplication::activePopupWidget() != nullptr; };
        const auto calendarClosed = [&] { return !calendarShown() && QApplication::focusWidget() == &date; };
        const std::pair<const char*, const char*> openers[] = {{"F4", nullptr}, {"Down", "Alt_L"}};
        for (const auto& [key, held] : openers) {
            SCOPED_TRACE(held ? std::string(held) + "+" + key : std::string(key));
            pressKey(key, held);
            ASSERT_TRUE(desktop_testing::waitUntil(calendarShown)) << "no calendar";
            EXPECT_EQ(date.date(), opened);
            // Right adds a day and Down a week, which makes 18 February of the 10th. The picker
            // follows while the calendar is still open, so Escape really has to put the old date
            // back. That also gives the second opener the same start.
            pressKey("Right");
            pressKey("Down");
            EXPECT_TRUE(desktop_testing::waitUntil([&] { return date.date() == opened.addDays(8); }));
            pressKey("Escape");
            ASSERT_TRUE(desktop_testing::waitUntil(calendarClosed)) << "the calendar stayed open";
            EXPECT_EQ(date.date(), opened);
            EXPECT_TRUE(dialog.isVisible());
        }
        pressKey("Down", "Alt_L");
        ASSERT_TRUE(desktop_testing::waitUntil(calendarShown)) << "no calendar";
        pressKey("Left");
        pressKey("Return");
        ASSERT_TRUE(desktop_testing::waitUntil(calendarClosed)) << "the calendar stayed open";
        EXPECT_EQ(date.date(), opened.addDays(-1));
        // Return took 9 February in the calendar and must not have pressed OK as well. Only the
        // next Return, sent with the calendar closed, ends the dialog and stores the bound.
        EXPECT_TRUE(dialog.isVisible());
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(settings.F, 1u);
    EXPECT_EQ(settings.TF, QDateTime(opened.addDays(-1), QTime(8, 0)).toSecsSinceEpoch());
}

TEST_F(JourneyDialogsOnDesktop, EditEnterWritesTheTypedAddressAndEscapeWritesNothing) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    // Names the journey that the edit command works on, which the program otherwise learns from
    // the item the user picked.
    m_app->GetDocument()->m_contextItem = firstJourney();
    // Looks at all points, not just the edited journey. It has to find nothing after Escape, and
    // after Enter exactly one row, so an address written to the journey's end point as well would
    // be noticed.
    const std::string addresses = "SELECT Address FROM Points WHERE Address IS NOT NULL AND Address <> ''";
    inDialogOf(*frame, ID_EDIT_JOURNEY, [&](QWidget& dialog) {
        typeInto(dialog, IDC_START_ADDRESS, QStringLiteral("Kept out"));
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(rows(addresses).empty());
    inDialogOf(*frame, ID_EDIT_JOURNEY, [&](QWidget& dialog) {
        typeInto(dialog, IDC_START_ADDRESS, QStringLiteral("1 High Street"));
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(rows(addresses), std::vector<std::string>{"1 High Street"});
}

// The note keeps Enter as a new line, Tab and Shift+Tab leave it and come
// back, and Enter in an address presses OK, which stores the note as typed.
TEST_F(JourneyDialogsOnDesktop, EditNoteKeepsEnterAsANewLineAndTabLeavesIt) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    m_app->GetDocument()->m_contextItem = firstJourney();
    inDialogOf(*frame, ID_EDIT_JOURNEY, [&](QWidget& dialog) {
        auto& note = control<QPlainTextEdit>(dialog, IDC_NOTE);
        auto& start = control<QLineEdit>(dialog, IDC_START_ADDRESS);
        clickOnScreen(dialog, note, QPoint(note.width() / 2, note.height() / 2));
        ASSERT_TRUE(desktop_testing::focusReaches(note));
        typeOnScreen(dialog, QStringLiteral("Parked"));
        pressKey("Return");
        // Waits until the new line is in the note before typing on, so that the rest of the text
        // can't get there ahead of it.
        ASSERT_TRUE(
            desktop_testing::waitUntil([&] { return note.toPlainText() == QStringLiteral("Parked\n"); }));
        typeOnScreen(dialog, QStringLiteral("late"));
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(start)) << "Tab stayed in the note";
        pressKey("Tab", "Shift_L");
        ASSERT_TRUE(desktop_testing::focusReaches(note));
        // The exact text also shows that neither Tab nor Shift+Tab left a character in the note.
        EXPECT_EQ(note.toPlainText(), QStringLiteral("Parked\nlate"));
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(start));
        pressKey("Return");
    });
    // The editor holds a bare line feed between the lines, while the database gets a carriage
    // return and a line feed.
    EXPECT_EQ(rows("SELECT Note FROM Points WHERE Note IS NOT NULL AND Note <> ''"),
              std::vector<std::string>{"Parked\r\nlate"});
}

TEST_F(JourneyDialogsOnDesktop, ExportEnterWritesTheTypedFileAndEscapeClosesWithoutOne) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    // Two names, so that a file found after Escape can only come from the dialog that was
    // cancelled.
    const std::string closed = m_data.file("closed.txt");
    const std::string written = m_data.file("journeys.txt");
    inDialogOf(*frame, ID_EXPORT_JOURNEYS, [&](QWidget& dialog) {
        typeInto(dialog, IDC_EXPORT_JOURNEYS_FILE, QString::fromStdString(closed));
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(std::filesystem::exists(closed));
    inDialogOf(*frame, ID_EXPORT_JOURNEYS, [&](QWidget& dialog) {
        typeInto(dialog, IDC_EXPORT_JOURNEYS_FILE, QString::fromStdString(written));
        press(dialog, Qt::Key_Return);
    });
    std::ifstream file(written);
    std::string line;
    int lines = 0;
    // Counts a last line without a line end too. A file that is missing or can't be opened gives 0
    // lines and fails the check below.
    while (std::getline(file, line))
        ++lines;
    EXPECT_EQ(lines, 3) << "the titles and both journeys";
}

TEST_F(JourneyDialogsOnDesktop, TotalsCloseOnEnter) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    inDialogOf(*frame, ID_TOTALS, [&](QWidget& dialog) { press(dialog, Qt::Key_Return); });
}

TEST_F(JourneyDialogsOnDesktop, OptionsEnterStoresTheTypedOffsetAndEscapeKeepsTheOldOne) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    // Fixed first, because the typed number is converted by the unit: with Units at 1, a typed 12
    // is stored as 12000 metres.
    settings.Units = 1;
    settings.OdoOffset = 0;
    inDialogOf(*frame, ID_OPTIONS, [&](QWidget& dialog) {
        typeInto(dialog, IDC_ODOMETER_OFFSET, QStringLiteral("7"));
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(settings.OdoOffset, 0.0f);
    inDialogOf(*frame, ID_OPTIONS, [&](QWidget& dialog) {
        typeInto(dialog, IDC_ODOMETER_OFFSET, QStringLiteral("12"));
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(settings.OdoOffset, 12000.0f) << "kilometres in metres";
    EXPECT_EQ(settings.Units, 1u);
}

// An offset beyond what the dialog takes: once the box that says so closes,
// the keys typed replace the offset's text, and Enter stores what they made.
TEST_F(JourneyDialogsOnDesktop, OptionsAfterTheBoxThatRefusesTheOffsetTheKeysReplaceIt) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    JourneySettings& settings = m_app->Settings();
    settings.Units = 1;
    settings.OdoOffset = 0;
    inDialogOf(*frame, ID_OPTIONS, [&](QWidget& dialog) {
        typeInto(dialog, IDC_ODOMETER_OFFSET, QStringLiteral("99999999999"));
        // The first Return presses OK and brings up the box, and a second one closes it. The call
        // returns once the dialog holds the keys again, so the steps below work on the same
        // dialog, still open.
        const std::string box = desktop_testing::boxClosedByReturn(dialog, [] { pressKey("Return"); });
        // A search that may match only at position 0 is a test for the beginning of the text. The
        // upper limit that follows is left out of the comparison and printed if it fails.
        EXPECT_EQ(box.rfind("Please enter a whole number from 0 to ", 0), 0u) << box;
        auto& offset = control<QLineEdit>(dialog, IDC_ODOMETER_OFFSET);
        ASSERT_TRUE(desktop_testing::focusReaches(offset)) << "the keys go to " << focusedId();
        // Typed without selecting anything first. The result is 12 only if the dialog itself
        // selected the refused text; otherwise the digits would be added to the long number.
        typeOnScreen(dialog, QStringLiteral("12"));
        ASSERT_EQ(offset.text().toStdString(), "12");
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(settings.OdoOffset, 12000.0f) << "kilometres in metres";
}

TEST_F(JourneyDialogsOnDesktop, SerialChoiceEscapeKeepsTheUnitAndEnterShowsTheChosenOne) {
    // Added before the program starts, so that the list holds two units. The program still opens
    // with the first, which the check of the serial below makes sure of.
    addDevice("C00100002");
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    ASSERT_EQ(m_app->Serial(), "C00100001");
    inDialogOf(*frame, ID_SELECT_SERIAL, [&](QWidget& dialog) {
        EXPECT_EQ(control<QComboBox>(dialog, IDC_SERIAL_LIST).count(), 2);
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(m_app->Serial(), "C00100001");
    inDialogOf(*frame, ID_SELECT_SERIAL, [&](QWidget& dialog) {
        auto& list = control<QComboBox>(dialog, IDC_SERIAL_LIST);
        list.setFocus();
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return list.hasFocus(); }));
        // Down moves a closed combo box to its next entry without opening the list, so the Return
        // that follows goes to the dialog's default button.
        press(dialog, Qt::Key_Down);
        EXPECT_EQ(list.currentText(), "C00100002");
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(m_app->Serial(), "C00100002");
}

TEST_F(JourneyDialogsOnDesktop, FindAddressesWithoutAnAddressFileCanOnlyBeCancelled) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    inDialogOf(*frame, ID_FIND_ADDRESSES, [&](QWidget& dialog) {
        // The start button is disabled, which leaves the user no way to begin the search; Escape
        // has to close the dialog all the same.
        EXPECT_FALSE(control<QAbstractButton>(dialog, IDC_FIND_START).isEnabled());
        press(dialog, Qt::Key_Escape);
    });
}

// The question is a Yes/No box: Escape and the frame's Close leave it asking.
TEST_F(JourneyDialogsOnDesktop, DeleteAsksAndNoKeepsTheJourneyWhileYesDeletesIt) {
    CMainFrame* frame = startWithTwoJourneys();
    ASSERT_TRUE(frame);
    m_app->GetDocument()->m_contextItem = firstJourney();
    const std::size_t before = pointRows().size();
    // Asks for the deletion and clicks the given button. The checks that the box is a message box
    // and has that button come before the click, since both pointers are null otherwise.
    const auto answer = [&](QMessageBox::StandardButton chosen) {
        inDialogOf(*frame, ID_DELETE_JOURNEY, [&](QWidget& box) {
            auto* question = qobject_cast<QMessageBox*>(&box);
            ASSERT_TRUE(question);
            // Done before the click, while the question is open, since the box has to be still
            // asking afterwards for the button to be clicked.
            desktop_testing::expectOnlyItsButtonsEnd(box);
            QAbstractButton* button = question->button(chosen);
            ASSERT_TRUE(button);
            clickOnScreen(box, *button, QPoint(button->width() / 2, button->height() / 2));
        });
    };
    // No comes first, because the journey has to be there for the second question, which uses the
    // same context item. Yes then removes its start and end point, two rows.
    answer(QMessageBox::No);
    EXPECT_EQ(pointRows().size(), before);
    answer(QMessageBox::Yes);
    EXPECT_EQ(pointRows().size(), before - 2);
}

} // namespace
