// The registration wizard on the real X server, walked as a new owner walks
// it: one window through every page, clicks and keys where the owner sees
// the controls, and Back, Next and Finish moving between the pages.

#include "Saplow/SaplowResources.h"
#include "Zorelo/registration/RecordFields.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "Zorelo/wizard/RegSheet2.h"
#include "platform/clock/Clock.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/RegistrationIds.h"
#include "tests/Varlok/LanguageTables.h"
#include "tests/Zorelo/registration/RegistryFolder.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/FocusChecks.h"
#include "tests/desktop/PickerInput.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/SheetOnDesktop.h"
#include "tests/desktop/WaitUntil.h"
#include "tests/desktop/WhenShown.h"
#include "tests/support/LondonTime.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TestApplication.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace saplow::ids;
using desktop_testing::clickOnScreen;
using desktop_testing::pressKey;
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
    // Once the key that moves there has arrived.
    static bool pageShows(const CRegSheet2& sheet, UINT page) {
        return desktop_testing::waitUntil([&] { return activePage(sheet) == page; });
    }
    static int focusedId() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? platform::ui::controlId(focused).value_or(0) : 0;
    }
    static std::string focusedName() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? std::string(focused->metaObject()->className()) + " " + std::to_string(focusedId())
                       : std::string("nothing");
    }
    // The control as it is drawn, less what a scroll area shows inside its
    // frame, where a caret blinks.
    static QImage drawnAround(QWidget& control) {
        QImage drawn = control.grab().toImage();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&control)) {
            QPainter painter(&drawn);
            painter.fillRect(area->viewport()->geometry(), Qt::black);
        }
        return drawn;
    }
    // Tab moves the focus to the control, which then looks otherwise than before.
    static void expectTabShowsFocusOn(QWidget& control) {
        const QImage before = drawnAround(control);
        pressKey("Tab");
        ASSERT_TRUE(desktop_testing::focusReaches(control))
            << "Tab to " << platform::ui::controlId(&control).value_or(0) << " went to " << focusedName();
        EXPECT_NE(drawnAround(control), before)
            << "no sign of the focus on " << platform::ui::controlId(&control).value_or(0);
    }
    static QString textIn(const QWidget* edit) {
        if (const auto* line = qobject_cast<const QLineEdit*>(edit))
            return line->text();
        const auto* lines = qobject_cast<const QPlainTextEdit*>(edit);
        return lines ? lines->toPlainText() : QString();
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
        EXPECT_EQ(textIn(edit), text) << id;
    }
    // The licence accepted by clicks: the welcome page's purchase date, once
    // it holds the focus; none where it does not.
    static QDateEdit* reachPurchaseDate(CRegSheet2& sheet) {
        clickRadio(sheet, IDC_EULA_ACCEPT);
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizWelcome::IDD);
        auto* date = qobject_cast<QDateEdit*>(control(sheet, IDC_PURCHASE_DATE));
        return date && desktop_testing::focusReaches(*date) ? date : nullptr;
    }
    // The welcome page answered by clicks.
    static void answerWelcome(CRegSheet2& sheet) {
        clickRadio(sheet, IDC_FIRST_REGISTRATION);
        clickRadio(sheet, IDC_INFORMED);
        press(sheet, ID_WIZNEXT);
        ASSERT_EQ(activePage(sheet), CWizPersonal::IDD);
    }
    // The licence accepted and the welcome page answered, by clicks.
    static void reachOwnerDetails(CRegSheet2& sheet) {
        clickRadio(sheet, IDC_EULA_ACCEPT);
        press(sheet, ID_WIZNEXT);
        answerWelcome(sheet);
    }
    // The record as the registry keeps it for the server.
    static std::vector<BYTE> storedRecord() {
        using registration_testing::RegistryFolder;
        const auto names = RegistryFolder::valueNames(HKEY_LOCAL_MACHINE, kRegistrationKey);
        EXPECT_EQ(names.size(), 1u);
        if (names.empty())
            return {};
        return RegistryFolder::value(HKEY_LOCAL_MACHINE, kRegistrationKey, names.front())
            .value_or(std::vector<BYTE>());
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

// Each page shows where its focus is from its first moment, reached by
// clicks as by keys: the licence choice, the purchase date, the title list
// (where a letter then chooses the title) and, on the finish page, Finish.
TEST_F(RegistrationWizardOnDesktop, EachPageShowsItsFocusAsItShows) {
    const desktop_testing::SteadyCaret steady;
    (void)runWizard([&](CRegSheet2& sheet) {
        ASSERT_EQ(activePage(sheet), CWizEula::IDD);
        desktop_testing::expectFocusShownAsKeysShowIt(*control(sheet, IDC_EULA_ACCEPT));
        clickRadio(sheet, IDC_EULA_ACCEPT);
        press(sheet, ID_WIZNEXT);
        ASSERT_EQ(activePage(sheet), CWizWelcome::IDD);
        desktop_testing::expectFocusShownAsKeysShowIt(*control(sheet, IDC_PURCHASE_DATE));
        answerWelcome(sheet);
        auto* titles = qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST));
        ASSERT_TRUE(titles);
        desktop_testing::expectFocusShownAsKeysShowIt(*titles);
        typeOnScreen(sheet, QStringLiteral("M"));
        EXPECT_EQ(titles->currentText().toStdString(), "Mr.");
        fillOwnerDetails(sheet);
        press(sheet, ID_WIZNEXT);
        ASSERT_EQ(activePage(sheet), CWizFinish::IDD);
        desktop_testing::expectFocusShownAsKeysShowIt(*sheet.GetWizardButton(ID_WIZFINISH));
        pressKey("b", "Alt_L");
        ASSERT_TRUE(pageShows(sheet, CWizPersonal::IDD));
        desktop_testing::expectFocusShownAsKeysShowIt(*titles);
    });
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// Each box of the owner page names a field: once Return has closed it, the
// keys typed go to that field, replacing what it held. The owner presses
// Enter, fills the field named, and presses Enter again until the finish page.
TEST_F(RegistrationWizardOnDesktop, AfterEachBoxOfTheOwnerPageTheKeysGoToTheFieldItNames) {
    const struct {
        int field;
        const char* box;
        const char* typed;
    } answers[] = {
        {IDC_TITLE_LIST, "Please choose your title.", "O"},
        {IDC_TITLE_TEXT, "Please enter your title.", "Dr"},
        {IDC_FIRST_NAME, "Please enter your first name, in letters only.", "M4ry"},
        {IDC_FIRST_NAME, "Please enter your first name, in letters only.", "Mary"},
        {IDC_SURNAME, "Please enter your surname, in letters only.", "Example"},
        {IDC_ADDRESS1, "Please enter the first line of your address.", "1 High St"},
        {IDC_TOWN, "Please enter your town.", "Leeds"},
        {IDC_POSTCODE, "Please enter a valid post code.", "LS1 1AA"},
        {IDC_DAY_PHONE, "Please enter at least one telephone number, in digits only.", "0113 496 0000"},
        {IDC_EMAIL, "Please enter your e-mail address.", "mary@example.invalid"},
        {IDC_EMAIL_CONFIRMATION, "The e-mail address and its confirmation differ.", "mary@example.invalid"},
    };
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        reachOwnerDetails(sheet);
        // The post code is checked for the UK.
        qobject_cast<QComboBox*>(control(sheet, IDC_COUNTRY_LIST))->setCurrentIndex(0);
        const platform::ui::MessageBoxHandler shownBoxes{nullptr};
        for (const auto& [field, box, typed] : answers) {
            SCOPED_TRACE(box);
            EXPECT_EQ(desktop_testing::boxClosedByReturn(sheet, [] { pressKey("Return"); }), box);
            QWidget* named = control(sheet, field);
            ASSERT_TRUE(desktop_testing::focusReaches(*named)) << "the keys go to " << focusedName();
            typeOnScreen(sheet, QString::fromLatin1(typed));
            EXPECT_EQ(textIn(named).toStdString(), field == IDC_TITLE_LIST ? "" : typed);
        }
        EXPECT_EQ(qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST))->currentText().toStdString(),
                  "Other");
        pressKey("Return");
        EXPECT_TRUE(pageShows(sheet, CWizFinish::IDD));
    });
    EXPECT_EQ(result, -2);
    const auto& record = program.GetRegistrationBuffers().record;
    EXPECT_EQ(FieldBytes(record, record_fields::TitleText), "Dr");
    EXPECT_EQ(FieldBytes(record, record_fields::FirstName), "Mary");
    EXPECT_EQ(FieldBytes(record, record_fields::Surname), "Example");
    EXPECT_EQ(FieldBytes(record, record_fields::Email), "mary@example.invalid");
}

// The purchase date is one Tab stop: Tab and Shift+Tab leave it for the
// page's other controls and the opposite key comes back to it; inside it the
// arrows move between its fields, and the day typed field by field is the
// one the record keeps.
TEST_F(RegistrationWizardOnDesktop, ThePurchaseDateIsOneTabStopAndTheRecordKeepsTheDayTypedIntoIt) {
    const desktop_testing::DayMonthYearPickers dates;
    (void)runWizard([&](CRegSheet2& sheet) {
        QDateEdit* date = reachPurchaseDate(sheet);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->currentSection(), QDateTimeEdit::DaySection);
        desktop_testing::typeFields(sheet, {"15", "08", "2023"});
        EXPECT_EQ(date->currentSection(), QDateTimeEdit::YearSection);
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Left);
        EXPECT_EQ(date->currentSection(), QDateTimeEdit::MonthSection);
        EXPECT_EQ(date->date(), QDate(2023, 8, 15));

        for (const bool back : {false, true}) {
            pressKey("Tab", back ? "Shift_L" : nullptr);
            EXPECT_TRUE(desktop_testing::waitUntil([&] { return QApplication::focusWidget() != date; }))
                << (back ? "Shift+Tab" : "Tab") << " stayed in the picker";
            pressKey("Tab", back ? nullptr : "Shift_L");
            EXPECT_TRUE(desktop_testing::focusReaches(*date))
                << (back ? "Tab" : "Shift+Tab") << " back went to " << focusedName();
        }
        answerWelcome(sheet);
    });
    const DWORD purchased = FieldNumber(program.GetRegistrationBuffers().record, record_fields::PurchaseDate);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(purchased).date(), QDate(2023, 8, 15));
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// In each locale the purchase date shows and takes the year's four digits,
// also where the locale's own short date has two, and the record keeps the
// day typed.
TEST_F(RegistrationWizardOnDesktop, ThePurchaseDateTakesTheFourDigitYearInEachLocale) {
    const struct {
        const char* locale;
        std::initializer_list<const char*> typed;
        const char* shown;
    } cases[] = {
        {"C.UTF-8", {"15", "08", "2025"}, "15 08 2025"},
        {"en_US.UTF-8", {"08", "15", "2025"}, "8/15/2025"},
        {"de_DE.UTF-8", {"15", "08", "2025"}, "15.08.2025"},
    };
    for (const auto& [locale, typed, shown] : cases) {
        SCOPED_TRACE(locale);
        const desktop_testing::ProcessLocale running(locale);
        ASSERT_TRUE(running.installed()) << "scripts/setup makes the locale";
        (void)runWizard([&](CRegSheet2& sheet) {
            QDateEdit* date = reachPurchaseDate(sheet);
            ASSERT_TRUE(date);
            desktop_testing::typeFields(sheet, typed);
            EXPECT_EQ(date->text().toStdString(), shown);
            answerWelcome(sheet);
        });
        const DWORD purchased =
            FieldNumber(program.GetRegistrationBuffers().record, record_fields::PurchaseDate);
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(purchased).date(), QDate(2025, 8, 15));
    }
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// A purchase date typed field by field in the order the locale writes it is
// the date the record keeps: each field typed stands while the others follow,
// whatever month the picker showed between.
TEST_F(RegistrationWizardOnDesktop, ThePurchaseDateTypedFieldByFieldInTheLocalesOrderIsTheDateKept) {
    constexpr std::time_t kLastSecond = std::numeric_limits<std::uint32_t>::max();
    for (const desktop_testing::DateTypedByField& row : desktop_testing::datesTypedByField()) {
        SCOPED_TRACE(row);
        const desktop_testing::ProcessLocale running(row.locale);
        ASSERT_TRUE(running.installed()) << "scripts/setup makes the locale";
        // The page shows the day it opens on; by the time the owner types,
        // every date the picker holds lies before now.
        const std::time_t opened =
            std::min(QDateTime(row.shown, QTime(12, 0)).toSecsSinceEpoch(), qint64{kLastSecond});
        platform::ManualClock clock(opened);
        const platform::ScopedClock useClock(clock);
        (void)runWizard([&](CRegSheet2& sheet) {
            QDateEdit* date = reachPurchaseDate(sheet);
            ASSERT_TRUE(date);
            clock.set(kLastSecond);
            desktop_testing::typeDate(sheet, *date, row);
            EXPECT_EQ(date->date(), row.typed);
            answerWelcome(sheet);
        });
        const DWORD purchased =
            FieldNumber(program.GetRegistrationBuffers().record, record_fields::PurchaseDate);
        const QTime kept = QDateTime::fromSecsSinceEpoch(opened).time();
        EXPECT_EQ(purchased, std::min(QDateTime(row.typed, kept).toSecsSinceEpoch(), qint64{kLastSecond}));
    }
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// The record keeps the purchase date as a DWORD of seconds: its first day
// typed at a time of day before the first second (London was an hour ahead
// of UTC in 1970) is kept as that second, never as a time after it wrapped.
TEST_F(RegistrationWizardOnDesktop, ThePurchaseDateOnItsFirstDayIsKeptWithinTheRecordsSeconds) {
    const device_testing::LondonTime london;
    const desktop_testing::DayMonthYearPickers dates;
    platform::ManualClock clock(QDateTime(QDate(2025, 1, 15), QTime(0, 30)).toSecsSinceEpoch());
    const platform::ScopedClock useClock(clock);
    (void)runWizard([&](CRegSheet2& sheet) {
        QDateEdit* date = reachPurchaseDate(sheet);
        ASSERT_TRUE(date);
        desktop_testing::typeFields(sheet, {"01", "01", "1970"});
        EXPECT_EQ(date->date(), QDate(1970, 1, 1));
        answerWelcome(sheet);
    });
    EXPECT_EQ(FieldNumber(program.GetRegistrationBuffers().record, record_fields::PurchaseDate), 0u);
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// What each window's title bar offers, as the window manager reads it from
// the window: the wizard nothing, as closing it by the frame does nothing; a
// dialog and a box that Escape answers Close alone; a Yes/No box nothing.
TEST_F(RegistrationWizardOnDesktop, EachWindowsTitleBarOffersTheButtonsOfItsTemplatesStyles) {
    using desktop_testing::TitleBarButtons;
    const auto named = [](const std::optional<TitleBarButtons>& buttons) {
        if (!buttons)
            return std::string("no hints read");
        std::string names;
        for (const auto& [offered, name] :
             {std::pair{buttons->minimise, "minimise "}, std::pair{buttons->maximise, "maximise "},
              std::pair{buttons->close, "close "}})
            if (offered)
                names += name;
        return names.empty() ? std::string("none") : names;
    };
    const auto whileShown = [](QWidget& window) {
        window.show();
        EXPECT_TRUE(desktop_testing::waitUntilActive(window)) << window.windowTitle().toStdString();
        const std::optional<TitleBarButtons> buttons = desktop_testing::hintedTitleBarButtons(window);
        window.hide();
        return buttons;
    };
    std::optional<TitleBarButtons> wizard;
    (void)runWizard([&](CRegSheet2& sheet) {
        wizard = desktop_testing::hintedTitleBarButtons(sheet);
        sheet.close();
        EXPECT_TRUE(sheet.isVisible()) << "closed by the frame";
    });
    CDialog filter(IDD_FILTER);
    ASSERT_TRUE(filter.Create());
    const auto question =
        platform::ui::makeMessageBox("Delete the journey?", MB_YESNO | MB_ICONQUESTION, "Journeys", nullptr);
    const auto notice = platform::ui::makeMessageBox("Journeys saved.", MB_OK, "Journeys", nullptr);

    const struct {
        const char* window;
        std::optional<TitleBarButtons> shown;
        TitleBarButtons given;
    } windows[] = {
        {"the wizard", wizard, {}},
        {"a dialog", whileShown(filter), {.close = true}},
        {"a Yes/No box", whileShown(*question), {}},
        {"an OK box", whileShown(*notice), {.close = true}},
    };
    for (const auto& [window, shown, given] : windows)
        EXPECT_EQ(named(shown), named(given)) << window;
}

// The licence question, asked when nothing is chosen, is a Yes/No box:
// Escape and the frame's Close leave it asking and the wizard on the licence
// page; Yes then accepts the licence and the wizard goes on.
TEST_F(RegistrationWizardOnDesktop, TheLicenceQuestionWaitsThroughEscapeAndTheFramesCloseForYesOrNo) {
    platform::ui::MessageBoxHandler shownBoxes{nullptr};
    (void)runWizard([&](CRegSheet2& sheet) {
        desktop_testing::WhenShown question(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
            [&](QWidget& box) {
                desktop_testing::expectOnlyItsButtonsEnd(box);
                EXPECT_EQ(activePage(sheet), CWizEula::IDD);
                clickOnScreen(box, *static_cast<QMessageBox&>(box).button(QMessageBox::Yes));
            });
        press(sheet, ID_WIZNEXT);
        ASSERT_TRUE(pageShows(sheet, CWizWelcome::IDD));
        EXPECT_TRUE(question.done());
        EXPECT_TRUE(
            qobject_cast<QAbstractButton*>(sheet.GetPage(0)->GetDlgItem(IDC_EULA_ACCEPT))->isChecked());
    });
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// After Yes on the licence question the welcome page shows while the
// wizard's window waits for the window manager to activate it again: keys
// typed in that moment reach the purchase date, which holds the window's
// focus, before its focus-in does. Another window of the wizard's, active
// until the test lets the wizard's window have its turn, holds that moment.
TEST_F(RegistrationWizardOnDesktop, ThePurchaseDateTakesTheDigitsTypedBeforeItsWindowIsActiveAgain) {
    const desktop_testing::DayMonthYearPickers dates;
    platform::ui::MessageBoxHandler shownBoxes{nullptr};
    (void)runWizard([&](CRegSheet2& sheet) {
        QWidget hold(&sheet, Qt::Tool);
        hold.resize(200, 100);
        hold.show();
        hold.activateWindow();
        ASSERT_TRUE(desktop_testing::waitUntilActive(hold));
        desktop_testing::WhenShown question(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
            [](QWidget& box) { static_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click(); });
        sheet.GetWizardButton(ID_WIZNEXT)->click();
        ASSERT_TRUE(question.done());
        ASSERT_EQ(activePage(sheet), CWizWelcome::IDD);
        auto* date = qobject_cast<QDateEdit*>(control(sheet, IDC_PURCHASE_DATE));
        ASSERT_TRUE(date);
        ASSERT_TRUE(desktop_testing::waitUntilActive(hold));
        ASSERT_EQ(sheet.focusWidget(), date);
        ASSERT_FALSE(date->hasFocus());

        desktop_testing::typeFields(sheet, {"15", "0"});
        sheet.activateWindow();
        ASSERT_TRUE(desktop_testing::focusReaches(*date));
        desktop_testing::typeFields(sheet, {"8", "2023"});
        EXPECT_EQ(date->date(), QDate(2023, 8, 15));
        answerWelcome(sheet);
    });
    const DWORD purchased = FieldNumber(program.GetRegistrationBuffers().record, record_fields::PurchaseDate);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(purchased).date(), QDate(2023, 8, 15));
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// Each Tab stop of the licence page shows that it holds the focus, and only
// what takes keys is a stop: the choice (Space accepts), the licence text
// (the arrows and Page Down scroll it) and Next, which shows the focus
// beside being the default (Space goes to the next page).
TEST_F(RegistrationWizardOnDesktop, EveryTabStopOfTheLicencePageShowsItsFocusAndTakesKeys) {
    (void)runWizard([&](CRegSheet2& sheet) {
        ASSERT_EQ(activePage(sheet), CWizEula::IDD);
        auto* accept = qobject_cast<QAbstractButton*>(control(sheet, IDC_EULA_ACCEPT));
        auto* licence = qobject_cast<QAbstractScrollArea*>(control(sheet, IDC_EULA_TEXT));
        QAbstractButton* next = sheet.GetWizardButton(ID_WIZNEXT);
        ASSERT_TRUE(accept && licence && next);
        ASSERT_TRUE(desktop_testing::focusReaches(*accept));
        pressKey("space");
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return accept->isChecked(); })) << "Space on the choice";

        // Round the page back to the first stop.
        expectTabShowsFocusOn(*licence);
        const QScrollBar& bar = *licence->verticalScrollBar();
        ASSERT_GT(bar.maximum(), bar.singleStep()) << "a licence longer than its box by more than a line";
        for (const char* key : {"Down", "Page_Down"}) {
            const int before = bar.value();
            pressKey(key);
            EXPECT_TRUE(desktop_testing::waitUntil([&] { return bar.value() > before; }))
                << key << " left the licence at " << before;
        }
        expectTabShowsFocusOn(*next);
        expectTabShowsFocusOn(*accept);

        pressKey("Tab", "Shift_L");
        ASSERT_TRUE(desktop_testing::focusReaches(*next)) << "Shift+Tab went to " << focusedName();
        pressKey("space");
        EXPECT_TRUE(pageShows(sheet, CWizWelcome::IDD)) << "Space on Next";
    });
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// A multi-line edit frames its focus as a single-line edit does: the
// address lines among the owner's other fields.
TEST_F(RegistrationWizardOnDesktop, TheAddressLinesShowTheirFocusAsTheSingleLineFieldsDo) {
    (void)runWizard([&](CRegSheet2& sheet) {
        reachOwnerDetails(sheet);
        ASSERT_TRUE(desktop_testing::focusReaches(*control(sheet, IDC_TITLE_LIST)));
        for (const int id : {IDC_FIRST_NAME, IDC_SURNAME, IDC_ADDRESS1, IDC_ADDRESS2, IDC_TOWN})
            expectTabShowsFocusOn(*control(sheet, id));
    });
}

// Tab and Shift+Tab move on from every field of the owner page, the two
// address lines too: each field holds only what was typed into it, and so
// does the record that goes to the server.
TEST_F(RegistrationWizardOnDesktop, TabAndShiftTabMoveFromFieldToFieldAndEachKeepsItsOwnText) {
    // In tab order after the title list; the country list is only passed.
    const std::pair<int, const char*> fields[] = {
        {IDC_FIRST_NAME, "Mary"},
        {IDC_SURNAME, "Example"},
        {IDC_ADDRESS1, "1 High St"},
        {IDC_ADDRESS2, "Flat 2"},
        {IDC_TOWN, "Leeds"},
        {IDC_COUNTY, "West Yorkshire"},
        {IDC_POSTCODE, "LS1 1AA"},
        {IDC_COUNTRY_LIST, ""},
        {IDC_DAY_PHONE, "0113 496 0000"},
        {IDC_EVENING_PHONE, "0113 496 0001"},
        {IDC_MOBILE_PHONE, "07700 900000"},
        {IDC_FAX, "0113 496 0002"},
        {IDC_EMAIL, "mary@example.invalid"},
        {IDC_EMAIL_CONFIRMATION, "mary@example.invalid"},
    };
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        reachOwnerDetails(sheet);
        ASSERT_TRUE(desktop_testing::focusReaches(*control(sheet, IDC_TITLE_LIST)));
        typeOnScreen(sheet, QStringLiteral("M"));
        for (const auto& [id, text] : fields) {
            pressKey("Tab");
            ASSERT_TRUE(desktop_testing::focusReaches(*control(sheet, id)))
                << "Tab to " << id << " stayed on " << focusedId();
            typeOnScreen(sheet, QString::fromLatin1(text));
        }
        for (auto field = std::rbegin(fields) + 1; field != std::rend(fields); ++field) {
            pressKey("Tab", "Shift_L");
            ASSERT_TRUE(desktop_testing::focusReaches(*control(sheet, field->first)))
                << "Shift+Tab to " << field->first << " stayed on " << focusedId();
        }
        for (const auto& [id, text] : fields) {
            if (id != IDC_COUNTRY_LIST) {
                EXPECT_EQ(textIn(control(sheet, id)), QString::fromLatin1(text)) << id;
            }
        }
        press(sheet, ID_WIZNEXT);
        ASSERT_EQ(activePage(sheet), CWizFinish::IDD);
        press(sheet, ID_WIZFINISH);
    });
    ASSERT_EQ(result, ID_WIZFINISH);
    EXPECT_THAT(boxes, testing::IsEmpty());
    const std::vector<BYTE> stored = storedRecord();
    ASSERT_EQ(stored.size(), kRegistrationRecordSize);
    // The purchase date is the time of the run in binary, which may hold a tab's byte.
    std::vector<BYTE> texts = stored;
    ZeroField(texts, record_fields::PurchaseDate);
    EXPECT_THAT(texts, testing::Not(testing::Contains(BYTE('\t'))));
    EXPECT_EQ(FieldBytes(stored, record_fields::Address1), "1 High St");
    EXPECT_EQ(FieldBytes(stored, record_fields::Address2), "Flat 2");
    EXPECT_EQ(FieldBytes(stored, record_fields::Town), "Leeds");
    EXPECT_EQ(FieldBytes(stored, record_fields::Postcode), "LS1 1AA");
}

// Enter presses Next on every page, also from an address line, which keeps
// no new line, and Finish on the last page while Finish is enabled.
TEST_F(RegistrationWizardOnDesktop, EnterPressesNextOnEveryPageAndFinishOnTheLastWhileItIsEnabled) {
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        ASSERT_EQ(activePage(sheet), CWizEula::IDD);
        clickRadio(sheet, IDC_EULA_ACCEPT);
        pressKey("Return");
        ASSERT_TRUE(pageShows(sheet, CWizWelcome::IDD));
        clickRadio(sheet, IDC_FIRST_REGISTRATION);
        clickRadio(sheet, IDC_INFORMED);
        pressKey("Return");
        ASSERT_TRUE(pageShows(sheet, CWizPersonal::IDD));
        fillOwnerDetails(sheet);
        clickOnScreen(sheet, *control(sheet, IDC_ADDRESS1));
        pressKey("Return");
        ASSERT_TRUE(pageShows(sheet, CWizFinish::IDD));
        sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
        pressKey("Return");
        EXPECT_TRUE(sheet.isVisible()) << "a greyed Finish is not pressed";
        sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        pressKey("Return");
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return !sheet.isVisible(); }));
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_THAT(boxes, testing::IsEmpty());
    EXPECT_EQ(FieldBytes(program.GetRegistrationBuffers().record, record_fields::Address1), "1 Nowhere Lane");
}

// The finish page has no Tab stop: however it is reached from an address
// line, the focus goes to Finish, the default button, and what is typed
// there edits no field of the owner page behind it. Back shows the address
// as it was typed, and Next and Finish store that.
TEST_F(RegistrationWizardOnDesktop, APageWithoutATabStopHoldsTheFocusOnItsDefaultButton) {
    const struct {
        const char* way;
        std::function<void(CRegSheet2&)> toFinish;
    } ways[] = {
        {"Enter", [](CRegSheet2&) { pressKey("Return"); }},
        {"Alt+N", [](CRegSheet2&) { pressKey("n", "Alt_L"); }},
        {"a click on Next", [](CRegSheet2& sheet) { press(sheet, ID_WIZNEXT); }},
        {"the sheet's own move", [](CRegSheet2& sheet) { (void)sheet.SetActivePage(3); }},
    };
    for (const auto& [way, toFinish] : ways) {
        SCOPED_TRACE(way);
        const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
            reachOwnerDetails(sheet);
            fillOwnerDetails(sheet);
            QWidget* address = control(sheet, IDC_ADDRESS1);
            clickOnScreen(sheet, *address);
            ASSERT_TRUE(desktop_testing::focusReaches(*address));
            toFinish(sheet);
            ASSERT_TRUE(pageShows(sheet, CWizFinish::IDD));
            QAbstractButton* finish = sheet.GetWizardButton(ID_WIZFINISH);
            EXPECT_TRUE(desktop_testing::focusReaches(*finish)) << "the focus is on " << focusedName();
            pressKey("n");
            pressKey("q", "Shift_L");
            pressKey("n", "Alt_L");
            // Keys arrive in order: once Back has moved, the keys before it are done.
            pressKey("b", "Alt_L");
            ASSERT_TRUE(pageShows(sheet, CWizPersonal::IDD));
            EXPECT_EQ(textIn(address).toStdString(), "1 Nowhere Lane");
            // The page fills its lists anew as it shows: the title is chosen again.
            qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST))->setCurrentIndex(0);
            press(sheet, ID_WIZNEXT);
            ASSERT_TRUE(pageShows(sheet, CWizFinish::IDD)) << testing::PrintToString(boxes);
            press(sheet, ID_WIZFINISH);
        });
        ASSERT_EQ(result, ID_WIZFINISH);
        const std::vector<BYTE> stored = storedRecord();
        ASSERT_EQ(stored.size(), kRegistrationRecordSize);
        EXPECT_EQ(FieldBytes(stored, record_fields::Address1), "1 Nowhere Lane");
    }
    EXPECT_THAT(boxes, testing::IsEmpty());
}

// An address line keeps no new line for Enter, which presses Next, but
// Ctrl+Enter makes one there.
TEST_F(RegistrationWizardOnDesktop, CtrlEnterMakesANewLineInAnAddressLineAndEnterPressesNext) {
    (void)runWizard([&](CRegSheet2& sheet) {
        reachOwnerDetails(sheet);
        fillOwnerDetails(sheet);
        QWidget* address = control(sheet, IDC_ADDRESS1);
        ASSERT_TRUE(address);
        clickOnScreen(sheet, *address);
        ASSERT_TRUE(desktop_testing::focusReaches(*address));
        pressKey("End");
        pressKey("Return", "Control_L");
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return textIn(address) == "1 Nowhere Lane\n"; }))
            << "Ctrl+Enter left " << textIn(address).toStdString();
        typeOnScreen(sheet, QStringLiteral("Upper Town"));
        EXPECT_EQ(textIn(address).toStdString(), "1 Nowhere Lane\nUpper Town");
        pressKey("Return");
        ASSERT_TRUE(pageShows(sheet, CWizFinish::IDD));
        EXPECT_EQ(textIn(address).toStdString(), "1 Nowhere Lane\nUpper Town") << "Enter made a line";
    });
    EXPECT_THAT(boxes, testing::IsEmpty());
}

} // namespace
