/*
 * Opens the filter dialog through the frame's command and checks the settings it leaves, the
 * status pane and the journeys that remain. The process runs in London time, because the bounds
 * are moved by one day across both clock changes of 2024. A change of the filter takes effect in
 * two steps: OK stores the settings, and a posted rebuild then renews the journeys, so the tests
 * run the event loop before they count them.
 */
#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/CFilterDlg.h"
#include "LODRUN/windows/CMainFrame.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace journey_testing;

using namespace saplow::ids;

namespace {

// Turns a local clock reading into a time the way the dialog is expected to. struct tm counts
// years from 1900 and months from 0, so March 2024 is 124 and 2.
std::time_t localMktime(int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    // Leaves it to mktime to find out whether summer time applies; a fixed 0 or 1 would shift
    // readings from the other half of the year by an hour.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

class FilterDialogTest : public ProgramFixture {
protected:
    FilterDialogTest() {
        // Set in the constructor, which runs before SetUp, so the program starts and the bounds
        // are computed in this zone. tzset makes the C library take up the new value.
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
        // The lower bound is on and the upper one off, but both have a time, so the dialog has a
        // date to show even in the pickers it disables.
        settings.F = 1;
        settings.T = 0;
        settings.TF = localMktime(2024, 3, 30, 22, 0);  // the evening before the clocks go forward
        settings.TT = localMktime(2024, 10, 26, 1, 30); // the night before they go back
    }
    CMainFrame& frame() { return *m_app->GetMainFrame(); }
    static bool enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }
    static void tick(CDialog& dialog, int id) { QTest::keyClick(dialog.GetDlgItem(id), Qt::Key_Space); }
    // Works for date and time pickers alike, since both derive from QDateTimeEdit. stepBy acts on
    // the current section, which therefore has to be chosen first.
    static void stepUp(CDialog& dialog, int pickerId, QDateTimeEdit::Section section) {
        auto* picker = dialog.GetDlgItemAs<QDateTimeEdit>(pickerId);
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
    whenModalShows([&](QWidget* modal) {
        auto& dialog = dynamic_cast<CFilterDlg&>(*modal);
        const auto pickers = [&] {
            return Shown{enabled(dialog, IDC_FROM_DATE), enabled(dialog, IDC_FROM_TIME),
                         enabled(dialog, IDC_TO_DATE), enabled(dialog, IDC_TO_TIME)};
        };
        // The state is taken before and after the tick of the upper bound's box, to show that the
        // pickers follow the box at once and not only after OK.
        atStart = pickers();
        fromShown = dialog.GetDlgItemAs<QDateEdit>(IDC_FROM_DATE)->date();
        fromTimeShown = dialog.GetDlgItemAs<QTimeEdit>(IDC_FROM_TIME)->time();
        toShown = dialog.GetDlgItemAs<QDateEdit>(IDC_TO_DATE)->date(); // its midnight is in summer time
        tick(dialog, IDC_FILTER_TO);
        afterTick = pickers();
        testing_support::saveScreenshot(dialog, "lodrun-filter");
        stepUp(dialog, IDC_FROM_DATE, QDateTimeEdit::DaySection); // the 31st of March, summer time
        stepUp(dialog, IDC_TO_DATE, QDateTimeEdit::DaySection);   // the 27th of October, winter time
        tick(dialog, IDC_FILTER_PERSONAL);                        // personal journeys off
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    frame().OnCommand(ID_FILTER);
    EXPECT_TRUE(atStart.fromDate && atStart.fromTime);
    EXPECT_FALSE(atStart.toDate || atStart.toTime);
    EXPECT_TRUE(afterTick.toDate && afterTick.toTime);
    EXPECT_EQ(fromShown, QDate(2024, 3, 30));
    EXPECT_EQ(fromTimeShown, QTime(22, 0));
    EXPECT_EQ(toShown, QDate(2024, 10, 26));

    const JourneySettings& settings = m_app->Settings();
    // Only the date was stepped, so the clock reading stays at 22:00.
    EXPECT_EQ(settings.TF, localMktime(2024, 3, 31, 22, 0));
    // 01:30 occurs twice on this night. The expected value therefore comes from mktime and not
    // from adding 24 hours to the old bound.
    EXPECT_EQ(settings.TT, localMktime(2024, 10, 27, 1, 30));
    // From 22:00 winter time to 22:00 summer time the next day is 23 hours, because the clocks
    // skip one in between. Adding 86400 s would have shown 23:00.
    EXPECT_EQ(settings.TF - localMktime(2024, 3, 30, 22, 0), 23 * 3600);
    EXPECT_EQ(std::vector<DWORD>({settings.B, settings.C, settings.P, settings.U, settings.F, settings.T}),
              std::vector<DWORD>({1, 1, 0, 1, 1, 1}));
    QApplication::processEvents(); // the rebuild posted
    EXPECT_EQ(frame().PaneText(IDS_ALL_SHOWN), "Filtered");
    // The journey of 30 March at 21:00 starts before the moved lower bound of 31 March 22:00, and
    // personal journeys are switched off.
    ASSERT_EQ(m_app->GetDocument()->m_journeys.size(), 1u);
    EXPECT_EQ(m_app->GetDocument()->m_journeys.front().type, kTypeCommute);
}

TEST_F(FilterDialogTest, CancelChangesNothingAndEveryTypeClearedLeavesNoJourney) {
    // A copy and not a reference, so it keeps the values from before the dialog for the comparison
    // after Cancel.
    const JourneySettings before = m_app->Settings();
    const std::string pane = frame().PaneText(IDS_ALL_SHOWN);
    whenModalShows([](QWidget* modal) {
        auto& dialog = dynamic_cast<CFilterDlg&>(*modal);
        tick(dialog, IDC_FILTER_FROM);
        tick(dialog, IDC_FILTER_BUSINESS);
        QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    frame().OnCommand(ID_FILTER);
    EXPECT_EQ(m_app->Settings().F, before.F);
    EXPECT_EQ(m_app->Settings().B, before.B);
    EXPECT_EQ(m_app->Settings().TF, before.TF);
    EXPECT_EQ(frame().PaneText(IDS_ALL_SHOWN), pane);

    whenModalShows([](QWidget* modal) {
        auto& dialog = dynamic_cast<CFilterDlg&>(*modal);
        // The lower bound, on since SetUp, is switched off here as well. With no bound left, the
        // empty list and the word in the pane come from the cleared types alone.
        for (int type : {IDC_FILTER_BUSINESS, IDC_FILTER_PERSONAL, IDC_FILTER_COMMUTE,
                         IDC_FILTER_UNCATEGORIZED, IDC_FILTER_FROM})
            tick(dialog, type);
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    frame().OnCommand(ID_FILTER);
    QApplication::processEvents();
    EXPECT_TRUE(m_app->GetDocument()->m_journeys.empty());
    EXPECT_EQ(frame().PaneText(IDS_ALL_SHOWN), "Filtered");
}

} // namespace
