#pragma once
// What impersonation asks of the system: logging an account on, and making
// the calling thread act as it until it reverts. Every call answers with a
// Win32 error code.

#include "platform/WinTypes.h"

#include <string>

// Logon refusals that impersonation tells apart.
inline constexpr DWORD kErrorLogonFailure = 1326;
inline constexpr DWORD kErrorLogonTypeNotGranted = 1385;
inline constexpr DWORD kErrorAccountLockedOut = 1909;
// An adjustment that could not give every privilege asked for.
inline constexpr DWORD kErrorNotAllAssigned = 1300;

// The steps of enabling a privilege for the process, in order.
enum class PrivilegeStep { OpenProcessToken, LookupPrivilegeValue, AdjustTokenPrivileges };

// Where enabling a privilege ended: the step, whether that step's call
// succeeded, and the error code it left (an adjustment succeeds with
// kErrorNotAllAssigned when the process does not hold the privilege).
struct PrivilegeAdjustment {
    PrivilegeStep step = PrivilegeStep::AdjustTokenPrivileges;
    bool succeeded = false;
    DWORD error = 0;
};

class ImpersonationBackend {
public:
    virtual ~ImpersonationBackend() = default;

    // A batch logon; the token is the caller's to close.
    [[nodiscard]] virtual DWORD logonUser(const std::string& user, const std::string& domain,
                                          const std::string& password, HANDLE& token) = 0;
    [[nodiscard]] virtual DWORD impersonate(HANDLE token) = 0;
    [[nodiscard]] virtual DWORD revertToSelf() = 0;
    [[nodiscard]] virtual DWORD closeToken(HANDLE token) = 0;
    // Enables the right to act as part of the system ("SeTcbPrivilege") for the process.
    [[nodiscard]] virtual PrivilegeAdjustment enableTcbPrivilege() = 0;
};

// The system's own. A process that may not change its user is refused every
// logon with ERROR_PRIVILEGE_NOT_HELD; one that may checks the password
// against the system's accounts, and a thread acts as the account by
// taking its user, group and groups as its effective ones.
[[nodiscard]] ImpersonationBackend& systemImpersonationBackend();
