/*
 * Drives the credentials dialog and the message boxes of WindowImpersonationPrompts as a user
 * would, then checks the answers and strings that come back. Showing the dialog blocks until it
 * ends, so a test first queues its actions with whileOpen and then makes the call that opens the
 * window. Values seen in the window are copied to locals of the test and checked after that call
 * returns. Other tests call from a worker thread, where no window may be made, and the last one
 * runs a whole refused and repeated logon through CImpersonator.
 */
#include "Varlok/CGetUserCredentials.h"
#include "Varlok/CImpersonator.h"
#include "Varlok/CUtilities.h"
#include "Varlok/ui/VarlokResources.h"
#include "Varlok/ui/WindowImpersonationPrompts.h"
#include "platform/errors/Win32Errors.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/DialogUnits.h"
#include "tests/platform/ui/Screenshots.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace {

using platform::ui::childWindows;
using platform::ui::controlId;

constexpr const char* kMessage = "Please log on\r\n\r\nunknown user name (alice) or bad password";

// Acts on the modal window once it is open; a failing check never leaves the run waiting on it.
void whileOpen(const std::function<void(CDialog&)>& act) {
    // The zero timer fires once an event loop runs, which is the dialog's own loop, so whileOpen
    // must come before the call that shows the dialog. The function is captured by copy because it
    // runs after whileOpen has returned.
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog is the timer's context object, so the timer is dropped if the dialog is
        // destroyed before the ten seconds are over.
        QTimer::singleShot(10000, dialog, [dialog] { dialog->EndDialog(IDCANCEL); });
        act(*dialog);
    });
}

QLineEdit* edit(CDialog& dialog, int id) {
    return dialog.GetDlgItemAs<QLineEdit>(id);
}

void retype(CDialog& dialog, int id, const QString& text) {
    // The fields open with the given credentials in them; without clearing, the typed text would
    // be added to the old.
    edit(dialog, id)->clear();
    QTest::keyClicks(edit(dialog, id), text);
}

void typeCredentials(CDialog& dialog, const QString& user, const QString& password) {
    retype(dialog, CGetUserCredentials::kUserNameEdit, user);
    retype(dialog, CGetUserCredentials::kPasswordEdit, password);
}

void click(CDialog& dialog, int button) {
    dialog.GetDlgItemAs<QPushButton>(button)->click();
}

TEST(CredentialsTemplate, BuildsWithItsCaptionSizeAndControlsInTemplateOrder) {
    CDialog dialog(CGetUserCredentials::IDD, nullptr, &VarlokResources());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "Get User Credentials");
    // The template's size is in dialog units, which depend on the font, so the expected pixels are
    // worked out from the same dialog font.
    EXPECT_EQ(dialog.size(), platform::ui::DialogUnits(platform::ui::dialogFont()).toPixels(309, 170));

    std::vector<int> ids;
    // A child without an id becomes 0, which is not in the expected list, so it would fail the
    // comparison.
    for (QWidget* window : childWindows(&dialog))
        ids.push_back(controlId(window).value_or(0));
    EXPECT_EQ(ids, (std::vector<int>{65535, 1021, 65535, 1010, 1070, IDOK, IDCANCEL}));
    const std::vector<QWidget*> windows = childWindows(&dialog);
    // Both labels share the id 65535 and cannot be told apart by it, so they are reached by their
    // position in the list.
    EXPECT_EQ(qobject_cast<QLabel*>(windows[0])->text(), "User Name:");
    EXPECT_EQ(qobject_cast<QLabel*>(windows[2])->text(), "Password:");
    EXPECT_TRUE(dialog.GetDlgItemAs<QPlainTextEdit>(CGetUserCredentials::kMessageEdit)->isReadOnly());
    EXPECT_TRUE(dialog.GetDlgItemAs<QPushButton>(IDOK)->isDefault());
    EXPECT_EQ(dialog.GetDlgItemText(IDCANCEL), "Cancel");
}

// Fixture with a credentials object bound to two strings of the test. Pressing OK changes m_user
// and m_password themselves, so the tests read the outcome there; the strings are declared before
// the object that uses them.
class CredentialsWindow : public testing::Test {
protected:
    CredentialsWindow() { m_credentials.m_strMessage = kMessage; }

    std::string m_user = "alice";
    std::string m_password = "old-secret";
    CGetUserCredentials m_credentials{m_user, m_password};
    WindowImpersonationPrompts m_prompts;
};

TEST_F(CredentialsWindow, ShowsTheMessageAndTheCredentialsItWasGiven) {
    std::string message, user, password;
    whileOpen([&](CDialog& d) {
        message = d.GetDlgItemText(CGetUserCredentials::kMessageEdit);
        user = d.GetDlgItemText(CGetUserCredentials::kUserNameEdit);
        password = d.GetDlgItemText(CGetUserCredentials::kPasswordEdit);
        // Every queued action has to end the dialog, or the call below would wait for the
        // ten-second timer.
        click(d, IDCANCEL);
    });
    m_prompts.showCredentials(m_credentials);
    // The two parts are looked for separately, so the check does not depend on how the edit
    // control returns the line breaks between them.
    EXPECT_THAT(message, HasSubstr("Please log on"));
    EXPECT_THAT(message, HasSubstr("unknown user name (alice) or bad password"));
    EXPECT_EQ(user, "alice");
    EXPECT_EQ(password, "old-secret");
}

TEST_F(CredentialsWindow, OkReturnsWhatWasTyped) {
    whileOpen([](CDialog& d) {
        // The spaces around the name must come back untouched: the window does not trim.
        typeCredentials(d, " bob ", "n3w secret");
        click(d, IDOK);
    });
    EXPECT_EQ(m_prompts.showCredentials(m_credentials), PromptAnswer::ok);
    EXPECT_EQ(m_user, " bob ");
    EXPECT_EQ(m_password, "n3w secret");
}

TEST_F(CredentialsWindow, EndingWithoutOkReturnsNothingOfWhatWasTyped) {
    const std::pair<const char*, std::function<void(CDialog&)>> endings[] = {
        {"Cancel", [](CDialog& d) { click(d, IDCANCEL); }},
        {"Escape", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close button", [](CDialog& d) { d.close(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // A structured binding cannot be captured by name in C++17, hence the initialiser. The
        // reference stays valid because the dialog opens and closes within this pass.
        whileOpen([&end = end](CDialog& d) {
            typeCredentials(d, "bob", "typed");
            end(d);
        });
        EXPECT_EQ(m_prompts.showCredentials(m_credentials), PromptAnswer::cancel);
        EXPECT_EQ(m_user, "alice");
        EXPECT_EQ(m_password, "old-secret");
    }
}

TEST_F(CredentialsWindow, ThePasswordIsMaskedAndTheUserNameIsNot) {
    // Both start at the opposite of the expected mode, so the test fails if the queued action
    // never runs.
    QLineEdit::EchoMode passwordMode = QLineEdit::Normal, userMode = QLineEdit::Password;
    QString shown;
    whileOpen([&](CDialog& d) {
        passwordMode = edit(d, CGetUserCredentials::kPasswordEdit)->echoMode();
        userMode = edit(d, CGetUserCredentials::kUserNameEdit)->echoMode();
        shown = edit(d, CGetUserCredentials::kPasswordEdit)->displayText();
        click(d, IDCANCEL);
    });
    m_prompts.showCredentials(m_credentials);
    EXPECT_EQ(passwordMode, QLineEdit::Password);
    EXPECT_EQ(userMode, QLineEdit::Normal);
    // The masked text has one character for each of the password's ten, and none of its letters
    // may show.
    EXPECT_EQ(shown.size(), QString("old-secret").size());
    EXPECT_FALSE(shown.contains("secret"));
}

// Windows can be made on the GUI thread only; a worker is told the dialog was not shown.
TEST_F(CredentialsWindow, IsNotShownFromAnotherThread) {
    // Starts with an answer the test does not expect, so the worker's call has to replace it.
    PromptAnswer answer = PromptAnswer::ok;
    std::thread worker([&] { answer = m_prompts.showCredentials(m_credentials); });
    // The GUI thread is blocked here and runs no events. A worker that waited for the GUI thread
    // would never finish.
    worker.join();
    EXPECT_EQ(answer, PromptAnswer::notShown);
}

TEST_F(CredentialsWindow, Screenshot) {
    std::string written;
    whileOpen([&](CDialog& d) {
        retype(d, CGetUserCredentials::kPasswordEdit, "secret");
        written = testing_support::saveScreenshot(d, "credentials");
        click(d, IDCANCEL);
    });
    m_prompts.showCredentials(m_credentials);
    // The string stays empty if the queued action did not run.
    EXPECT_FALSE(written.empty());
}

// One message box: the buttons asked for, the button the handler presses, and the box type and
// answer that must follow.
struct BoxCase {
    PromptButtons buttons;
    int chosen;
    UINT expectedType;
    PromptAnswer expectedAnswer;
};

TEST(ImpersonationMessageBoxes, ShowTheTextWithTheirButtonsAndReportTheChoice) {
    const BoxCase cases[] = {
        {PromptButtons::ok, IDOK, MB_OK | MB_ICONEXCLAMATION, PromptAnswer::ok},
        {PromptButtons::yesNo, IDYES, MB_YESNO | MB_ICONQUESTION, PromptAnswer::yes},
        {PromptButtons::yesNo, IDNO, MB_YESNO | MB_ICONQUESTION, PromptAnswer::no},
    };
    WindowImpersonationPrompts prompts;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::string text;
        UINT type = 0xFFFF;
        // Takes the place of the real box: it notes the text and type and returns the id of the
        // chosen button, as if it had been pressed.
        platform::ui::MessageBoxHandler handler([&](const std::string& t, UINT ty) {
            text = t;
            type = ty;
            return c.chosen;
        });
        EXPECT_EQ(prompts.showMessage("That account is currently locked out", c.buttons), c.expectedAnswer);
        EXPECT_EQ(text, "That account is currently locked out");
        EXPECT_EQ(type, c.expectedType);
    }
}

TEST(ImpersonationMessageBoxes, AQuestionFromAnotherThreadIsAnsweredNoWithoutWaiting) {
    WindowImpersonationPrompts prompts;
    int shown = 0;
    // The handler would say yes, so an answer of no shows that the worker did not get its answer
    // from the box. It must stay in place until the events are processed below.
    platform::ui::MessageBoxHandler handler([&](const std::string&, UINT) {
        ++shown;
        return IDYES;
    });
    PromptAnswer answer = PromptAnswer::yes;
    std::thread worker([&] { answer = prompts.showMessage("Do you want to retry?", PromptButtons::yesNo); });
    worker.join();
    EXPECT_EQ(answer, PromptAnswer::no);
    // The box itself is still shown, later, on the GUI thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
}

// Refuses the first logon as a bad password, then takes any.
class RefusingOnceBackend final : public ImpersonationBackend {
public:
    std::vector<std::pair<std::string, std::string>> logons; // user, password

    DWORD logonUser(const std::string& user, const std::string&, const std::string& password,
                    HANDLE& token) override {
        logons.emplace_back(user, password);
        // The attempt was added just above, so the size is 1 on the first logon and 2 on the
        // second. The token is a made-up value; impersonate and closeToken here ignore it.
        token = logons.size() == 1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(std::uintptr_t{0x51});
        return logons.size() == 1 ? kErrorLogonFailure : platform::ERROR_SUCCESS;
    }
    DWORD impersonate(HANDLE) override { return platform::ERROR_SUCCESS; }
    DWORD revertToSelf() override { return platform::ERROR_SUCCESS; }
    DWORD closeToken(HANDLE) override { return platform::ERROR_SUCCESS; }
    PrivilegeAdjustment enableTcbPrivilege() override { return {}; }
};

TEST(ImpersonationThroughTheWindow, RetriesWithWhatWasTypedAndNeverLogsAPassword) {
    testing_support::IsolatedEnvironment environment;
    testing_support::TempFolder folder;
    CUtilities log("Credentials test", folder.file("credentials_log.txt").c_str(), nullptr);
    RefusingOnceBackend backend;
    WindowImpersonationPrompts prompts;
    std::string message;
    // Queued before the impersonator is made, because its constructor does the logon and opens the
    // dialog when the first attempt is refused.
    whileOpen([&](CDialog& d) {
        message = d.GetDlgItemText(CGetUserCredentials::kMessageEdit);
        typeCredentials(d, "  bob ", "n3w-secret ");
        click(d, IDOK);
    });
    // Declared after the log, backend and prompts it is given, so it is destroyed before them.
    CImpersonator impersonator(&log, false, "Please log on", "alice", "old-secret", "WORKGROUP", backend,
                               &prompts);

    EXPECT_THAT(message, HasSubstr("unknown user name (alice) or bad password"));
    // Stops the test on a wrong count, since the next line reads the second entry.
    ASSERT_EQ(backend.logons.size(), 2u);
    // The typed "  bob " and "n3w-secret " reach the backend trimmed. The window returns spaces as
    // typed, so the trimming happens after it.
    EXPECT_EQ(backend.logons[1], (std::pair<std::string, std::string>("bob", "n3w-secret")));
    EXPECT_TRUE(impersonator.IsImpersonating());
    const std::string logged = testing_support::readFile(log.GetLogFileName());
    EXPECT_THAT(logged, HasSubstr("CImpersonator ctor: Imp_logonUser succeeded"));
    // Both the refused and the accepted password are looked for, in the log and in the status
    // text.
    for (const char* secret : {"old-secret", "n3w-secret"}) {
        EXPECT_THAT(logged, Not(HasSubstr(secret)));
        EXPECT_THAT(impersonator.GetStatus(), Not(HasSubstr(secret)));
    }
}

} // namespace
