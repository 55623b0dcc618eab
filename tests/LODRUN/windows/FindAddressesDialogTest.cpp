/*
 * Runs the address search dialog against a probe that answers without an address file. The fixture
 * makes one journey whose two ends have no address, and the tests count the journeys still lacking
 * one in the database after the dialog has closed. A successful run closes the dialog by itself,
 * while a failed one or a missing probe leaves it open until the steps press Cancel.
 */
#include "LODRUN/document/JourneyAddresses.h"
#include "LODRUN/windows/CFindAddressesDlg.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace journey_testing;

using namespace saplow::ids;

namespace {

// Every position has the same address, until the probe is told to fail.
class OneAddressProbe : public AddressProbe {
public:
    // The position is ignored. On failure the address is left untouched and the status carries the
    // text that the dialog is expected to show.
    platform::localdb::DbStatus AddressAt(float, float, std::optional<std::string>& address) override {
        if (failing)
            return {platform::ERROR_GEN_FAILURE, "the address file failed"};
        address = "1 High Street";
        return {};
    }
    // Set by a test before the run starts; it is read again at each lookup.
    bool failing = false;
};

class FindAddressesDialogTest : public ProgramFixture {
protected:
    void SetUp() override {
        addPoints(addDevice("C00100001"),
                  {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}, {"2024-05-01 08:30:00", 51.1, 0.1, 0, 1}});
        ASSERT_NE(start(), nullptr);
    }
    // Asks the database anew on each call, so it sees what the dialog stored and not a list loaded
    // earlier. The expected count is 1 before a successful run and 0 after it.
    std::size_t journeysLackingAnAddress() {
        std::vector<JourneyRecord> journeys;
        EXPECT_TRUE(LoadIncompleteJourneys(m_app->Database().Connection(), m_app->Serial(), journeys).ok());
        return journeys.size();
    }
    static bool enabled(CDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }

    // Handed to the dialogs by pointer. As a member of the fixture it outlives each of them, since
    // they are locals of the tests.
    OneAddressProbe m_probe;
};

TEST_F(FindAddressesDialogTest, StartStoresBothEndsAndEndsTheDialog) {
    CFindAddressesDlg find(m_app->Database(), m_app->Serial(), &m_probe, m_app->GetTranslationsManager());
    whenModalShows([&](QWidget*) {
        testing_support::saveScreenshot(find, "lodrun-find-addresses");
        // The only step: no button is pressed afterwards, so DoModal can return IDOK only because
        // the finished run ends the dialog.
        QTest::mouseClick(find.GetDlgItem(IDC_FIND_START), Qt::LeftButton);
    });
    EXPECT_EQ(find.DoModal(), IDOK);
    EXPECT_EQ(journeysLackingAnAddress(), 0u);
}

TEST_F(FindAddressesDialogTest, AFailedRunWritesNothingAndLeavesBothButtonsUsable) {
    m_probe.failing = true;
    CFindAddressesDlg find(m_app->Database(), m_app->Serial(), &m_probe, m_app->GetTranslationsManager());
    std::vector<std::string> boxes;
    bool startUsable = false;
    bool cancelUsable = false;
    whenModalShows([&](QWidget*) {
        const platform::ui::MessageBoxHandler handler([&](const std::string& text, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        // The handler above answers the error box within this click, so the run is over when the
        // states of the buttons are read in the next lines.
        QTest::mouseClick(find.GetDlgItem(IDC_FIND_START), Qt::LeftButton);
        startUsable = enabled(find, IDC_FIND_START);
        cancelUsable = enabled(find, IDCANCEL);
        QTest::mouseClick(find.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(find.DoModal(), IDCANCEL);
    // Exactly one box appears, and it holds the probe's text unchanged.
    EXPECT_EQ(boxes, (std::vector<std::string>{"the address file failed"}));
    EXPECT_TRUE(startUsable);
    EXPECT_TRUE(cancelUsable);
    EXPECT_EQ(journeysLackingAnAddress(), 1u);
}

TEST_F(FindAddressesDialogTest, WithoutAProbeOnlyCancelIsOffered) {
    CFindAddressesDlg find(m_app->Database(), m_app->Serial(), nullptr, m_app->GetTranslationsManager());
    // Starts as true, so the check at the end also fails if the steps never ran. The flags of the
    // failing run start as false for the same reason.
    bool startUsable = true;
    whenModalShows([&](QWidget*) {
        startUsable = enabled(find, IDC_FIND_START);
        QTest::mouseClick(find.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(find.DoModal(), IDCANCEL);
    EXPECT_FALSE(startUsable);
}

} // namespace
