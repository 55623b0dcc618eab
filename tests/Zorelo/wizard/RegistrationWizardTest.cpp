// The registration wizard walked page by page offscreen, as the owner does:
// what each page asks, where it lets the owner go, what Finish stores, and
// that the server session uploads exactly that record.

#include "Saplow/SaplowResources.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/registration/RegistrationStores.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "Zorelo/wizard/RegSheet2.h"
#include "common/SerialNumberText.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ShellOpen.h"
#include "resource_ids/RegistrationIds.h"
#include "resource_ids/SharedIds.h"
#include "tests/Zorelo/registration/RegistryFolder.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <deque>
#include <functional>

namespace {

using namespace saplow::ids;

using registration_testing::RegistryFolder;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// The top byte 0x43 is the ASCII code of C and the remaining 0x000100 is 256, which gives
// kSerialText its letter and its eight digits. The two constants must change together.
constexpr DWORD kSerialNumber = 0x43000100;
constexpr const char* kSerialText = "C00000256";
constexpr const char* kAskLicence = "Do you accept the licence?";
constexpr const char* kAskKeepInformed = "Shall we keep you informed?";
constexpr const char* kNotSaved = "The details were not saved.";
constexpr const char* kNoTitle = "Please choose a title.";
constexpr const char* kBadFirstName = "Please check your first name.";

// Stands in for the desktop's opener of links.
struct LinkRecorder {
    // Links in the order they were opened; a test that runs the wizard twice finds the links of
    // both runs here.
    QStringList opened;
    // The handler keeps a pointer to this object, so a recorder must stay where it was made. It
    // comes after the list it fills and is destroyed before it.
    platform::ui::LinkHandler handler{
        [this](const std::string& link) { opened << QString::fromStdString(link); }};
};

// Adds a licence folder, a small English text table, and recorders for boxes and links to the
// session fixture. The scripts therefore drive a real CRegSheet2, and the same test can go on to a
// server session with the record just stored.
class RegistrationWizard : public session_testing::SessionFixture {
protected:
    // The members are made before this body runs, so the licence folder and the box handler are
    // ready here. The table holds one "id, tab, text" line for each text the tests compare or
    // need.
    RegistrationWizard() {
        testing_support::writeFile(
            folder.file("KTRESeng.str"),
            std::string("107\twww.corvantis.example\n131\tsupport@corvantis.example\n") +
                "33697\tWelcome%s to registration.\n33699\t" + kNoTitle + "\n33700\t" + kBadFirstName +
                "\n37012\t" + kAskLicence + "\n37021\t" + kAskKeepInformed + "\n37200\t" + kNotSaved +
                "\n33669\t" + session_testing::kNotAnsweringText + "\n");
        // The program gets a bare pointer while the unique_ptr keeps the ownership, so the manager
        // must not be replaced while a wizard is using it.
        translations = std::make_unique<CTranslationsManager>(false, folder.path().c_str(), false, nullptr,
                                                              eLangEnglish);
        program.setTranslationsManager(translations.get());
        testing_support::writeFile(licences.file("eula_eng.txt"), "Our licence.");
    }

    // Runs the wizard as the registration check does, with the script playing the owner.
    INT_PTR runWizard(const std::function<void(CRegSheet2&)>& script) {
        // The constructor clears both registration buffers, so the serial number has to be put in
        // after it. Put in earlier, it would be wiped and the record would be stored under another
        // name.
        CRegSheet2 sheet("Registration Document", nullptr, 0);
        sheet.SetLicenceFolder(licences.path());
        PutDocumentSerial(buffers().document, kSerialNumber);
        // The zero timer fires once an event loop runs, which is inside DoModal. Tying it to the
        // sheet cancels it if the sheet is destroyed first, and capturing by reference works
        // because DoModal blocks until the sheet has ended.
        QTimer::singleShot(0, &sheet, [&] {
            script(sheet);
            // A script that stopped half way must not leave the wizard waiting.
            if (sheet.isVisible())
                sheet.EndDialog(-2);
        });
        // A script that ends nothing itself gives -2, which differs from ID_WIZFINISH and
        // IDCANCEL, so a test that compares the result notices it.
        return sheet.DoModal();
    }

    // The buffers belong to the program and not to the sheet, which is why tests can still read
    // the record after runWizard has returned.
    RegistrationBuffers& buffers() { return program.GetRegistrationBuffers(); }

    // Searches the active page and no other, so a script must have moved to the right page before
    // it asks for a control. The result is null when no page is active.
    static QWidget* control(CRegSheet2& sheet, int id) {
        CPropertyPage* page = sheet.GetActivePage();
        return page ? page->GetDlgItem(id) : nullptr;
    }
    // The keys go to the edit as it stands and nothing is cleared first, so a second call adds to
    // the earlier text. The text is read as UTF-8. A failed ASSERT leaves this helper but not the
    // script that called it.
    static void type(CRegSheet2& sheet, int id, const std::string& text) {
        QWidget* edit = control(sheet, id);
        ASSERT_TRUE(edit) << id;
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // setCurrentIndex emits currentIndexChanged but not activated, so a page that reacted to
    // activated alone would miss a choice made here.
    static void choose(CRegSheet2& sheet, int id, int index) {
        auto* list = qobject_cast<QComboBox*>(control(sheet, id));
        ASSERT_TRUE(list) << id;
        list->setCurrentIndex(index);
    }
    // Suits check boxes, radio buttons and push buttons alike, since they share QAbstractButton.
    // click() does nothing on a disabled button.
    static void click(CRegSheet2& sheet, int id) {
        auto* button = qobject_cast<QAbstractButton*>(control(sheet, id));
        ASSERT_TRUE(button) << id;
        button->click();
    }
    // Presses a wizard button the owner can see.
    static void press(CRegSheet2& sheet, int id) {
        // Clicking a disabled button would silently do nothing and the script would fail somewhere
        // later. Checking first reports the id of the button that could not be pressed.
        QAbstractButton* button = sheet.GetWizardButton(id);
        ASSERT_TRUE(button && button->isVisibleTo(&sheet) && button->isEnabled()) << id;
        button->click();
    }
    // Gives 0 when there is no active page, so a comparison with a page's IDD fails instead of
    // following a null pointer.
    static UINT activePage(const CRegSheet2& sheet) {
        const CPropertyPage* page = sheet.GetActivePage();
        return page ? page->GetTemplateId() : 0;
    }

    static void acceptLicence(CRegSheet2& sheet) {
        click(sheet, IDC_EULA_ACCEPT);
        press(sheet, ID_WIZNEXT);
    }
    // Clicks both registration choices, one after the other. The test of the stored record then
    // expects RegisteredBefore to be 0 and KeepInformed to be 1.
    static void answerWelcome(CRegSheet2& sheet) {
        click(sheet, IDC_FIRST_REGISTRATION);
        click(sheet, IDC_REGISTERED_BEFORE);
        click(sheet, IDC_INFORMED);
        press(sheet, ID_WIZNEXT);
    }
    // Must run on the personal page. The values include a hyphen, an apostrophe and a pound sign,
    // so that the page's checks and the conversion to record bytes meet more than plain letters.
    static void fillOwnerDetails(CRegSheet2& sheet) {
        // Index 4 is the last of the five titles. It is chosen before "Dr" is typed because the
        // title edit is hidden while nothing is chosen.
        choose(sheet, IDC_TITLE_LIST, 4);
        type(sheet, IDC_TITLE_TEXT, "Dr");
        type(sheet, IDC_FIRST_NAME, "Mary-Jo");
        type(sheet, IDC_SURNAME, "O'Example");
        type(sheet, IDC_ADDRESS1, "1 Nowhere Lane");
        type(sheet, IDC_ADDRESS2, "Flat £2");
        type(sheet, IDC_TOWN, "Testborough");
        type(sheet, IDC_POSTCODE, "ZZ99 9ZZ");
        choose(sheet, IDC_COUNTRY_LIST, 0);
        type(sheet, IDC_DAY_PHONE, "01632 960001");
        type(sheet, IDC_EMAIL, "mary@example.invalid");
        type(sheet, IDC_EMAIL_CONFIRMATION, "mary@example.invalid");
    }

    // Boxes go here; each question takes the next answer.
    std::vector<std::string> boxes;
    // Answers are taken from the front, one for each box. With none left a box gets IDOK, so a
    // test that expects a yes or no must queue it before the run.
    std::deque<int> answers;
    // Uses boxes and answers through this, so it is declared after them and is destroyed before
    // they are.
    platform::ui::MessageBoxHandler boxHandler{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    testing_support::TempFolder licences;
    // Has to stay attached as long as a sheet may still build a page from its templates.
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    LinkRecorder links;
};

// Follows one record through three places: the program's buffer, the registry value and the reply
// to the server. The buffer is compared with the registry, then the registry with the reply.
TEST_F(RegistrationWizard, FinishStoresTheRecordThatTheSessionUploadsByteForByte) {
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        acceptLicence(sheet);
        answerWelcome(sheet);
        fillOwnerDetails(sheet);
        press(sheet, ID_WIZNEXT);
        ASSERT_EQ(activePage(sheet), CWizFinish::IDD);
        press(sheet, ID_WIZFINISH);
    });
    ASSERT_EQ(result, ID_WIZFINISH);
    EXPECT_THAT(boxes, IsEmpty());
    // One value is expected, and its name is the formatted serial number.
    EXPECT_THAT(RegistryFolder::valueNames(HKEY_LOCAL_MACHINE, kRegistrationKey), ElementsAre(kSerialText));
    const auto stored = RegistryFolder::value(HKEY_LOCAL_MACHINE, kRegistrationKey, kSerialText);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), kRegistrationRecordSize);
    const RegistrationRecord& record = buffers().record;
    EXPECT_TRUE(std::equal(stored->begin(), stored->end(), record.begin()));
    EXPECT_EQ(FieldBytes(record, record_fields::SerialText), kSerialText);
    // The script leaves the date alone and the record starts as zeros, so a date other than 0 must
    // have come from the wizard itself.
    EXPECT_NE(FieldNumber(record, record_fields::PurchaseDate), 0u);
    EXPECT_EQ(FieldNumber(record, record_fields::RegisteredBefore), 0u);
    EXPECT_EQ(FieldNumber(record, record_fields::KeepInformed), 1u);
    EXPECT_EQ(FieldBytes(record, record_fields::TitleText), "Dr");
    // The pound sign is two bytes in UTF-8 but the single byte A3 in the record. The literal is
    // split because a hex escape takes every hex digit that follows, and would otherwise swallow
    // the 2.
    EXPECT_EQ(FieldBytes(record, record_fields::Address2), "Flat \xA3"
                                                           "2");
    // Bytes 528 to 541 and 596 to 711 must still be zero after Finish.
    EXPECT_THAT(std::span(record).subspan(528, 14), Each(0));
    EXPECT_THAT(std::span(record).subspan(596, 116), Each(0));

    // The session is given the same serial number the wizard stored the record under, and this has
    // to happen before it starts.
    dialog->serialNumber = kSerialNumber;
    dialog->serialText = FormatSerialNumber(kSerialNumber);
    startSession();
    const session_testing::Bytes reply = exchange("RIN", 723);
    ASSERT_EQ(reply.size(), 723u);
    EXPECT_TRUE(std::equal(stored->begin(), stored->end(), reply.begin()));
    // The last three of the 723 bytes are this trailer, which leaves 720 bytes in front of it.
    EXPECT_THAT(std::span(reply).last(3), ElementsAre('O', 'K', '2'));
    server->close();
    (void)reportedResult();
    EXPECT_EQ(finishSession(), 1u);
}

TEST_F(RegistrationWizard, OnlyThePagesButtonsShowAndNothingElseEndsTheWizard) {
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        const auto shown = [&](int id) { return sheet.GetWizardButton(id)->isVisibleTo(&sheet); };
        const auto enabled = [&](int id) { return sheet.GetWizardButton(id)->isEnabled(); };
        // Back is tested for being enabled, Finish for being shown, and Next for both at once, so
        // a hidden Next counts as absent even if it is enabled.
        const auto expectButtons = [&](bool back, bool next, bool finish) {
            EXPECT_FALSE(shown(IDCANCEL));
            EXPECT_FALSE(shown(IDHELP));
            EXPECT_EQ(enabled(ID_WIZBACK), back) << activePage(sheet);
            EXPECT_EQ(shown(ID_WIZNEXT) && enabled(ID_WIZNEXT), next) << activePage(sheet);
            EXPECT_EQ(shown(ID_WIZFINISH), finish) << activePage(sheet);
        };
        expectButtons(false, true, false);
        // Closing the window and pressing Escape are both tried, and the sheet must survive the
        // two of them before the script goes on.
        sheet.close();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_FALSE(sheet.windowFlags() & Qt::WindowCloseButtonHint);
        acceptLicence(sheet);
        expectButtons(true, true, false);
        answerWelcome(sheet);
        ASSERT_EQ(activePage(sheet), CWizPersonal::IDD);
        expectButtons(true, true, false);
        // Going back checks nothing.
        press(sheet, ID_WIZBACK);
        EXPECT_EQ(activePage(sheet), CWizWelcome::IDD);
        // The welcome page is left again without new clicks. Its earlier answers must still hold,
        // as the test ends without a single box.
        press(sheet, ID_WIZNEXT);
        fillOwnerDetails(sheet);
        press(sheet, ID_WIZNEXT);
        ASSERT_EQ(activePage(sheet), CWizFinish::IDD);
        expectButtons(true, false, true);
        press(sheet, ID_WIZBACK);
        EXPECT_EQ(activePage(sheet), CWizPersonal::IDD);
        sheet.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_THAT(boxes, IsEmpty());
}

// A count of 5 titles and 22 countries after the second visit shows that the lists were not filled
// twice over. Because the title is no longer chosen, Next asks for one and stays.
TEST_F(RegistrationWizard, AfterBackAndNextTheListsAreFilledAnewWithNothingChosen) {
    runWizard([&](CRegSheet2& sheet) {
        acceptLicence(sheet);
        answerWelcome(sheet);
        fillOwnerDetails(sheet);
        press(sheet, ID_WIZBACK);
        press(sheet, ID_WIZNEXT);
        EXPECT_FALSE(control(sheet, IDC_TITLE_TEXT)->isVisibleTo(control(sheet, IDC_TITLE_TEXT)->window()));
        EXPECT_EQ(qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST))->count(), 5);
        EXPECT_EQ(qobject_cast<QComboBox*>(control(sheet, IDC_COUNTRY_LIST))->count(), 22);
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizPersonal::IDD);
    });
    EXPECT_THAT(boxes, ElementsAre(kNoTitle));
    EXPECT_THAT(RegistryFolder::valueNames(HKEY_LOCAL_MACHINE, kRegistrationKey), IsEmpty());
}

// The second round of typing runs into each limit: 7 characters of "Mary-Jo" and 43 of the 60 n
// make 50, 14 of the address and 50 of the 70 a make 64, and 8 of the postcode and "TO" make 10.
TEST_F(RegistrationWizard, AnEditTakesNoMoreThanItsFieldHolds) {
    runWizard([&](CRegSheet2& sheet) {
        acceptLicence(sheet);
        answerWelcome(sheet);
        fillOwnerDetails(sheet);
        type(sheet, IDC_FIRST_NAME, std::string(60, 'n'));
        type(sheet, IDC_ADDRESS1, std::string(70, 'a'));
        type(sheet, IDC_POSTCODE, "TOOLONGPOSTCODE");
        EXPECT_EQ(qobject_cast<QLineEdit*>(control(sheet, IDC_FIRST_NAME))->text().size(), 50);
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(control(sheet, IDC_ADDRESS1))->toPlainText().size(), 64);
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizFinish::IDD);
    });
    const RegistrationRecord& record = buffers().record;
    EXPECT_EQ(FieldBytes(record, record_fields::FirstName), "Mary-Jo" + std::string(43, 'n'));
    EXPECT_EQ(FieldBytes(record, record_fields::Address1).size(), 64u);
    // A first name that fills its 50 bytes must leave the surname as it was typed.
    EXPECT_EQ(FieldBytes(record, record_fields::Surname), "O'Example");
    EXPECT_EQ(FieldBytes(record, record_fields::Postcode), "ZZ99 9ZZTO");
}

// The first Next replaces the typed name, selects the first title and stays on the page. The
// second Next accepts what was filled in, without a box.
TEST_F(RegistrationWizard, ATriggerNameFillsTestDataAndStays) {
    runWizard([&](CRegSheet2& sheet) {
        acceptLicence(sheet);
        answerWelcome(sheet);
        type(sheet, IDC_FIRST_NAME, "kvq");
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizPersonal::IDD);
        EXPECT_EQ(qobject_cast<QComboBox*>(control(sheet, IDC_TITLE_LIST))->currentIndex(), 0);
        EXPECT_NE(qobject_cast<QLineEdit*>(control(sheet, IDC_FIRST_NAME))->text(), QStringLiteral("kvq"));
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizFinish::IDD);
    });
    EXPECT_THAT(boxes, IsEmpty());
}

// The No ends the sheet from within the press, so runWizard finds it hidden and does not replace
// IDCANCEL with -2.
TEST_F(RegistrationWizard, WithoutAChoiceTheLicenceIsAskedForAndNoEndsTheWizard) {
    answers = {IDNO};
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) { press(sheet, ID_WIZNEXT); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_THAT(boxes, ElementsAre(kAskLicence));
    EXPECT_THAT(RegistryFolder::valueNames(HKEY_LOCAL_MACHINE, kRegistrationKey), IsEmpty());
}

// The first answer lets the licence page go on, the second is stored as 0 for KeepInformed. The
// result is not looked at, since the script leaves the wizard open for runWizard to end.
TEST_F(RegistrationWizard, WithoutAnAnswerKeepInformedIsAskedFor) {
    answers = {IDYES, IDNO};
    runWizard([&](CRegSheet2& sheet) {
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizWelcome::IDD);
        press(sheet, ID_WIZNEXT);
        EXPECT_EQ(activePage(sheet), CWizPersonal::IDD);
    });
    EXPECT_THAT(boxes, ElementsAre(kAskLicence, kAskKeepInformed));
    EXPECT_EQ(FieldNumber(buffers().record, record_fields::KeepInformed), 0u);
    EXPECT_EQ(FieldNumber(buffers().record, record_fields::RegisteredBefore), 0u);
}

struct LicenceCase {
    const char* name;
    std::optional<std::string> file; // none: no file
    // The same in the three cases, because the script also ends with IDCANCEL. The list of boxes
    // is what tells the missing file from the others.
    INT_PTR result;
    std::string shown;
};

class LicenceText : public RegistrationWizard, public testing::WithParamInterface<LicenceCase> {};

TEST_P(LicenceText, IsShownUpTo8192BytesOrEndsTheWizardWhenMissing) {
    const LicenceCase& licence = GetParam();
    // The fixture has already written a licence, so the case without a file must remove it and the
    // others overwrite it.
    if (licence.file)
        testing_support::writeFile(licences.file("eula_eng.txt"), *licence.file);
    else
        std::remove(licences.file("eula_eng.txt").c_str());
    std::string shown;
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        shown = platform::ui::windowText(control(sheet, IDC_EULA_TEXT));
        acceptLicence(sheet);
        EXPECT_EQ(activePage(sheet), CWizWelcome::IDD);
        sheet.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, licence.result);
    EXPECT_EQ(shown, licence.shown);
    EXPECT_EQ(boxes, licence.file ? std::vector<std::string>{} : std::vector<std::string>{"EULA not found!"});
}

// The long text is 8196 bytes; the first 8192 are expected on the page and "tail" is cut off. The
// names become the suffixes of the tests.
INSTANTIATE_TEST_SUITE_P(
    Files, LicenceText,
    testing::Values(LicenceCase{"Missing", std::nullopt, IDCANCEL, ""},
                    LicenceCase{"Empty", "", IDCANCEL, ""},
                    LicenceCase{"Long", std::string(8192, 'l') + "tail", IDCANCEL, std::string(8192, 'l')}),
    [](const testing::TestParamInfo<LicenceCase>& info) { return std::string(info.param.name); });

TEST_F(RegistrationWizard, TheWelcomePageShowsTheUnitAndOpensOnlyHttpsAndMailLinks) {
    runWizard([&](CRegSheet2& sheet) {
        acceptLicence(sheet);
        EXPECT_EQ(platform::ui::windowText(control(sheet, IDC_SERIAL_LINE)), "Serial Number: C00000256");
        EXPECT_EQ(platform::ui::windowText(control(sheet, IDC_WELCOME)), "Welcome to registration.");
        QTest::mouseClick(control(sheet, IDC_WEB_ADDRESS), Qt::LeftButton);
        QTest::mouseClick(control(sheet, IDC_MAIL_ADDRESS), Qt::LeftButton);
        // A purchase date in the future goes back to today.
        auto* date = qobject_cast<QDateEdit*>(control(sheet, IDC_PURCHASE_DATE));
        // The correction has to happen within setDate, as the date is read back at once with no
        // event loop turn between.
        date->setDate(QDate::currentDate().addDays(3));
        EXPECT_EQ(date->date(), QDate::currentDate());
    });
    EXPECT_EQ(links.opened,
              (QStringList{"https://www.corvantis.example", "mailto:support@corvantis.example"}));
}

// Country code 0 offers direct debit and 44 does not. The code is set before the sheet is made,
// and the link is clicked in both runs, which is why it is recorded twice.
TEST_F(RegistrationWizard, TheFinishPageOffersDirectDebitOnlyAtHome) {
    for (const DWORD country : {0u, 44u}) {
        g_dwCountryCode = country;
        bool offered = false;
        runWizard([&](CRegSheet2& sheet) {
            acceptLicence(sheet);
            answerWelcome(sheet);
            fillOwnerDetails(sheet);
            press(sheet, ID_WIZNEXT);
            offered = control(sheet, IDC_DIRECT_DEBIT)->isVisibleTo(&sheet);
            QTest::mouseClick(control(sheet, IDC_SUBSCRIPTIONS), Qt::LeftButton);
        });
        EXPECT_EQ(offered, country == 0);
    }
    EXPECT_EQ(links.opened,
              (QStringList{"https://www.corvantis.example/", "https://www.corvantis.example/"}));
}

// The registry is broken before the wizard starts, yet the pages must work as usual; the failure
// shows when Finish tries to store.
TEST_F(RegistrationWizard, AStoreThatFailsIsToldAndTheWizardDoesNotFinish) {
    RegistryFolder brokenRegistry;
    brokenRegistry.breakRegistry();
    const INT_PTR result = runWizard([&](CRegSheet2& sheet) {
        acceptLicence(sheet);
        answerWelcome(sheet);
        fillOwnerDetails(sheet);
        press(sheet, ID_WIZNEXT);
        press(sheet, ID_WIZFINISH);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_THAT(boxes, ElementsAre(kNotSaved));
}

// Both buffers are filled with sevens, and making the sheet is enough to clear them; it is not run
// here.
TEST_F(RegistrationWizard, EveryRunStartsFromAnEmptyRecord) {
    buffers().record.fill(7);
    buffers().document.fill(7);
    CRegSheet2 sheet("Registration Document", nullptr, 0);
    EXPECT_THAT(buffers().record, Each(0));
    EXPECT_THAT(buffers().document, Each(0));
    EXPECT_EQ(sheet.GetPageCount(), 4);
}

} // namespace
