// Impersonation over the system's accounts. A thread acts as an account by
// taking its ids as the thread's effective ones (the kernel keeps them per
// thread; the C library's wrappers would change every thread), so the
// saved ids keep the right to revert.

#include "Varlok/ImpersonationBackend.h"

#include "platform/errors/Win32Errors.h"

#include <cerrno>
#include <crypt.h>
#include <cstdint>
#include <fstream>
#include <grp.h>
#include <linux/capability.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <shadow.h>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using platform::ERROR_ACCESS_DENIED;
using platform::ERROR_INVALID_HANDLE;
using platform::ERROR_PRIVILEGE_NOT_HELD;
using platform::ERROR_SUCCESS;

namespace {

constexpr std::size_t kAccountBufferSize = 16384;
constexpr int kMaxGroups = 1024;

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// Changing the thread's user needs both capabilities in the effective set.
bool maySwitchUser() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is seven characters long and a hexadecimal mask follows it. CAP_SETGID is bit
        // 6 and CAP_SETUID bit 7, so the mask must contain 0xc0; 0x80 alone is not enough. Where
        // the file or the line is absent, the answer is no.
        if (line.rfind("CapEff:", 0) != 0)
            continue;
        unsigned long long effective = 0;
        std::istringstream(line.substr(7)) >> std::hex >> effective;
        const unsigned long long needed = (1ULL << CAP_SETUID) | (1ULL << CAP_SETGID);
        return (effective & needed) == needed;
    }
    return false;
}

std::optional<Account> findAccount(const std::string& user) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kAccountBufferSize);
    // An unknown user gives a zero return with found left null, so both are tested. The entry's
    // strings live in the buffer, which ends with this function; only the numeric ids are carried
    // out.
    if (getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    Account account{found->pw_uid, found->pw_gid, std::vector<gid_t>(kMaxGroups)};
    int count = kMaxGroups;
    // The call fails when the user is in more groups than the room allows. The account then gets
    // no supplementary groups rather than part of the list.
    if (getgrouplist(user.c_str(), account.gid, account.groups.data(), &count) < 0)
        count = 0;
    account.groups.resize(static_cast<std::size_t>(count));
    return account;
}

DWORD checkPassword(const std::string& user, const std::string& password) {
    spwd entry{};
    spwd* found = nullptr;
    std::vector<char> buffer(kAccountBufferSize);
    if (getspnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return errno == EACCES ? ERROR_ACCESS_DENIED : kErrorLogonFailure;
    const std::string hash = found->sp_pwdp ? found->sp_pwdp : "";
    // A leading '!' is how the shadow file marks a locked password, so this is told apart from a
    // wrong one.
    if (!hash.empty() && hash.front() == '!')
        return kErrorAccountLockedOut;
    // An account without a password hash takes no password logon.
    if (hash.empty())
        return kErrorLogonFailure;
    // crypt_data is tens of kilobytes or more, too much to put on a thread's stack.
    auto work = std::make_unique<crypt_data>();
    const char* computed = crypt_r(password.c_str(), hash.c_str(), work.get());
    // crypt_r takes the method and the salt from the stored hash, so the right password yields the
    // same text again. A null result counts as a failed logon.
    return computed != nullptr && hash == computed ? ERROR_SUCCESS : kErrorLogonFailure;
}

DWORD lastSyscallError() {
    return platform::errorFromErrno(errno);
}

bool setThreadGroups(const std::vector<gid_t>& groups) {
    return ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
}
bool setThreadEffectiveGroup(gid_t gid) {
    // An id of -1 leaves that one unchanged: the real and saved ids stay, and only the effective
    // one moves.
    return ::syscall(SYS_setresgid, -1, gid, -1) == 0;
}
bool setThreadEffectiveUser(uid_t uid) {
    return ::syscall(SYS_setresuid, -1, uid, -1) == 0;
}

std::vector<gid_t> threadGroups() {
    std::vector<gid_t> groups(kMaxGroups);
    const int count = ::getgroups(kMaxGroups, groups.data());
    groups.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return groups;
}

// Holds the accounts that have logged on, keyed by token, and switches the calling thread to one
// of them and back. logonUser only checks and records; the thread's ids change in impersonate.
// Tokens are shared between threads, while the groups to go back to are kept per thread.
class SystemImpersonationBackend final : public ImpersonationBackend {
public:
    // The domain plays no part: the accounts are this computer's.
    DWORD logonUser(const std::string& user, const std::string& /*domain*/, const std::string& password,
                    HANDLE& token) override {
        // Set first, so that each failing return below leaves the caller with an invalid token.
        token = INVALID_HANDLE_VALUE;
        if (!maySwitchUser())
            return ERROR_PRIVILEGE_NOT_HELD;
        auto account = findAccount(user);
        if (!account)
            return kErrorLogonFailure;
        if (const DWORD checked = checkPassword(user, password); checked != ERROR_SUCCESS)
            return checked;
        // The lock is taken only after the password check, so slow hashing does not hold up other
        // threads.
        std::lock_guard hold(m_lock);
        // Tokens count up from 1 and are not addresses, so a closed token's number is not handed
        // to the next logon.
        token = reinterpret_cast<HANDLE>(++m_lastToken);
        m_tokens.emplace(token, std::move(*account));
        return ERROR_SUCCESS;
    }

    DWORD impersonate(HANDLE token) override {
        Account account;
        if (!find(token, account))
            return ERROR_INVALID_HANDLE;
        // Taken only while nothing is saved, so impersonating again before a revert cannot replace
        // the thread's own groups with an account's.
        if (!t_ownGroups)
            t_ownGroups = threadGroups();
        // The user goes last: leaving user 0 clears the effective capabilities, which setting the
        // groups and the group id needs.
        if (setThreadGroups(account.groups) && setThreadEffectiveGroup(account.gid) &&
            setThreadEffectiveUser(account.uid))
            return ERROR_SUCCESS;
        // The error is read before the revert, whose own calls may change errno. The revert undoes
        // whichever steps had already succeeded.
        const DWORD error = lastSyscallError();
        (void)revertToSelf();
        return error;
    }

    DWORD revertToSelf() override {
        // The real ids still name the thread's own user, as impersonate moves only the effective
        // ones. The user comes first here, because returning to user 0 brings back the
        // capabilities that the group calls need.
        if (!setThreadEffectiveUser(::getuid()) || !setThreadEffectiveGroup(::getgid()) ||
            (t_ownGroups && !setThreadGroups(*t_ownGroups)))
            return lastSyscallError();
        // Forgotten only after full success, so a failed revert can be tried again with the same
        // groups.
        t_ownGroups.reset();
        return ERROR_SUCCESS;
    }

    // Closing only forgets the record; a thread already acting as the account goes on until it
    // reverts.
    DWORD closeToken(HANDLE token) override {
        std::lock_guard hold(m_lock);
        return m_tokens.erase(token) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }

    // Acting as part of the system is changing users here: the process holds
    // it with the capabilities, and enabling it changes nothing.
    PrivilegeAdjustment enableTcbPrivilege() override {
        return {PrivilegeStep::AdjustTokenPrivileges, true,
                maySwitchUser() ? ERROR_SUCCESS : kErrorNotAllAssigned};
    }

private:
    bool find(HANDLE token, Account& account) {
        std::lock_guard hold(m_lock);
        const auto found = m_tokens.find(token);
        if (found == m_tokens.end())
            return false;
        // The account is copied out under the lock, so another thread closing the token cannot
        // take it away while impersonate uses it.
        account = found->second;
        return true;
    }

    // The groups the thread had before it first impersonated.
    static thread_local std::optional<std::vector<gid_t>> t_ownGroups;
    // Guards m_lastToken and m_tokens. t_ownGroups needs no lock, since each thread has its own.
    std::mutex m_lock;
    std::uintptr_t m_lastToken = 0;
    std::map<HANDLE, Account> m_tokens;
};

thread_local std::optional<std::vector<gid_t>> SystemImpersonationBackend::t_ownGroups;

} // namespace

ImpersonationBackend& systemImpersonationBackend() {
    // Built on the first call, which C++ makes safe between threads; callers share this one object
    // and thus its tokens.
    static SystemImpersonationBackend backend;
    return backend;
}
