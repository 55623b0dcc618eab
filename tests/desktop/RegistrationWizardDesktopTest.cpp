// The registration wizard on the real X server, walked as a new owner walks
// it: one window through every page, clicks and keys where the owner sees
// the controls, and Back, Next and Finish moving between the pages.

#include "Saplow/SaplowResources.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "Zorelo/wizard/RegSheet2.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/RegistrationIds.h"
#include "tests/Varlok/LanguageTables.h"
#include "tests/Zorelo/registration/RegistryFolder.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/SheetOnDesktop.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace saplow::ids;
using desktop_testing::clickOnScreen;
using desktop_testing::typeOnScreen;

class RegistrationWizardOnDesktop : public testing::Test {
protected:
    RegistrationWizardOnDesktop() { program.setTranslationsManager(&tables.manager()); }

    INT_PTR runWizard(const std::function<void(CRegSheet2&)>& script) {
        CRegSheet2 sheet("Registration Document", nullptr, 0);
        sheet.SetLicenceFolder(CORVANTIS_PROGRAM_FOLDER);
        return desktop_testing::runOnDesktop(
            sheet, [&] { script(sheet); }, -2);
    }

    static QWidget* control(CRegSheet2& sheet, int id) {
        CPropertyPage* page = sheet.GetActivePage();
        QWidget* found = page ? page->GetDlgItem(id) : nullptr;
        EXPECT_TRUE(found) << id;
        return found;
    }
    static UINT activePage(const CRegSheet2& sheet) {
        const CPropertyPage* page = sheet.GetActivePage();
        return page ? page->GetTemplateId() : 0;
    }
    // The active page is whole inside the wizard's one window.
    static void expectPageInFrame(CRegSheet2& sheet) {
        SCOPED_TRACE(testing::Message() << "page " << activePage(sheet));
        desktop_testing::expectWholeWindow(sheet, *sheet.GetActivePage(), "Registration Document");
        desktop_testing::savePicture(sheet, QStringLiteral("wizard-page-%1").arg(activePage(sheet)));
        EXPECT_TRUE(sheet.GetActivePage()->isVisible());
    }
    // A radio button clicked where the owner sees it becomes the checked one.
    static void clickRadio(CRegSheet2& sheet, int id) {
        auto* radio = qobject_cast<QAbstractButton*>(control(sheet, id));
        ASSERT_TRUE(radio);
        EXPECT_FALSE(radio->isChecked()) << id;
        clickOnScreen(sheet, *radio);
        EXPECT_TRUE(radio->isChecked()) << id;
    }
    static void press(CRegSheet2& sheet, int buttonId) {
        QAbstractButton* button = sheet.GetWizardButton(buttonId);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << buttonId;
        clickOnScreen(sheet, *button);
    }
    // Clicked, then typed into: the keys reach the control that took the focus.
    static void typeInto(CRegSheet2& sheet, int id, const QString& text) {
        QWidget* edit = control(sheet, id);
        ASSERT_TRUE(edit);
        clickOnScreen(sheet, *edit);
        EXPECT_EQ(QApplication::focusWidget(), edit) << id;
        typeOnScreen(sheet, text);
        const QString typed = qobject_cast<QLineEdit*>(edit)
                                  ? qobject_cast<QLineEdit*>(edit)->text()
                                  : qobject_cast<QPlainTextEdit*>(edit)->toPlainText();
        EXPECT_EQ(typed, text) << id;
    }
    static void fillOwnerDetails(CRegSheet2& sheet) {
        qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST))->setCurrentIndex(4);
        const std::pair<int, const char*> entries[] = {
            {IDC_TITLE_TEXT, "Dr"},
            {IDC_FIRST_NAME, "Mary"},
            {IDC_SURNAME, "Example"},
            {IDC_ADDRESS1, "1 Nowhere Lane"},
            {IDC_TOWN, "Testborough"},
            {IDC_POSTCODE, "ZZ99 9ZZ"},
            {IDC_DAY_PHONE, "01632 960001"},
            {IDC_EMAIL, "mary@example.invalid"},
            {IDC_EMAIL_CONFIRMATION, "mary@example.invalid"},
        };
        for (const auto& [id, text] : entries)
            typeInto(sheet, id, QString::fromLatin1(text));
        qobject_cast<QComboBox*>(control(sheet, IDC_COUNTRY_LIST))->setCurrentIndex(0);
    }

    testing_support::RuntimeFolder runtime;
    registration_testing::RegistryFolder registry;
    testing_support::TestApplication program;
    testing_support::LanguageTables tables;
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    std::vector<std::string> boxes;
    platform::ui::MessageBoxHandler boxHandler{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDNO;
    }};
};

TEST_F(RegistrationWizardOnDesktop, IsOneWindowThroughEveryPageAndTakesTheOwnersClicksAndKeys) {
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        ASSERT_EQ(activePage(sheet), CWizEula::IDD);
        expectPageInFrame(sheet);
        EXPECT_FALSE(sheet.GetWizardButton(ID_WIZBACK)->isEnabled());
        clickRadio(sheet, IDC_EULA_ACCEPT);
        press(sheet, ID_WIZNEXT);

        ASSERT_EQ(activePage(sheet), CWizWelcome::IDD);
        expectPageInFrame(sheet);
        clickRadio(sheet, IDC_FIRST_REGISTRATION);
        clickRadio(sheet, IDC_INFORMED);
        press(sheet, ID_WIZBACK);
        ASSERT_EQ(activePage(sheet), CWizEula::IDD);
        expectPageInFrame(sheet);
        press(sheet, ID_WIZNEXT);
        press(sheet, ID_WIZNEXT);

        ASSERT_EQ(activePage(sheet), CWizPersonal::IDD);
        expectPageInFrame(sheet);
        fillOwnerDetails(sheet);
        press(sheet, ID_WIZNEXT);

        ASSERT_EQ(activePage(sheet), CWizFinish::IDD);
        expectPageInFrame(sheet);
        EXPECT_FALSE(sheet.GetWizardButton(ID_WIZNEXT)->isVisible());
        press(sheet, ID_WIZFINISH);
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_THAT(boxes, testing::IsEmpty());
    EXPECT_EQ(registration_testing::RegistryFolder::valueNames(HKEY_LOCAL_MACHINE, kRegistrationKey).size(),
              1u);
}

// Each page, as it shows, gives the focus to its first control that takes
// input: the owner types at once, without a click or a Tab first.
TEST_F(RegistrationWizardOnDesktop, EachPageGivesTheFocusToItsFirstControlSoThatKeysReachIt) {
    const auto focusedId = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? platform::ui::controlId(focused).value_or(0) : 0;
    };
    (void)runWizard([&](CRegSheet2& sheet) {
        ASSERT_EQ(activePage(sheet), CWizEula::IDD);
        EXPECT_EQ(focusedId(), IDC_EULA_ACCEPT);
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(control(sheet, IDC_EULA_ACCEPT))->isChecked());
        press(sheet, ID_WIZNEXT);

        ASSERT_EQ(activePage(sheet), CWizWelcome::IDD);
        EXPECT_EQ(focusedId(), IDC_PURCHASE_DATE);
        press(sheet, ID_WIZNEXT);

        ASSERT_EQ(activePage(sheet), CWizPersonal::IDD);
        EXPECT_EQ(focusedId(), IDC_TITLE_LIST);
        typeOnScreen(sheet, QStringLiteral("O"));
        EXPECT_EQ(qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST))->currentText(), "Other");
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(focusedId(), IDC_TITLE_TEXT);
        typeOnScreen(sheet, QStringLiteral("Dr"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(control(sheet, IDC_TITLE_TEXT))->text(), "Dr");

        // Shown again after Back: the first control again.
        press(sheet, ID_WIZBACK);
        ASSERT_EQ(activePage(sheet), CWizWelcome::IDD);
        EXPECT_EQ(focusedId(), IDC_PURCHASE_DATE);
    });
}

} // namespace
