/*
 * Checks the text that the totals dialog shows for a known set of journeys. The fixture starts the
 * program with one device and one recorded point, then the test replaces the document's journeys
 * with its own and opens the dialog on them. The texts are read while the dialog is modal, and
 * compared after it closes.
 */
#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/CTotalsDlg.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace journey_testing;

using namespace saplow::ids;

namespace {

class TotalsDialogTest : public ProgramFixture {
protected:
    void SetUp() override {
        addPoints(addDevice("C00100001"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}});
        ASSERT_NE(start(), nullptr);
    }
    // The start time stays at its default, so the end time in seconds stands for the duration: 25
    // * 3600 shows as "1 days 01:00:00".
    static JourneyRecord journey(DWORD type, float metres, float metresPerSecond, std::time_t seconds) {
        JourneyRecord record;
        record.type = type;
        record.distance = metres;
        record.averageSpeed = metresPerSecond;
        record.endTime = seconds;
        return record;
    }
};

TEST_F(TotalsDialogTest, ShowsEachRowInTheChosenUnitsAndCloses) {
    m_app->Settings().Units = 1;
    m_app->Settings().DecimalSeparator = ",";
    m_app->GetDocument()->m_journeys = {journey(kTypeBusiness, 10000, 10, 25 * 3600),
                                        journey(kTypeBusiness, 20000, 20, 0),
                                        journey(kTypePersonal, 0, 10, 60)};
    CTotalsDlg dialog(m_app->Settings(), m_app->GetTranslationsManager());
    dialog.m_pDocument = m_app->GetDocument();
    std::vector<std::string> shown;
    whenModalShows([&](QWidget*) {
        for (int control : {IDC_BUSINESS_MILEAGE, IDC_BUSINESS_MILEAGE_UNIT, IDC_BUSINESS_SPEED,
                            IDC_BUSINESS_SPEED_UNIT, IDC_BUSINESS_TIME, IDC_PERSONAL_SPEED, IDC_TOTAL_SPEED,
                            IDC_TOTAL_TIME, IDC_UNCATEGORIZED_MILEAGE, IDC_UNCATEGORIZED_TIME})
            shown.push_back(dialog.GetDlgItemText(control));
        testing_support::saveScreenshot(dialog, "lodrun-totals");
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Speeds are plain means, not weighted by distance: (10 + 20) / 2 = 15 m/s gives 54,0 km/h.
    // The total is the mean of the two types' speeds, (54 + 36) / 2 = 45,0, not of the three
    // journeys.
    EXPECT_EQ(shown, (std::vector<std::string>{"30,0", "km", "54,0", "km/h", "1 days 01:00:00", "36,0",
                                               "45,0", "1 days 01:01:00", "0,0", "00:00:00"}));
}

} // namespace
