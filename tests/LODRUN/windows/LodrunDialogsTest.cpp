/*
 * Tests the options dialog, the timed message box, the splash window and the main window's menus
 * in a started program, along with the offset calculations the dialog rests on. A modal dialog
 * holds its caller until it closes, so the user's steps are handed over first and run once it is
 * up. They must end by closing it, and the results are checked after the call has returned. The
 * offset is kept in metres but shown in whole miles or kilometres, which is where most of the edge
 * cases come from.
 */
#include "LODRUN/windows/CMainFrame.h"
#include "LODRUN/windows/COptionsDlg.h"
#include "LODRUN/windows/OptionsOffset.h"
#include "LODRUN/windows/TimedMessageBox.h"
#include "platform/ui/CSplashWnd.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace journey_testing;

using namespace saplow::ids;

namespace {

class LodrunDialogsTest : public ProgramFixture {
protected:
    // The device and its point are stored before the program starts, so it comes up with a serial
    // already chosen.
    void SetUp() override {
        addPoints(addDevice("C00100001"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}});
        ASSERT_NE(start(), nullptr);
    }
    // Runs the options dialog on the values, the user's steps given.
    INT_PTR runOptions(COptionsDlg& dialog, std::function<void(COptionsDlg&)> steps) {
        // Set before DoModal, which returns when the dialog closes. The steps have to close it
        // themselves, or the test would not get past the next line.
        whenModalShows([&dialog, steps = std::move(steps)](QWidget*) { steps(dialog); });
        return dialog.DoModal();
    }
    static QLineEdit* offsetEdit(COptionsDlg& dialog) {
        return dialog.GetDlgItemAs<QLineEdit>(IDC_ODOMETER_OFFSET);
    }
    static QComboBox* unitsList(COptionsDlg& dialog) {
        return dialog.GetDlgItemAs<QComboBox>(IDC_OPTIONS_UNITS);
    }
};

TEST(OptionsOffsetTest, WholeNumbersOfTheUnitAndTheirMetres) {
    // A mile is about 1609.344 metres. 160934 metres are 99.9998 miles and 160.934 km, shown
    // rounded as 100 and 161.
    EXPECT_EQ(ShownOffset(160934, 0), 100u);
    EXPECT_EQ(ShownOffset(160934, 1), 161u);
    EXPECT_EQ(ConvertShownOffset(100, 0, 1), 161u);
    // 161 km are 100.04 miles, so the number comes back to 100 although the first conversion
    // rounded.
    EXPECT_EQ(ConvertShownOffset(161, 1, 0), 100u);
    EXPECT_EQ(ConvertShownOffset(161, 1, 1), 161u);
    EXPECT_EQ(OffsetMetres(100, 0), 160934u);
    // The metres must fit in 32 bits, up to 4294967295. One kilometre more gives 4294968000 and no
    // value; the same limit falls between 2668768 and 2668769 miles.
    EXPECT_EQ(OffsetMetres(4'294'967, 1), 4'294'967'000u);
    EXPECT_EQ(OffsetMetres(4'294'968, 1), std::nullopt);
    EXPECT_EQ(OffsetMetres(2'668'768, 0), 4'294'965'783u);
    EXPECT_EQ(OffsetMetres(2'668'769, 0), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("4294967295"), 4'294'967'295u);
    // Digits alone are accepted: no empty text, sign, fraction, letter or leading blank, and
    // nothing above 32 bits.
    for (const char* refused : {"", "-1", "1.5", "12a", "4294967296", " 7"})
        EXPECT_EQ(ParseWholeNumber(refused), std::nullopt) << refused;
}

TEST_F(LodrunDialogsTest, OptionsShowMilesAndOkWithoutAChangeKeepsTheMetres) {
    COptionsDlg dialog(m_app->GetTranslationsManager());
    dialog.m_units = 0;
    dialog.m_offset = 160934;
    std::string shown;
    std::string label;
    EXPECT_EQ(runOptions(dialog,
                         [&](COptionsDlg& d) {
                             // The texts are read while the dialog is up and compared after it has
                             // closed.
                             shown = offsetEdit(d)->text().toStdString();
                             label = d.GetDlgItemText(IDC_OFFSET_UNIT);
                             testing_support::saveScreenshot(d, "lodrun-options");
                             // Item 1 is the OK button, whose id is also the result of DoModal.
                             QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
                         }),
              IDOK);
    EXPECT_EQ(shown, "100");
    EXPECT_EQ(label, "miles");
    EXPECT_EQ(dialog.m_offset, 160934u);
    EXPECT_EQ(dialog.m_units, 0);
}

TEST_F(LodrunDialogsTest, SwitchingTheUnitConvertsTheNumberEachWay) {
    COptionsDlg dialog(m_app->GetTranslationsManager());
    dialog.m_units = 0;
    dialog.m_offset = 160934;
    std::vector<std::string> seen;
    EXPECT_EQ(runOptions(dialog,
                         [&](COptionsDlg& d) {
                             // The arrow key changes the choice without opening the list, so no
                             // second popup has to be handled.
                             QTest::keyClick(unitsList(d), Qt::Key_Down);
                             seen.push_back(offsetEdit(d)->text().toStdString() + " " +
                                            d.GetDlgItemText(IDC_OFFSET_UNIT));
                             QTest::keyClick(unitsList(d), Qt::Key_Up);
                             seen.push_back(offsetEdit(d)->text().toStdString() + " " +
                                            d.GetDlgItemText(IDC_OFFSET_UNIT));
                             // Leaves the dialog in another unit than it began with. The number
                             // shown is then what counts: 161 km are stored as 161000 metres, not
                             // as the original 160934.
                             QTest::keyClick(unitsList(d), Qt::Key_Down);
                             QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
                         }),
              IDOK);
    EXPECT_THAT(seen, testing::ElementsAre("161 km", "100 miles"));
    EXPECT_EQ(dialog.m_units, 1);
    EXPECT_EQ(dialog.m_offset, 161000u);
}

TEST_F(LodrunDialogsTest, AnOffsetBeyondWhatTheSettingHoldsIsRefusedAndTheDialogStays) {
    std::vector<std::string> boxes;
    platform::ui::MessageBoxHandler handler([&](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    COptionsDlg dialog(m_app->GetTranslationsManager());
    dialog.m_units = 1;
    dialog.m_offset = 5000;
    bool stayedOpen = false;
    EXPECT_EQ(runOptions(dialog,
                         [&](COptionsDlg& d) {
                             // The first is a number but too many metres for 32 bits, the second
                             // is not a number. Each press of OK brings the message and leaves the
                             // dialog open for the next attempt.
                             for (const char* typed : {"4294968", "12x"}) {
                                 // With everything selected, the typed text replaces the old
                                 // number instead of being added to it.
                                 offsetEdit(d)->selectAll();
                                 QTest::keyClicks(offsetEdit(d), typed);
                                 QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
                             }
                             stayedOpen = d.isVisible();
                             offsetEdit(d)->selectAll();
                             QTest::keyClicks(offsetEdit(d), "4294967");
                             QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
                         }),
              IDOK);
    EXPECT_TRUE(stayedOpen);
    // The upper bound is given in the unit chosen, here kilometres.
    EXPECT_THAT(boxes, testing::ElementsAre("Please enter a whole number from 0 to 4294967.",
                                            "Please enter a whole number from 0 to 4294967."));
    EXPECT_EQ(dialog.m_offset, 4'294'967'000u);
}

TEST_F(LodrunDialogsTest, OptionsThroughTheFrameRefillTheUnitPanes) {
    // Half a metre that neither whole miles nor whole metres could carry, so it shows whether an
    // unchanged offset is written back.
    m_app->Settings().OdoOffset = 1609.5f;
    whenModalShows([](QWidget* modal) {
        // The cast to a reference throws if some other window is the modal one.
        auto& d = dynamic_cast<COptionsDlg&>(*modal);
        QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
    });
    m_app->GetMainFrame()->OnCommand(ID_OPTIONS);
    EXPECT_FLOAT_EQ(m_app->Settings().OdoOffset, 1609.5f); // unchanged: the fraction stays
    whenModalShows([](QWidget* modal) {
        auto& d = dynamic_cast<COptionsDlg&>(*modal);
        QTest::keyClick(d.GetDlgItemAs<QComboBox>(IDC_OPTIONS_UNITS), Qt::Key_Down);
        QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
    });
    m_app->GetMainFrame()->OnCommand(ID_OPTIONS);
    EXPECT_EQ(m_app->Settings().Units, 1u);
    // The dialog shows 1609.5 metres as 1 mile, and the switch turns that into 1.6, rounded to 2
    // km. The pane shows the new offset without a restart.
    EXPECT_EQ(m_app->GetMainFrame()->PaneText(IDS_ODOMETER_PANE), "Odometer offset: 2 km");
    EXPECT_EQ(m_app->GetMainFrame()->PaneText(IDS_SPEED_PANE), "km/h");
}

QString boxText(QWidget* box) {
    // Qt gives the text label of its message boxes this name. Without a box or a label the result
    // is empty, so a box that closed too early fails the comparison instead of crashing.
    const auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
    return label ? label->text() : QString();
}

TEST_F(LodrunDialogsTest, TheTimedBoxCountsDownClosesByItselfAndLeavesItsNamesakeAlone) {
    // A window with the same title as the box. It must still be there at the end, which it would
    // not be if the box were found and closed by its title.
    QWidget namesake;
    namesake.setWindowTitle(QStringLiteral("Corvantis Journeys"));
    namesake.show();
    QStringList texts;
    whenModalShows([&](QWidget* box) {
        texts << boxText(box);
        // After 1200 of the 2500 milliseconds some 1.3 seconds remain, shown as 1. At the start
        // 2.5 are shown as 2.
        QTimer::singleShot(1200, [&] { texts << boxText(QApplication::activeModalWidget()); });
    });
    // Starts at 2, which is neither answer, so the checks prove that the call wrote the value: 0
    // when the time ran out, 1 when a button was pressed.
    BOOL answered = 2;
    const int result = TimedMessageBox(MB_ICONINFORMATION, "Wait.", "Corvantis Journeys", 2500, 0, " %d s",
                                       nullptr, &answered);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answered, 0);
    EXPECT_THAT(texts, testing::ElementsAre("Wait. 2 s", "Wait. 1 s"));
    EXPECT_TRUE(namesake.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LodrunDialogsTest, TheTimedBoxAnsweredInTimeGivesTheButton) {
    whenModalShows([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    BOOL answered = 2;
    EXPECT_EQ(
        TimedMessageBox(MB_ICONINFORMATION, "Wait.", "Corvantis Journeys", 5000, 0, {}, nullptr, &answered),
        IDOK);
    EXPECT_EQ(answered, 1);
}

TEST_F(LodrunDialogsTest, TheSplashClosesAtAClickOrWhenItsTimeIsUp) {
    CSplashWnd clicked(IDD_SPLASH, 5000);
    ASSERT_TRUE(clicked.Show());
    testing_support::saveScreenshot(clicked, "lodrun-splash");
    EXPECT_TRUE(clicked.isVisible());
    // The click comes long before the five seconds are up, so it is the click that closes the
    // window.
    QTest::mouseClick(&clicked, Qt::LeftButton, {}, clicked.rect().center());
    EXPECT_FALSE(clicked.isVisible());

    CSplashWnd timed(IDD_SPLASH, 100);
    ASSERT_TRUE(timed.Show());
    // Waiting this way keeps the event loop running, which the splash needs for its timer to fire.
    QTest::qWait(300);
    EXPECT_FALSE(timed.isVisible());
}

} // namespace

namespace {

TEST_F(LodrunDialogsTest, MenusOfAChosenSerialOfferTheSerialCommandAndPromptInTheMessagePane) {
    CMainFrame& frame = *m_app->GetMainFrame();
    ASSERT_TRUE(m_app->SerialChosen());
    QMenuBar* bar = frame.menuBar();
    QMenu* file = frame.GetSubMenu(0);
    // Opened twice, because the menu's contents are checked only afterwards: an entry added at
    // each opening would show up as more than three.
    for (int opened = 0; opened < 2; ++opened) {
        // A menu opened from the menu bar does not hold the caller, so the key can be sent
        // directly, without a timer.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        QTest::keyClick(file, Qt::Key_Escape);
    }
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions().at(0)->text(), "Select serial number");
    EXPECT_TRUE(file->actions().at(1)->isSeparator());
    for (QAction* tool : frame.GetSubMenu(2)->actions())
        EXPECT_NE(platform::ui::commandId(tool), 34277u); // no map control here

    QMenu* help = frame.GetSubMenu(3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    // Highlights the first entry, whose prompt appears in the message pane until the menu is
    // closed.
    QTest::keyClick(help, Qt::Key_Down);
    EXPECT_EQ(frame.GetPaneText(0), "Show the program's version");
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_EQ(frame.GetPaneText(0), "Ready");
    EXPECT_EQ(frame.GetToolBarButton(ID_DOWNLOAD_MILEAGE)->toolTip(), "Download mileage");
}

} // namespace
