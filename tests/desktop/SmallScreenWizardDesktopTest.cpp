// The registration wizard on a laptop's screen: it opens within the screen,
// its page scrolls, and its buttons are where the owner can click them.

#include "Saplow/SaplowResources.h"
#include "Zorelo/wizard/RegSheet2.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/RegistrationIds.h"
#include "tests/Varlok/LanguageTables.h"
#include "tests/Zorelo/registration/RegistryFolder.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/SheetOnDesktop.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TestApplication.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

// Drives the registration sheet with clicks from a callback that runs while the sheet is on the
// desktop: check the buttons' reach, scroll to the acceptance button, check it, press Next. The
// fixture's members are built in declaration order before the constructor body links the language
// tables to the application, so both exist before a sheet does. A failed ASSERT in the callback
// leaves only the callback; the result is still compared afterwards.
class WizardOnSmallScreen : public testing::Test {
protected:
    WizardOnSmallScreen() { program.setTranslationsManager(&tables.manager()); }

    testing_support::RuntimeFolder runtime;
    registration_testing::RegistryFolder registry;
    testing_support::TestApplication program;
    testing_support::LanguageTables tables;
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    platform::ui::MessageBoxHandler boxHandler{[](const std::string&, UINT) { return IDNO; }};
};

TEST_F(WizardOnSmallScreen, OpensWithinTheScreenAndItsButtonsTakeClicks) {
    CRegSheet2 sheet("Registration Document", nullptr, 0);
    sheet.SetLicenceFolder(CORVANTIS_PROGRAM_FOLDER);
    const INT_PTR result = desktop_testing::runOnDesktop(
        sheet,
        [&] {
            ASSERT_NO_FATAL_FAILURE(desktop_testing::expectWithinReach(sheet, {ID_WIZBACK, ID_WIZNEXT}));
            // The licence accepted where the owner sees it, Next takes the owner on.
            auto* accept = qobject_cast<QAbstractButton*>(sheet.GetActivePage()->GetDlgItem(IDC_EULA_ACCEPT));
            ASSERT_TRUE(accept);
            // Scrolled into view as the owner scrolls: clicks on the scroll bar's track below its handle.
            auto* area = qobject_cast<QScrollArea*>(sheet.GetActivePage()->parentWidget()->parentWidget());
            // A scroll area's widget has the viewport as parent, and the viewport has the area:
            // hence two steps up from the page.
            ASSERT_TRUE(area);
            // The button's whole rectangle must lie in the viewport; partly visible counts as out
            // of view.
            const auto inView = [&] {
                const QRect shown(accept->mapTo(area->viewport(), QPoint(0, 0)), accept->size());
                return area->viewport()->rect().contains(shown);
            };
            QScrollBar* bar = area->verticalScrollBar();
            // A page that already fits needs no click, and so no scroll bar.
            for (int click = 0; click < 20 && !inView(); ++click) {
                ASSERT_TRUE(bar->isVisible()) << "part of the page out of view and no scroll bar";
                // For a bar 16 wide and 400 high this is (8, 382), clear of a square arrow button
                // at the bottom end.
                desktop_testing::clickOnScreen(sheet, *bar,
                                               QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
            }
            // The loop also ends after 20 clicks, with the button possibly still hidden.
            ASSERT_TRUE(inView());
            desktop_testing::clickOnScreen(sheet, *accept);
            EXPECT_TRUE(accept->isChecked());
            desktop_testing::savePicture(sheet, QStringLiteral("small-screen-wizard"));
            desktop_testing::clickOnScreen(sheet, *sheet.GetWizardButton(ID_WIZNEXT));
            EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), CWizWelcome::IDD);
        },
        -2);
    EXPECT_EQ(result, -2);
}

} // namespace
