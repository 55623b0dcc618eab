// Pictures of the finished windows, for people to look at: written to the
// build folder's "screenshots" as the programs would show them.

#include "tests/platform/ui/Screenshots.h"
#include "Saplow/CAboutGeneric.h"
#include "Saplow/SaplowResources.h"
#include "Varlok/ui/CDynSelLangDlg.h"
#include "Varlok/ui/VarlokResources.h"
#include "common/ui/CDialogEx.h"
#include "common/ui/CLabelCtrl.h"
#include "platform/ui/ResourceChain.h"
#include "resource_ids/SyncIds.h"
#include "tests/Varlok/LanguageTables.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

using testing_support::LanguageTables;
using testing_support::saveScreenshot;

// The sync program's main window, set up as the program sets it up.
class MainWindowPreview : public CDialogEx {
public:
    MainWindowPreview() : CDialogEx(IDD_TORVASYNC) {}

protected:
    // Runs while Create builds the window, so the sample contents are in place before the window
    // is shown.
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        CreateBars(TRUE, TRUE, nullptr, 0, IDR_SYNC_TOOLBAR, 0x50402834);
        // Translation comes before the sample texts below, so it cannot replace them.
        TranslateDialog(this, GetTemplateId());
        setWindowIcon(Resources().findIconGroup(IDR_MAINFRAME_ZORELO));
        // Ties the member to the control the template made; the colour, font and text calls that
        // follow reach the control through it.
        m_serialNumber.SubclassDlgItem(IDC_SERIAL, this);
        m_serialNumber.SetTextColor(RGB(20, 20, 20)).SetFontBold(TRUE).SetFontSize(16).SetFontName("");
        m_serialNumber.SetBkColor(RGB(128, 128, 192)).SetText("00123456");
        SetDlgItemText(IDC_VERSION, "CorvantisSync Version 1.0.0.0");
        SetDlgItemText(IDC_STATUS_LOG, "Device connected.\nDatabase of 14 March.\nReady to download.");
        GetDlgItemAs<QProgressBar>(IDC_PROGRESS)->setValue(40);
        SetStatusText("Connected to the device");
        return TRUE;
    }

private:
    CLabelCtrl m_serialNumber;
};

class Screenshots : public testing::Test {
protected:
    // The members below are already built when this body runs, so the manager exists when its
    // address is handed over.
    Screenshots() { m_application.setTranslationsManager(&m_tables.manager()); }

    testing_support::TestApplication m_application;
    // Each language has two lines of number, tab and text: 36012 holds the prompt and 36013 the
    // language's own name.
    LanguageTables m_tables{{{"nld", "36012\tKies uw taal:\n36013\tNederlands\n"},
                             {"deu", "36012\tWählen Sie Ihre Sprache:\n36013\tDeutsch\n"},
                             {"fra", "36012\tChoisissez votre langue :\n36013\tFrançais\n"}}};
    // Held as members, both attachments keep their libraries' templates findable for the whole
    // test.
    std::optional<platform::ui::ResourceAttachment> m_saplow = AttachSaplow();
    std::optional<platform::ui::ResourceAttachment> m_varlok = AttachVarlok();
};

TEST_F(Screenshots, TheAboutBox) {
    CAboutGeneric about("Corvantis Sync", "1.0.0.0", &m_tables.manager());
    std::string written;
    // DoModal returns only when the dialog ends, so the picture is taken from a zero-delay timer
    // that fires inside the modal loop. The timer also has to end the dialog, or the test would
    // wait for a user. The file name goes into a variable outside, to be checked afterwards.
    QTimer::singleShot(0, &about, [&] {
        written = saveScreenshot(about, "about-box");
        about.EndDialog(IDOK);
    });
    about.DoModal();
    EXPECT_FALSE(written.empty());
}

TEST_F(Screenshots, TheLanguageChooser) {
    std::string written;
    QTimer::singleShot(0, [&] {
        // DynamicLanguageSelect makes its dialog itself and gives the test no pointer to it, so
        // the dialog is found as the active modal widget.
        auto* chooser = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        // Selects the first row so that the picture shows the list with a choice made. The dialog
        // is then cancelled, as the choice itself is not under test.
        chooser->GetDlgItemAs<QListWidget>(CDynSelLangDlg::kLanguageList)->setCurrentRow(0);
        written = saveScreenshot(*chooser, "language-chooser");
        chooser->EndDialog(IDCANCEL);
    });
    CDynSelLangDlg::DynamicLanguageSelect("Select language for Corvantis Software Suite",
                                          &m_tables.manager());
    EXPECT_FALSE(written.empty());
}

TEST_F(Screenshots, TheMainWindow) {
    MainWindowPreview main;
    // Create and show return at once, unlike DoModal, so the picture can be taken directly and no
    // timer is needed.
    ASSERT_TRUE(main.Create());
    main.show();
    EXPECT_FALSE(saveScreenshot(main, "main-dialog-103").empty());
}

TEST_F(Screenshots, EveryTemplateOfTheResourceLibrary) {
    for (const platform::ui::DialogTemplate* t : SaplowResources().tables().dialogs) {
        // A plain CDialog runs no program's own set-up, so each picture shows the template as the
        // library defines it, in a file named after its number.
        CDialog dialog(t->id);
        // A template that cannot be created ends the test here, while a failed picture is only
        // noted and the loop goes on.
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        EXPECT_FALSE(saveScreenshot(dialog, "templates/" + std::to_string(t->id)).empty()) << t->id;
    }
}

} // namespace
