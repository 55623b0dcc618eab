#pragma once
// Lets the calling thread act under another account: logs the account on as
// a batch logon and impersonates it until told to stop, suspend or resume.
// A refused user name or password, when not silent, makes it ask the user
// for better ones and try again. Every step leaves a text in the status.

#include "Varlok/ImpersonationBackend.h"
#include "Varlok/ImpersonationPrompts.h"

#include "platform/WinTypes.h"

#include <memory>
#include <string>

class CGetUserCredentials;
class CUtilities;

class CImpersonator {
public:
    // A null domain means the default logon domain: the value
    // "DefaultLogonDomain" of HKEY_LOCAL_MACHINE "Software\Corvantis", none
    // when it is missing. Without prompts no dialog or message box is shown.
    CImpersonator(CUtilities* log, bool silent, const char* prompt, const char* user, const char* password,
                  const char* domain, ImpersonationBackend& backend = systemImpersonationBackend(),
                  ImpersonationPrompts* prompts = nullptr);
    virtual ~CImpersonator();
    CImpersonator(const CImpersonator&) = delete;
    CImpersonator& operator=(const CImpersonator&) = delete;

    // Reverts to the program's own account and closes the token.
    bool StopImpersonating();
    // Reverts but keeps the token.
    bool SuspendImpersonate();
    // Logs on again when there is no token; true only when impersonating.
    bool ResumeImpersonate();

    [[nodiscard]] bool IsValid() const { return m_bValid; }
    [[nodiscard]] bool IsImpersonating() const { return m_bImpersonating; }
    [[nodiscard]] HANDLE GetToken() const { return m_hToken; }
    [[nodiscard]] std::string GetStatus() const { return m_strStatus; }
    void ClearStatus(const char* who);
    [[nodiscard]] std::string GetUserNameA() const { return m_strUserName; }
    [[nodiscard]] std::string GetPassword() const { return m_strPassword; }

    // Enables the right to act as part of the system for the process; true
    // when the adjustment ran, whether or not the privilege was held. Each
    // step leaves its text in the status. Nothing in the suite calls it.
    bool AdjustProcessPrivilege();

private:
    enum class NextStep { retry, stop };

    bool Imp_logonUser();
    bool Impersonate();
    NextStep AskForCredentials(std::unique_ptr<CGetUserCredentials>& dialog);
    NextStep AskAboutLockedAccount();
    void ReportRefusal(DWORD error);
    void Log(const std::string& text);

    std::string m_strUserName;
    std::string m_strPassword;
    std::string m_strDomain;
    bool m_bImpersonating = false;
    HANDLE m_hToken = INVALID_HANDLE_VALUE;
    bool m_bValid = false;
    std::string m_strStatus;
    std::string m_strPrompt;
    bool m_bSilent = false;
    CUtilities* m_pLog = nullptr;
    ImpersonationBackend& m_backend;
    ImpersonationPrompts* m_pPrompts = nullptr;
};
