/*
 * Drives the two export dialogs from the outside: fields are filled, boxes ticked and OK pressed,
 * while a message box handler collects the refusals. One test follows the journeys dialog through
 * its refusals to a written file and reads that file back. The other lets the points dialog fail
 * on a path that cannot be created. The steps run inside DoModal, so each test has to end them
 * with the dialog closed.
 */
#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/CExportJourneysDlg.h"
#include "LODRUN/windows/CExportPointsDlg.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TypedText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace journey_testing;

using namespace saplow::ids;

namespace {

class ExportDialogsTest : public ProgramFixture {
protected:
    void SetUp() override {
        addPoints(addDevice("C00100001"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}});
        ASSERT_NE(start(), nullptr);
        // Replaces the journeys read at the start with one made here, so the exported file has a
        // single known row. Its note contains a line break to show how the export treats one.
        JourneyRecord journey;
        journey.type = kTypeBusiness;
        journey.note = "Two\r\nlines";
        m_app->GetDocument()->m_journeys = {journey};
    }
    // The texts of the boxes shown while the steps run; each box answered OK.
    std::vector<std::string> boxesDuring(const std::function<void()>& steps) {
        std::vector<std::string> shown;
        // The handler is in force until this function returns, so boxes shown outside the steps
        // are not collected. It answers at once, which lets the click that raised a box go on.
        const platform::ui::MessageBoxHandler handler([&](const std::string& text, UINT) {
            shown.push_back(text);
            return IDOK;
        });
        steps();
        return shown;
    }
    static void click(CDialog& dialog, int id) { QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton); }
    // The space key toggles a check box, so the outcome depends on the state it had before.
    static void tick(CDialog& dialog, int id) { QTest::keyClick(dialog.GetDlgItem(id), Qt::Key_Space); }
    static void type(CDialog& dialog, int id, const std::string& text) {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        edit->clear();
        testing_support::typeText(edit, QString::fromStdString(text));
    }

    // Holds the files an export writes; the paths in the tests are made from it.
    testing_support::TempFolder m_out;
};

TEST_F(ExportDialogsTest, JourneysAskForANameFirstThenAColumnThenWriteAndClose) {
    CExportJourneysDlg dialog(*m_app->GetDocument(), m_app->Settings(), m_app->GetTranslationsManager());
    // Starts with no column chosen, which is what brings the second refusal once a file name is
    // there.
    dialog.m_columns.fill(0);
    const std::string path = m_out.file("journeys.txt");
    std::vector<std::string> boxes;
    bool openAfterRefusals = false;
    whenModalShows([&](QWidget*) {
        testing_support::saveScreenshot(dialog, "lodrun-export-journeys");
        // OK is pressed three times: without a name, with a name but no column, and with both. The
        // order of the texts in boxes shows that the name is checked before the columns.
        boxes = boxesDuring([&] {
            click(dialog, IDOK);
            type(dialog, IDC_EXPORT_JOURNEYS_FILE, path);
            click(dialog, IDOK);
            openAfterRefusals = dialog.isVisible();
            tick(dialog, IDC_EXPORT_NOTE);
            click(dialog, IDOK);
        });
        // After a successful export the dialog is already closed. If it is still open, Cancel ends
        // it, so that a failure shows in the checks below and DoModal does not wait forever.
        if (dialog.isVisible())
            click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterRefusals);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Please enter the name of the file to write.",
                                               "Please choose at least one column."}));
    std::array<DWORD, kJourneyColumnCount> noteOnly{};
    // The note is column 13, counted from 0, and the only one the dialog hands back as chosen.
    noteOnly[13] = 1;
    EXPECT_EQ(dialog.m_columns, noteOnly);
    // The type is written in front although no column for it was chosen. The line break in the
    // note goes out as it is, so this one journey takes two lines of the file.
    EXPECT_EQ(testing_support::readFile(path), "Type\tNote\r\nBusiness\tTwo\r\nlines\r\n");
}

TEST_F(ExportDialogsTest, AFileThatCannotBeMadeKeepsThePointsDialogOpen) {
    CExportPointsDlg dialog(*m_app->GetDocument(), m_app->Settings(), m_app->GetTranslationsManager());
    // The folder "missing" is never made, so creating the file in it fails.
    const std::string path = m_out.file("missing/points.txt");
    std::vector<std::string> boxes;
    bool checked = false;
    whenModalShows([&](QWidget*) {
        // Read before any input, so it shows that the cumulative box is ticked when the dialog
        // opens.
        checked = dialog.GetDlgItemAs<QCheckBox>(IDC_EXPORT_POINT_CUMULATIVE)->isChecked();
        type(dialog, IDC_EXPORT_POINTS_FILE, path);
        testing_support::saveScreenshot(dialog, "lodrun-export-points");
        boxes = boxesDuring([&] { click(dialog, IDOK); });
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"The file " + path + " could not be written (file error 3)."}));
}

} // namespace
