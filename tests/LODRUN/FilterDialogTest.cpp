/*
 * Opens the journey filter dialog through the frame's command and checks what its controls show
 * and what they leave in the settings, the document and the status pane. The fixture fixes the
 * time zone, fills a device with points and sets date bounds next to the two clock changes of
 * 2024. Each test registers a script for the modal dialog before it sends the command, because the
 * command returns only when the dialog has closed. After OK, the pending events have to run before
 * the list of journeys is read.
 */
#include "LODRUN/CFilterDlg.h"
#include "LODRUN/CLodrunDoc.h"
#include "LODRUN/CMainFrame.h"
#include "tests/LODRUN/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace journey_testing;

namespace {

// tm counts years from 1900 and months from 0. With tm_isdst at -1, the C library works out from
// the time zone whether summer time applies; 0 or 1 would shift dates in the other half of the
// year by an hour.
std::time_t localMktime(int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

class FilterDialogTest : public ProgramFixture {
protected:
    FilterDialogTest() {
        // Set in the constructor so that it holds before SetUp starts the program. tzset makes the
        // C library read the variable.
        setenv("TZ", "Europe/London", 1);
        tzset();
    }
    ~FilterDialogTest() override {
        unsetenv("TZ");
        tzset();
    }
    void SetUp() override {
        addPoints(addDevice("C00100001"), {{"2024-03-30 21:00:00", 51.0, 0.0, 1, 1},
                                           {"2024-03-31 23:00:00", 51.1, 0.1, 1, 2},
                                           {"2024-10-27 01:30:00", 51.2, 0.2, 1, 3}});
        ASSERT_NE(start(), nullptr);
        JourneySettings& settings = m_app->Settings();
        // Only the lower bound is on, so the dialog opens with one pair of pickers enabled and the
        // other disabled.
        settings.F = 1;
        settings.T = 0;
        settings.TF = localMktime(2024, 3, 30, 22, 0);  // the evening before the clocks go forward
        settings.TT = localMktime(2024, 10, 26, 1, 30); // the night before they go back
    }
    CMainFrame& frame() { return *m_app->GetMainFrame(); }
    static bool enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }
    // Space toggles the box, so this clears one that is already ticked.
    static void tick(CDialog& dialog, int id) { QTest::keyClick(dialog.GetDlgItem(id), Qt::Key_Space); }
    static void stepUp(CDialog& dialog, int pickerId, QDateTimeEdit::Section section) {
        auto* picker = dialog.GetDlgItemAs<QDateTimeEdit>(pickerId);
        // stepBy acts on the current section, so the section has to be chosen first.
        picker->setCurrentSection(section);
        picker->stepBy(1);
    }
};

TEST_F(FilterDialogTest, TheBoundsPickersFollowTheirBoxesAndDatesCrossBothClockChangesAsMktimeHasThem) {
    struct Shown {
        bool fromDate, fromTime, toDate, toTime;
    };
    Shown atStart{};
    Shown afterTick{};
    QDate fromShown;
    QTime fromTimeShown;
    QDate toShown;
    // The script only collects what the dialog shows, and the expectations follow once the command
    // has returned. The references stay valid because the dialog runs inside OnCommand.
    whenModalShows([&](QWidget* modal) {
        auto& dialog = dynamic_cast<CFilterDlg&>(*modal);
        const auto pickers = [&] {
            return Shown{enabled(dialog, 825), enabled(dialog, 829), enabled(dialog, 826),
                         enabled(dialog, 830)};
        };
        atStart = pickers();
        fromShown = dialog.GetDlgItemAs<QDateEdit>(825)->date();
        fromTimeShown = dialog.GetDlgItemAs<QTimeEdit>(829)->time();
        toShown = dialog.GetDlgItemAs<QDateEdit>(826)->date(); // its midnight is in summer time
        tick(dialog, 832);
        afterTick = pickers();
        testing_support::saveScreenshot(dialog, "lodrun-filter");
        stepUp(dialog, 825, QDateTimeEdit::DaySection); // the 31st of March, summer time
        stepUp(dialog, 826, QDateTimeEdit::DaySection); // the 27th of October, winter time
        tick(dialog, 834);                              // personal journeys off
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    frame().OnCommand(34278);
    EXPECT_TRUE(atStart.fromDate && atStart.fromTime);
    EXPECT_FALSE(atStart.toDate || atStart.toTime);
    EXPECT_TRUE(afterTick.toDate && afterTick.toTime);
    EXPECT_EQ(fromShown, QDate(2024, 3, 30));
    EXPECT_EQ(fromTimeShown, QTime(22, 0));
    EXPECT_EQ(toShown, QDate(2024, 10, 26));

    const JourneySettings& settings = m_app->Settings();
    EXPECT_EQ(settings.TF, localMktime(2024, 3, 31, 22, 0));
    EXPECT_EQ(settings.TT, localMktime(2024, 10, 27, 1, 30));
    // From 22:00 on the 30th to 22:00 on the 31st is 23 hours, as the clocks skip one in between.
    // Adding 24 * 3600 seconds to the old bound would land on 23:00.
    EXPECT_EQ(settings.TF - localMktime(2024, 3, 30, 22, 0), 23 * 3600);
    // Two flags differ from before: P was cleared with box 834 and T was set with box 832.
    EXPECT_EQ(std::vector<DWORD>({settings.B, settings.C, settings.P, settings.U, settings.F, settings.T}),
              std::vector<DWORD>({1, 1, 0, 1, 1, 1}));
    QApplication::processEvents(); // the rebuild posted
    EXPECT_EQ(frame().PaneText(34249), "Filtered");
    ASSERT_EQ(m_app->GetDocument()->m_journeys.size(), 1u);
    EXPECT_EQ(m_app->GetDocument()->m_journeys.front().type, kTypeCommute);
}

// The two parts build on each other: since Cancel left the settings alone, the second dialog opens
// in the same state, and one press on each box clears it.
TEST_F(FilterDialogTest, CancelChangesNothingAndEveryTypeClearedLeavesNoJourney) {
    const JourneySettings before = m_app->Settings();
    const std::string pane = frame().PaneText(34249);
    whenModalShows([](QWidget* modal) {
        auto& dialog = dynamic_cast<CFilterDlg&>(*modal);
        tick(dialog, 831);
        tick(dialog, 833);
        QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    frame().OnCommand(34278);
    EXPECT_EQ(m_app->Settings().F, before.F);
    EXPECT_EQ(m_app->Settings().B, before.B);
    EXPECT_EQ(m_app->Settings().TF, before.TF);
    EXPECT_EQ(frame().PaneText(34249), pane);

    whenModalShows([](QWidget* modal) {
        auto& dialog = dynamic_cast<CFilterDlg&>(*modal);
        for (int type : {833, 834, 835, 847, 831})
            tick(dialog, type);
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    frame().OnCommand(34278);
    QApplication::processEvents();
    EXPECT_TRUE(m_app->GetDocument()->m_journeys.empty());
    EXPECT_EQ(frame().PaneText(34249), "Filtered");
}

} // namespace
