/*
 * Logs an account on through the backend and makes the calling thread act as it, with the
 * constructor running the whole path: check the log, pick the domain, log on, impersonate. The
 * logon loops for as long as a helper answers retry, and the credentials dialog edits the stored
 * name and password in place, so the next round uses them. The token outlives a suspension, which
 * lets a resume skip the logon, and is given up only by stopping or destruction. Failure texts
 * gather in one status string, while progress notes go to the log.
 */
#include "Varlok/CImpersonator.h"

#include "Varlok/CGetUserCredentials.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

using platform::ERROR_GEN_FAILURE;
using platform::ERROR_INVALID_PARAMETER;
using platform::ERROR_PRIVILEGE_NOT_HELD;
using platform::ERROR_SUCCESS;

namespace {

constexpr const char* kBlanks = " \t\r\n";

struct Refusal {
    DWORD error;
    const char* text;
};

// Refusals that end the attempt with a fixed text.
constexpr Refusal kRefusals[] = {
    {ERROR_PRIVILEGE_NOT_HELD, "LogonUser failed, ERROR_PRIVILEGE_NOT_HELD"},
    {kErrorLogonTypeNotGranted,
     "Logon failure: the user has not been granted the requested logon type at this computer."},
};

// Text made only of blanks ends up empty: the first erase removes everything, then the second
// search finds nothing, and npos + 1 wraps to 0, which is a valid position in an empty string.
void trim(std::string& text) {
    text.erase(0, text.find_first_not_of(kBlanks));
    text.erase(text.find_last_not_of(kBlanks) + 1);
}

// A missing key and a missing value end alike in an empty domain, so the caller cannot tell them
// apart.
std::string defaultLogonDomain() {
    CRegKey key;
    std::string domain;
    if (key.Open(HKEY_LOCAL_MACHINE, "Software\\Corvantis", KEY_READ) != ERROR_SUCCESS ||
        key.QueryValue(domain, "DefaultLogonDomain") != ERROR_SUCCESS)
        return {};
    return domain;
}

} // namespace

CImpersonator::CImpersonator(CUtilities* log, bool silent, const char* prompt, const char* user,
                             const char* password, const char* domain, ImpersonationBackend& backend,
                             ImpersonationPrompts* prompts)
    : m_strUserName(user ? user : ""), m_strPassword(password ? password : ""),
      m_strDomain(domain ? domain : ""), m_strPrompt(prompt ? prompt : ""), m_bSilent(silent), m_pLog(log),
      m_backend(backend), m_pPrompts(prompts) {
    constexpr const char* kFunction = "CImpersonator ctor";
    // Without a usable log the object stays inert: no logon is tried, there is no token, and
    // IsValid stays false.
    if (log == nullptr || !log->IsValid()) {
        m_strStatus = platform::formatString("%s: crashlog supplied NULL", kFunction);
        return;
    }
    Log(kFunction);
    // Only a null pointer selects the default domain. An empty string passed by the caller is kept
    // as an empty domain.
    if (domain == nullptr)
        m_strDomain = defaultLogonDomain();
    if (!Imp_logonUser())
        return;
    // The backend can accept a logon with an empty name, so success alone is not enough to go on.
    // The token is already stored at this point and is closed later by StopImpersonating or the
    // destructor.
    if (m_strUserName.empty()) {
        // A logon without a user leaves nothing to act as.
        platform::appendFormat(m_strStatus, "%s: no user name, nothing impersonated\n", kFunction);
        return;
    }
    Log(platform::formatString("%s: Imp_logonUser succeeded", kFunction));
    m_bValid = Impersonate();
}

CImpersonator::~CImpersonator() {
    StopImpersonating();
}

void CImpersonator::Log(const std::string& text) {
    if (m_pLog != nullptr)
        m_pLog->WriteToLog(text, true);
}

// Turns the step the backend reached into status text. Failure at the first two steps returns at
// once; only the last step can return true.
bool CImpersonator::AdjustProcessPrivilege() {
    constexpr const char* kFunction = "CImpersonator::AdjustProcessPrivilege";
    const PrivilegeAdjustment result = m_backend.enableTcbPrivilege();
    const long error = static_cast<long>(result.error);
    switch (result.step) {
    case PrivilegeStep::OpenProcessToken:
        platform::appendFormat(m_strStatus, "%s: OpenProcessToken failed, error %ld", kFunction, error);
        return false;
    case PrivilegeStep::LookupPrivilegeValue:
        platform::appendFormat(m_strStatus, "%s: LookupPrivilegeValue failed, error %ld", kFunction, error);
        return false;
    case PrivilegeStep::AdjustTokenPrivileges:
        break;
    }
    platform::appendFormat(m_strStatus, "\n%s: AdjustTokenPrivileges: ", kFunction);
    // AdjustTokenPrivileges can succeed without granting the privilege, so the error code is
    // looked at even after success. With kErrorNotAllAssigned the status carries the warning and
    // the method still returns true.
    if (!result.succeeded)
        platform::appendFormat(m_strStatus, " *** failed, error %ld ***\n", error);
    else if (result.error == ERROR_SUCCESS)
        m_strStatus += "adjusted all specified privileges\n";
    else if (result.error == kErrorNotAllAssigned)
        m_strStatus += " *** ERROR_NOT_ALL_ASSIGNED ***\n";
    else
        platform::appendFormat(m_strStatus, " *** succeeded with unexpected GLE code: %ld ***\n", error);
    return result.succeeded;
}

// The status is never left empty here: it restarts with a line that names the caller.
void CImpersonator::ClearStatus(const char* who) {
    m_strStatus = platform::formatString("Cleared by %s\n", who ? who : "");
}

// Repeats the logon until it succeeds or a helper says stop; there is no limit on the number of
// rounds. On success m_hToken owns the new token, so callers come here only while no token is
// held, or the old handle would be lost.
bool CImpersonator::Imp_logonUser() {
    // Declared outside the loop so that one dialog object serves all the rounds.
    std::unique_ptr<CGetUserCredentials> dialog;
    for (;;) {
        HANDLE token = INVALID_HANDLE_VALUE;
        const DWORD error = m_backend.logonUser(m_strUserName, m_strDomain, m_strPassword, token);
        if (error == ERROR_SUCCESS) {
            m_hToken = token;
            return true;
        }
        m_hToken = INVALID_HANDLE_VALUE;
        NextStep next = NextStep::stop;
        // Only causes that the user can mend lead to another round: wrong credentials through the
        // dialog, a locked account through a yes/no question. Every other error is reported once
        // and leaves next at stop.
        if (error == kErrorLogonFailure || error == ERROR_INVALID_PARAMETER)
            next = AskForCredentials(dialog);
        else if (error == kErrorAccountLockedOut)
            next = AskAboutLockedAccount();
        else
            ReportRefusal(error);
        if (next == NextStep::stop)
            return false;
    }
}

// Asks for retry only after the user confirmed with a user name that is not blank. In silent mode
// it leaves a hint in the status instead, and without prompts it stops with no text.
CImpersonator::NextStep CImpersonator::AskForCredentials(std::unique_ptr<CGetUserCredentials>& dialog) {
    if (m_bSilent) {
        m_strStatus += "Impersonation failure; run configuration program";
        return NextStep::stop;
    }
    if (m_pPrompts == nullptr)
        return NextStep::stop;
    // The dialog holds references to the two members, so what the user types reaches the next
    // logon without being copied back.
    if (!dialog)
        dialog = std::make_unique<CGetUserCredentials>(m_strUserName, m_strPassword);
    std::string message = platform::formatString("%s\n\nunknown user name (%s) or bad password",
                                                 m_strPrompt.c_str(), m_strUserName.c_str());
    // A Windows edit control starts a new line at CRLF, not at a lone LF, and the message is built
    // with "\n".
    CUtilities::ConvertLF2CRLF(message);
    dialog->m_strMessage = message;

    const PromptAnswer answer = m_pPrompts->showCredentials(*dialog);
    if (answer == PromptAnswer::notShown)
        return NextStep::stop;
    // Trimmed before the answer is examined, so a name of blanks only is caught by the empty test
    // below.
    trim(m_strUserName);
    trim(m_strPassword);
    if (answer != PromptAnswer::ok) {
        m_strStatus += "\n\nUser declined to attempt or retry impersonation";
        return NextStep::stop;
    }
    if (m_strUserName.empty()) {
        m_strStatus += "\n\nNo user name given; nothing to impersonate";
        return NextStep::stop;
    }
    return NextStep::retry;
}

CImpersonator::NextStep CImpersonator::AskAboutLockedAccount() {
    platform::appendFormat(
        m_strStatus,
        "This program is attempting to impersonate user <%s>. That account is currently locked "
        "out\nGet an administrator to unlock the account before attempting to proceed.\nDo you "
        "want to retry?\n\n(CImpersonator::Imp_logonUser)",
        m_strUserName.c_str());
    // The text is already in the status by now, so silent callers can still learn about the lock
    // through GetStatus.
    if (m_bSilent || m_pPrompts == nullptr)
        return NextStep::stop;
    return m_pPrompts->showMessage(m_strStatus, PromptButtons::yesNo) == PromptAnswer::yes ? NextStep::retry
                                                                                           : NextStep::stop;
}

// Looks the error up in kRefusals and falls back to a text with the number: an error 5 that is not
// in the table ends in "GetLastError: 5". The message box shows this text alone, whereas the
// status keeps what came before it.
void CImpersonator::ReportRefusal(DWORD error) {
    const auto found = std::find_if(std::begin(kRefusals), std::end(kRefusals),
                                    [error](const Refusal& refusal) { return refusal.error == error; });
    const std::string text = found != std::end(kRefusals)
                                 ? std::string(found->text)
                                 : platform::formatString("Unexpected LogonUser result GetLastError: %ld",
                                                          static_cast<long>(error));
    m_strStatus += text;
    if (!m_bSilent && m_pPrompts != nullptr)
        m_pPrompts->showMessage(text, PromptButtons::ok);
}

// Needs a token from Imp_logonUser. A failure leaves the token in place, so ResumeImpersonate can
// try again without a new logon.
bool CImpersonator::Impersonate() {
    constexpr const char* kFunction = "CImpersonator::Impersonate";
    Log(platform::formatString("%s: about to attempt ImpersonateLoggedOnUser:", kFunction));
    DWORD error = ERROR_GEN_FAILURE;
    try {
        error = m_backend.impersonate(m_hToken);
        Log(platform::formatString("%s: returned, no exception", kFunction));
    } catch (...) {
        Log(platform::formatString("%s: threw exception", kFunction));
        error = ERROR_GEN_FAILURE;
    }
    if (error == ERROR_SUCCESS) {
        Log(platform::formatString("%s: ImpersonateLoggedOnUser succeeded", kFunction));
        m_bImpersonating = true;
        return true;
    }
    const std::string text = platform::formatString("%s: ImpersonateLoggedOnUser failed, GLE: %ld", kFunction,
                                                    static_cast<long>(error));
    m_strStatus += text;
    Log(platform::formatString("%s: %s", kFunction, text.c_str()));
    return false;
}

// True only when this call ended an impersonation and the token, if there was one, closed as well.
// A second call, or one after SuspendImpersonate, returns false although nothing went wrong.
bool CImpersonator::StopImpersonating() {
    bool result = false;
    if (m_bImpersonating && m_backend.revertToSelf() == ERROR_SUCCESS) {
        m_bImpersonating = false;
        result = true;
    }
    // The token is closed even when reverting failed or was not needed, and the handle is reset
    // whatever the close returns, so it is not closed twice.
    if (m_hToken != INVALID_HANDLE_VALUE) {
        const bool closed = m_backend.closeToken(m_hToken) == ERROR_SUCCESS;
        m_hToken = INVALID_HANDLE_VALUE;
        result = result && closed;
    }
    return result;
}

bool CImpersonator::SuspendImpersonate() {
    // Reverts without looking at m_bImpersonating, unlike StopImpersonating, and leaves m_hToken
    // alone for the resume.
    if (m_backend.revertToSelf() == ERROR_SUCCESS) {
        m_bImpersonating = false;
        return true;
    }
    m_bValid = false;
    return false;
}

bool CImpersonator::ResumeImpersonate() {
    // A kept token skips the logon. After StopImpersonating there is none, so this may bring the
    // credentials dialog up again.
    if (m_hToken == INVALID_HANDLE_VALUE && !Imp_logonUser())
        return false;
    m_bValid = Impersonate();
    return m_bValid;
}
