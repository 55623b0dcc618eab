/*
 * Drives CImpersonator through logon, impersonation, suspension and clean-up with a scripted
 * backend and scripted prompts, so neither real accounts nor windows are needed. The constructor
 * already logs on and impersonates; on a failure it asks again, shows a message or gives up,
 * depending on the error and the silent flag. The tests script the results first, build the object
 * and then read its status, the recorded calls or the log file. The SystemImpersonation tests call
 * the system backend itself, whose outcome depends on the rights of the process.
 */
#include "Varlok/CGetUserCredentials.h"
#include "Varlok/CImpersonator.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"

#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;
using testing_support::readFile;

namespace {

HANDLE const kToken = reinterpret_cast<HANDLE>(std::uintptr_t{0x51});
// Long and odd enough that no folder, program path or host name in a log holds it.
constexpr const char* kPassword = "Quill#otter-93 fjord";

struct Logon {
    std::string user;
    std::string domain;
    std::string password;
};

// Answers each logon with the next scripted result (success after the script).
class FakeBackend final : public ImpersonationBackend {
public:
    // An empty script means success, so a test that expects failure must queue one result for each
    // logon it wants refused.
    std::deque<DWORD> logonResults;
    DWORD impersonateResult = platform::ERROR_SUCCESS;
    bool impersonateThrows = false;
    std::vector<Logon> logons;
    int reverts = 0;
    std::vector<HANDLE> closed;

    DWORD logonUser(const std::string& user, const std::string& domain, const std::string& password,
                    HANDLE& token) override {
        logons.push_back({user, domain, password});
        const DWORD result = logonResults.empty() ? platform::ERROR_SUCCESS : logonResults.front();
        if (!logonResults.empty())
            logonResults.pop_front();
        // A refused logon hands back INVALID_HANDLE_VALUE, so a token left over from an earlier
        // attempt cannot pass for a new one.
        token = result == platform::ERROR_SUCCESS ? kToken : INVALID_HANDLE_VALUE;
        return result;
    }
    DWORD impersonate(HANDLE token) override {
        EXPECT_EQ(token, kToken);
        if (impersonateThrows)
            throw std::runtime_error("boom");
        return impersonateResult;
    }
    DWORD revertToSelf() override {
        ++reverts;
        return platform::ERROR_SUCCESS;
    }
    DWORD closeToken(HANDLE token) override {
        closed.push_back(token);
        return platform::ERROR_SUCCESS;
    }
    PrivilegeAdjustment adjustment;
    PrivilegeAdjustment enableTcbPrivilege() override { return adjustment; }
};

// The dialog's controls, as the window layer would hold them.
class ControlTexts final : public CDataExchange {
public:
    ControlTexts(bool save, std::map<int, std::string>& controls)
        : CDataExchange(save), m_controls(controls) {}
    std::string GetControlText(int controlId) override { return m_controls[controlId]; }
    void SetControlText(int controlId, const std::string& text) override { m_controls[controlId] = text; }
    void PrepareEditCtrl(int /*controlId*/) override {}
    void ShowMessage(const std::string& /*text*/) override {}

private:
    // Held by reference, so that what the dialog writes while loading is still there for the
    // typing and the later save.
    std::map<int, std::string>& m_controls;
};

struct Typed {
    PromptAnswer answer;
    std::string user;
    std::string password;
};

// Shows the dialog by exchanging its data in and out, typing in between.
class FakePrompts final : public ImpersonationPrompts {
public:
    // Each dialog shown takes one entry; front() on an empty deque is undefined, so a test must
    // queue an entry for each dialog it lets open.
    std::deque<Typed> typing;
    std::deque<PromptAnswer> messageAnswers;
    std::vector<std::string> shownMessages; // the dialog's message text each time
    std::vector<std::string> messageBoxes;
    std::vector<PromptButtons> messageButtons;

    PromptAnswer showCredentials(CGetUserCredentials& dialog) override {
        std::map<int, std::string> controls;
        ControlTexts load(false, controls);
        // Loading copies the dialog's texts into the controls, the message among them, which is
        // why the message can be recorded before anything is typed.
        dialog.DoDataExchange(&load);
        shownMessages.push_back(controls[CGetUserCredentials::kMessageEdit]);
        const Typed typed = typing.front();
        typing.pop_front();
        controls[CGetUserCredentials::kUserNameEdit] = typed.user;
        controls[CGetUserCredentials::kPasswordEdit] = typed.password;
        // On cancel the typed texts are not saved back, so the dialog object keeps what it had.
        if (typed.answer == PromptAnswer::ok) {
            ControlTexts save(true, controls);
            dialog.DoDataExchange(&save);
        }
        return typed.answer;
    }
    PromptAnswer showMessage(const std::string& text, PromptButtons buttons) override {
        messageBoxes.push_back(text);
        messageButtons.push_back(buttons);
        // Without a scripted answer a message box counts as confirmed with OK.
        if (messageAnswers.empty())
            return PromptAnswer::ok;
        const PromptAnswer answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
};

class ImpersonationTest : public registry_testing::RegistryFixture {
protected:
    CImpersonator make(bool silent, const char* user, const char* domain = "WORKGROUP") {
        // The object is built directly in the caller's variable, so one destructor runs for it;
        // the counts of reverts and closed tokens depend on that. Backend and prompts belong to
        // the fixture, so their records add up over several objects in one test.
        return CImpersonator(&log, silent, "Please log on", user, kPassword, domain, backend, &prompts);
    }

    testing_support::IsolatedEnvironment environment;
    testing_support::TempFolder folder;
    // Declared after folder because it needs the path; the objects the tests make are given log,
    // backend and prompts and end before the fixture does.
    CUtilities log{"Impersonation test", folder.file("imp_log.txt").c_str(), nullptr};
    FakeBackend backend;
    FakePrompts prompts;
};

TEST_F(ImpersonationTest, AdjustingTheProcessPrivilegeReportsEachStep) {
    struct Case {
        PrivilegeAdjustment adjustment;
        bool result;
        const char* status;
    };
    // The result follows the success flag rather than the error code: error 6 with success set
    // still returns true and is merely reported as unexpected.
    const Case cases[] = {
        {{PrivilegeStep::OpenProcessToken, false, 5},
         false,
         "CImpersonator::AdjustProcessPrivilege: OpenProcessToken failed, error 5"},
        {{PrivilegeStep::LookupPrivilegeValue, false, 1313},
         false,
         "CImpersonator::AdjustProcessPrivilege: LookupPrivilegeValue failed, error 1313"},
        {{PrivilegeStep::AdjustTokenPrivileges, false, 87},
         false,
         "\nCImpersonator::AdjustProcessPrivilege: AdjustTokenPrivileges:  *** failed, error 87 ***\n"},
        {{PrivilegeStep::AdjustTokenPrivileges, true, 0},
         true,
         "\nCImpersonator::AdjustProcessPrivilege: AdjustTokenPrivileges: adjusted all specified "
         "privileges\n"},
        {{PrivilegeStep::AdjustTokenPrivileges, true, kErrorNotAllAssigned},
         true,
         "\nCImpersonator::AdjustProcessPrivilege: AdjustTokenPrivileges:  *** ERROR_NOT_ALL_ASSIGNED ***\n"},
        {{PrivilegeStep::AdjustTokenPrivileges, true, 6},
         true,
         "\nCImpersonator::AdjustProcessPrivilege: AdjustTokenPrivileges:  *** succeeded with unexpected GLE "
         "code: 6 ***\n"},
    };
    for (const Case& c : cases) {
        backend.adjustment = c.adjustment;
        CImpersonator imp = make(true, "");
        // The constructor may have left text in the status, so the report is checked as an
        // addition to it.
        const std::string before = imp.GetStatus();
        EXPECT_EQ(imp.AdjustProcessPrivilege(), c.result) << c.status;
        EXPECT_EQ(imp.GetStatus(), before + c.status);
    }
}

// Without the capabilities to change users the process does not hold the
// privilege: the adjustment runs and says so.
TEST(SystemImpersonation, AdjustingThePrivilegeRunsAndTellsWhetherItIsHeld) {
    const PrivilegeAdjustment result = systemImpersonationBackend().enableTcbPrivilege();
    EXPECT_EQ(result.step, PrivilegeStep::AdjustTokenPrivileges);
    EXPECT_TRUE(result.succeeded);
    EXPECT_TRUE(result.error == platform::ERROR_SUCCESS || result.error == kErrorNotAllAssigned);
}

TEST_F(ImpersonationTest, GoodLogonImpersonatesAndLogsTheSteps) {
    CImpersonator imp = make(false, "alice");
    EXPECT_TRUE(imp.IsValid());
    EXPECT_TRUE(imp.IsImpersonating());
    EXPECT_EQ(imp.GetToken(), kToken);
    ASSERT_EQ(backend.logons.size(), 1u);
    EXPECT_EQ(backend.logons[0].domain, "WORKGROUP");

    const std::string logged = readFile(log.GetLogFileName());
    for (const char* step : {"CImpersonator ctor", "CImpersonator ctor: Imp_logonUser succeeded",
                             "CImpersonator::Impersonate: about to attempt ImpersonateLoggedOnUser:",
                             "CImpersonator::Impersonate: returned, no exception",
                             "CImpersonator::Impersonate: ImpersonateLoggedOnUser succeeded"})
        EXPECT_THAT(logged, HasSubstr(step)) << step;
    // The password went through the logon, yet must not show up in the log file.
    EXPECT_THAT(logged, Not(HasSubstr(kPassword)));
}

TEST_F(ImpersonationTest, WrongPasswordWhenSilentTriesOnceWithoutDialog) {
    backend.logonResults = {kErrorLogonFailure};
    CImpersonator imp = make(true, "alice");
    EXPECT_FALSE(imp.IsValid());
    EXPECT_FALSE(imp.IsImpersonating());
    EXPECT_EQ(imp.GetStatus(), "Impersonation failure; run configuration program");
    // The script holds a single failure, after which a logon would succeed; one recorded logon and
    // no success therefore show that silent mode did not try again.
    EXPECT_EQ(backend.logons.size(), 1u);
    EXPECT_TRUE(prompts.shownMessages.empty());
}

TEST_F(ImpersonationTest, DialogAsksAgainAndTrimsWhatWasTyped) {
    backend.logonResults = {kErrorLogonFailure};
    prompts.typing = {{PromptAnswer::ok, "  bob ", "\tnew pw  "}};
    CImpersonator imp = make(false, "alice");

    ASSERT_EQ(prompts.shownMessages.size(), 1u);
    // The dialog's text is the caller's prompt, a blank line and the reason, which names the user
    // that was refused.
    EXPECT_EQ(prompts.shownMessages[0], "Please log on\r\n\r\nunknown user name (alice) or bad password");
    ASSERT_EQ(backend.logons.size(), 2u);
    EXPECT_EQ(backend.logons[1].user, "bob");
    // Trimming takes spaces and tabs from the ends but keeps the space inside, so the typed
    // password still has two words.
    EXPECT_EQ(backend.logons[1].password, "new pw");
    EXPECT_TRUE(imp.IsImpersonating());
    EXPECT_EQ(imp.GetUserNameA(), "bob");
}

TEST_F(ImpersonationTest, ClearedUserNameEndsWithoutImpersonationAndReportsFailure) {
    backend.logonResults = {kErrorLogonFailure};
    // Three blanks are trimmed to an empty name, and that ends the attempt even though OK was
    // pressed: no second logon is recorded.
    prompts.typing = {{PromptAnswer::ok, "   ", ""}};
    CImpersonator imp = make(false, "alice");

    EXPECT_FALSE(imp.IsValid());
    EXPECT_FALSE(imp.IsImpersonating());
    EXPECT_EQ(imp.GetToken(), INVALID_HANDLE_VALUE);
    EXPECT_THAT(imp.GetStatus(), HasSubstr("No user name given; nothing to impersonate"));
    EXPECT_EQ(backend.logons.size(), 1u);
}

TEST_F(ImpersonationTest, CancelledDialogDeclines) {
    backend.logonResults = {platform::ERROR_INVALID_PARAMETER};
    prompts.typing = {{PromptAnswer::cancel, "", ""}};
    CImpersonator imp = make(false, "alice");

    EXPECT_FALSE(imp.IsValid());
    // The status tells of the refusal by the user, not of the logon error that opened the dialog.
    EXPECT_EQ(imp.GetStatus(), "\n\nUser declined to attempt or retry impersonation");
    EXPECT_EQ(imp.GetToken(), INVALID_HANDLE_VALUE);
}

TEST_F(ImpersonationTest, LockedOutAccountRetriesOnlyWhenAskedTo) {
    const std::string lockedText =
        "This program is attempting to impersonate user <alice>. That account is "
        "currently locked out\nGet an administrator to unlock the account before "
        "attempting to proceed.\nDo you want to retry?\n\n(CImpersonator::Imp_logonUser)";
    // A locked-out account leads to a yes/no message rather than the credentials dialog, for which
    // nothing is scripted here.
    backend.logonResults = {kErrorAccountLockedOut};
    prompts.messageAnswers = {PromptAnswer::no};
    CImpersonator declined = make(false, "alice");
    EXPECT_FALSE(declined.IsValid());
    EXPECT_EQ(declined.GetStatus(), lockedText);
    ASSERT_EQ(prompts.messageButtons.size(), 1u);
    EXPECT_EQ(prompts.messageButtons[0], PromptButtons::yesNo);

    backend.logonResults = {kErrorAccountLockedOut};
    prompts.messageAnswers = {PromptAnswer::yes};
    CImpersonator retried = make(false, "alice");
    EXPECT_TRUE(retried.IsImpersonating());
    // One logon from the declined object and two from the retried one, its refusal and its
    // success, make three.
    EXPECT_EQ(backend.logons.size(), 3u);
}

TEST_F(ImpersonationTest, RefusalsEndTheAttemptWithTheirText) {
    struct Case {
        DWORD error;
        const char* status;
    };
    const Case cases[] = {
        {platform::ERROR_PRIVILEGE_NOT_HELD, "LogonUser failed, ERROR_PRIVILEGE_NOT_HELD"},
        {kErrorLogonTypeNotGranted,
         "Logon failure: the user has not been granted the requested logon type at this computer."},
        {1793, "Unexpected LogonUser result GetLastError: 1793"},
    };
    for (const Case& c : cases) {
        // Silent mode decides whether a message box appears; the status text is the same either
        // way.
        for (const bool silent : {false, true}) {
            // The prompts outlive the loop pass, so earlier messages would otherwise be counted
            // again.
            prompts.messageBoxes.clear();
            backend.logonResults = {c.error};
            CImpersonator imp = make(silent, "alice");
            EXPECT_FALSE(imp.IsValid()) << c.error;
            EXPECT_EQ(imp.GetStatus(), c.status) << c.error;
            EXPECT_EQ(prompts.messageBoxes,
                      silent ? std::vector<std::string>{} : std::vector<std::string>{c.status})
                << c.error << " silent " << silent;
        }
    }
}

TEST_F(ImpersonationTest, WithoutALogNothingIsTried) {
    // The check for the log comes before the logon, hence the empty list of logons.
    CImpersonator imp(nullptr, false, "Please log on", "alice", "pw", nullptr, backend, &prompts);
    EXPECT_FALSE(imp.IsValid());
    EXPECT_EQ(imp.GetStatus(), "CImpersonator ctor: crashlog supplied NULL");
    EXPECT_TRUE(backend.logons.empty());
}

TEST_F(ImpersonationTest, SuspendResumeAndStopMoveBetweenTheStates) {
    CImpersonator imp = make(false, "alice");
    ASSERT_TRUE(imp.IsImpersonating());

    // Suspending keeps the token open, so resuming impersonates again without a logon; stopping
    // closes it, and the next resume has to log on with the user and password kept in the object.
    EXPECT_TRUE(imp.SuspendImpersonate());
    EXPECT_FALSE(imp.IsImpersonating());
    EXPECT_EQ(imp.GetToken(), kToken);

    EXPECT_TRUE(imp.ResumeImpersonate());
    EXPECT_TRUE(imp.IsImpersonating());
    EXPECT_EQ(backend.logons.size(), 1u); // the token was kept

    EXPECT_TRUE(imp.StopImpersonating());
    EXPECT_FALSE(imp.IsImpersonating());
    EXPECT_EQ(imp.GetToken(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(backend.closed, std::vector<HANDLE>{kToken});
    EXPECT_FALSE(imp.StopImpersonating()); // nothing left to stop

    EXPECT_TRUE(imp.ResumeImpersonate());
    EXPECT_EQ(backend.logons.size(), 2u); // logged on afresh
    EXPECT_TRUE(imp.IsImpersonating());
}

TEST_F(ImpersonationTest, ResumeSucceedsOnlyWhenItImpersonates) {
    // The logon itself succeeds here and just the impersonation is refused; that is enough to make
    // the object invalid. Resuming can repair it once the backend allows it, as the last lines
    // show.
    backend.impersonateResult = platform::ERROR_ACCESS_DENIED;
    CImpersonator imp = make(false, "alice");
    EXPECT_FALSE(imp.IsValid());
    EXPECT_THAT(imp.GetStatus(),
                HasSubstr("CImpersonator::Impersonate: ImpersonateLoggedOnUser failed, GLE: 5"));

    EXPECT_FALSE(imp.ResumeImpersonate());
    EXPECT_FALSE(imp.IsImpersonating());

    backend.impersonateResult = platform::ERROR_SUCCESS;
    EXPECT_TRUE(imp.ResumeImpersonate());
    EXPECT_TRUE(imp.IsValid());
}

TEST_F(ImpersonationTest, ExceptionFromTheSystemCountsAsFailure) {
    backend.impersonateThrows = true;
    CImpersonator imp = make(false, "alice");
    EXPECT_FALSE(imp.IsImpersonating());
    // The exception stays inside the constructor and is turned into a log entry, so the object can
    // still be asked for its state.
    EXPECT_THAT(readFile(log.GetLogFileName()), HasSubstr("CImpersonator::Impersonate: threw exception"));
}

TEST_F(ImpersonationTest, DestructorEndsImpersonationAndClosesTheToken) {
    {
        // The inner block makes the destructor run before the checks below.
        CImpersonator imp = make(false, "alice");
        ASSERT_TRUE(imp.IsImpersonating());
    }
    EXPECT_EQ(backend.reverts, 1);
    EXPECT_EQ(backend.closed, std::vector<HANDLE>{kToken});
}

TEST_F(ImpersonationTest, ClearStatusReplacesTheWholeStatus) {
    backend.logonResults = {kErrorLogonFailure};
    CImpersonator imp = make(true, "alice");
    imp.ClearStatus("tester");
    EXPECT_EQ(imp.GetStatus(), "Cleared by tester\n");
}

TEST_F(ImpersonationTest, MissingDomainMeansTheDefaultLogonDomain) {
    registry_testing::ScopedKey key;
    ASSERT_EQ(platform::registry::createKey(HKEY_LOCAL_MACHINE, "Software\\Corvantis", KEY_ALL_ACCESS,
                                            key.out(), nullptr),
              0);
    const std::string domain = "OFFICE";
    // Seven bytes are the six letters of OFFICE and the closing null, which belongs to the size of
    // a REG_SZ value.
    ASSERT_EQ(platform::registry::setValue(key.get(), "DefaultLogonDomain", REG_SZ,
                                           reinterpret_cast<const BYTE*>(domain.c_str()), 7),
              0);
    CImpersonator withDefault = make(false, "alice", nullptr);
    CImpersonator withOwn = make(false, "alice", "LAB");
    ASSERT_EQ(backend.logons.size(), 2u);
    EXPECT_EQ(backend.logons[0].domain, "OFFICE");
    EXPECT_EQ(backend.logons[1].domain, "LAB");
}

TEST(SystemImpersonation, ProcessThatMayNotChangeItsUserLacksThePrivilege) {
    // In the threadsafe style the child starts the test program afresh rather than going on from
    // the fork, which matters once threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Root is given up in a child, because it cannot be regained and UnknownAccountIsALogonFailure
    // needs it. The group goes first, since after setuid the process may no longer change it. Exit
    // code 2 means root could not be dropped, 1 a wrong result or token, and 0 success.
    EXPECT_EXIT(
        {
            // Give up root, as an ordinary user's program runs.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(2);
            HANDLE token = INVALID_HANDLE_VALUE;
            const DWORD result = systemImpersonationBackend().logonUser("root", "", "pw", token);
            _exit(result == platform::ERROR_PRIVILEGE_NOT_HELD && token == INVALID_HANDLE_VALUE ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SystemImpersonation, UnknownAccountIsALogonFailure) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only a process that may change its user gets past the privilege check";
    HANDLE token = INVALID_HANDLE_VALUE;
    EXPECT_EQ(systemImpersonationBackend().logonUser("no-such-user-kt", "", "pw", token), kErrorLogonFailure);
    EXPECT_EQ(token, INVALID_HANDLE_VALUE);
    EXPECT_EQ(systemImpersonationBackend().closeToken(token), platform::ERROR_INVALID_HANDLE);
}

} // namespace
