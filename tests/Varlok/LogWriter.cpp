// Writes a log as another program of the user does, and reports on standard
// output:
//   write <path> <tag> <entries> <bytes> [<call>=<error>...]
//       opens the log, "ready", waits until input closes, then writes the
//       entries "[<tag> <n>]" padded with x to the bytes, stamped, and ends
//       with "written <count> of <entries>", the count of true WriteToLog
//       calls; the calls refused as "start" refuses them
//   fill <path> <tag> <entries> <bytes> [<call>=<error>...]
//       the same at once, without "ready" and the wait, with the calls
//       refused as "start" refuses them
//   start <path> [<call>=<error>...]
//       opens the log and starts it anew, as a program starts: "started", or
//       the failure's text. Each call named ("link", "tmpfile", "swap",
//       "noreplace", "renameat2" (with any flags), "rename", "answer", the
//       last a seccomp listener's) is refused with the named error (EPERM,
//       ENOSPC, ... as SeccompFilter.h's refusalNamed knows them) first; one
//       kind, named "<call>:<n>=<error>", only once n calls of it went on.
//   start-failing <path>
//       the same, its first write to the log held ("held") until input
//       closes and then failing for want of space
//   start-held-at <path> <call>[:<n>][=<error>] [<call>=<error>...]
//       the same, with the calls after the first refused, and the first
//       call of its kind ("link", "swap", "noreplace", "rename", "unlink",
//       "truncate") after n that go on held ("held") until input closes, or
//       for "write" the first write into the log once it is cut to nothing,
//       for "copy" the first into the log's copy aside, a file of the
//       start's own beside the log;
//       then it fails with the error, or goes on
//   open-held-at-turn <path> [<call>=<error>...]
//       opens the log as a program starts, with the calls refused as "start"
//       refuses them, its first turn held ("held") until input closes;
//       "opened"
//   write-held-at <path> <step> <tag> <bytes> [<call>=<error>...]
//       opens the log, then writes one entry "[<tag> 0]" as "write" does,
//       the calls refused as "start" refuses them, held ("held") until input
//       closes at the step: "turn", its turn once the log is open for it, or
//       "copy", the first write into the log's copy aside
//   log-while-copy-held <path> <bytes> [<call>=<error>...]
//       opens the log as a program of the suite does, the calls refused as
//       "start" refuses them, then logs the entry "[w0 0]" as "write" pads it
//       the framework's way (LogMessage), holding ("held") until input closes
//       the first write into the log's copy aside; while that is held,
//       another thread logs "[w1 0]" the same way and reports "logged while
//       the copy is held"; "logged" once both are in
//   write-failing <path>
//       opens the log, then writes one entry "[held 0]" as "write" does, its
//       write held ("held") until input closes and then failing for want of
//       space
//   tear <path> <tag> <bytes> [without-turn]
//       opens the log, then twice: an entry as "write" writes it, cut short
//       by a file size limit half-way, then the unstamped entry
//       "[<tag> after <n>]" once the limit is gone; "done". Without the turn,
//       the log's lock is held as a stuck program would hold it.
// Where a call cannot be held or refused, the first line says why
// (SeccompFilter.h).

#include "Varlok/CUtilities.h"
#include "Varlok/CUtilitiesException.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "platform/fs/UniqueFd.h"
#include "tests/support/ChildCommands.h"
#include "tests/support/FileCalls.h"
#include "tests/support/HeldWrite.h"
#include "tests/support/LogOnlyProgram.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace testing_support;

std::string paddedEntry(const std::string& tag, int n, std::size_t bytes) {
    std::string entry = "[" + tag + " " + std::to_string(n) + "]";
    entry.resize(std::max(bytes, entry.size()), 'x');
    return entry;
}

int writeEntries(CUtilities& log, const std::string& tag, int entries, std::size_t bytes) {
    int written = 0;
    for (int n = 0; n < entries; ++n)
        written += log.WriteToLog(paddedEntry(tag, n, bytes), true) ? 1 : 0;
    report("written " + std::to_string(written) + " of " + std::to_string(entries));
    return 0;
}

int write(const std::string& path, const std::string& tag, int entries, std::size_t bytes) {
    CUtilities log("Main log", path.c_str(), nullptr);
    report("ready");
    holdUntilInputCloses();
    return writeEntries(log, tag, entries, bytes);
}

int fill(const std::string& path, const std::string& tag, int entries, std::size_t bytes) {
    CUtilities log("Main log", path.c_str(), nullptr);
    return writeEntries(log, tag, entries, bytes);
}

int start(const std::string& path) {
    try {
        CUtilities log("Main log", path.c_str(), nullptr);
        log.Truncate("start");
        report("started");
    } catch (const CUtilitiesException& error) {
        report(error.what());
    }
    return 0;
}

using CallsOfAKind = std::vector<FilteredCall> (*)(std::uint32_t action);

// The calls of the kind named; nothing for one it does not know.
CallsOfAKind callsNamed(std::string_view name) {
    const std::pair<std::string_view, CallsOfAKind> kinds[] = {
        {"link", linkCalls},           {"tmpfile", unnamedFileOpens}, {"swap", nameSwaps},
        {"noreplace", keepingRenames}, {"renameat2", flaggedRenames}, {"rename", plainRenames},
        {"unlink", unlinkCalls},       {"truncate", truncateCalls},   {"write", fileWrites},
        {"copy", fileWrites},          {"answer", listenerAnswers}};
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                   [&](const auto& known) { return known.first == name; });
    return kind == std::end(kinds) ? nullptr : kind->second;
}

// The calls of one kind refused only once as many went on, and with which error.
struct RefusedPast {
    int goingOn = 0;
    int error = 0;
};

// The refusals "<call>[:<n>]=<error>" of the arguments, those with a count
// handed over, to be refused once past it; nothing for one it does not know,
// or for a second count.
std::optional<std::vector<FilteredCall>> refusalsOf(std::span<const std::string> arguments,
                                                    std::optional<RefusedPast>* past = nullptr) {
    std::vector<FilteredCall> refused;
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        const std::size_t colon = std::min(argument.find(':'), equals);
        const CallsOfAKind calls = callsNamed(argument.substr(0, colon));
        const std::optional<std::uint32_t> refusal = refusalNamed(argument.substr(equals + 1));
        if (!calls || !refusal)
            return std::nullopt;
        std::uint32_t action = *refusal;
        if (colon < equals) {
            if (!past || *past)
                return std::nullopt;
            *past = RefusedPast{std::stoi(argument.substr(colon + 1, equals - colon - 1)),
                                static_cast<int>(*refusal & SECCOMP_RET_DATA)};
            action = kHandedOver;
        }
        const std::vector<FilteredCall> these = calls(action);
        refused.insert(refused.end(), these.begin(), these.end());
    }
    return refused;
}

// Runs the command with the calls that the arguments from the first refusal on name refused.
int refusing(const Arguments& args, std::size_t firstRefusal, const std::function<int()>& command) {
    std::optional<RefusedPast> past;
    const auto refused = refusalsOf(std::span(args).subspan(firstRefusal), &past);
    if (!refused) {
        report("usage");
        return 2;
    }
    if (past ? !failCallsPast(*refused, past->goingOn, past->error)
             : !refused->empty() && installFilter(*refused) < 0)
        return 1;
    return command();
}

bool anyCall(const seccomp_notif&) {
    return true;
}

// How many calls of the held kind go on before one is held.
int g_callsBeforeTheHeld = 0;

bool pastTheCallsBefore(const seccomp_notif&) {
    return g_callsBeforeTheHeld-- <= 0;
}

// The log whose write the kind "write" holds.
std::string g_heldLog;

// Whether the write goes into the log while it is empty: the first entry of
// a log cut to nothing in place.
bool writesIntoTheEmptyLog(const seccomp_notif& request) {
    struct stat target {};
    struct stat log {};
    return stat(descriptorOf(request).c_str(), &target) == 0 && stat(g_heldLog.c_str(), &log) == 0 &&
           target.st_dev == log.st_dev && target.st_ino == log.st_ino && target.st_size == 0;
}

// Whether the write goes into the log's copy aside: a file of the writer's
// own beside the log, "<log>.<pid>-<start>.XXXXXX", that did not name itself
// as a fresh log that takes the place of ".prev.txt" by a swap does. By
// names alone, as the link that /proc shows follows the links of the path.
bool writesTheCopyAside(const seccomp_notif& request) {
    std::string target(4096, '\0');
    const ssize_t length = readlink(descriptorOf(request).c_str(), target.data(), target.size());
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    const auto nameOf = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    const std::string log = nameOf(g_heldLog) + ".";
    const std::string name = nameOf(target);
    return name.starts_with(log) && name != log + "prev.txt" &&
           std::count(name.begin() + static_cast<std::ptrdiff_t>(log.size()), name.end(), '.') == 1;
}

// What picks the held call of the kind named.
bool (*pickerOf(const std::string& kind))(const seccomp_notif&) {
    if (kind.starts_with("write"))
        return writesIntoTheEmptyLog;
    if (kind.starts_with("copy"))
        return writesTheCopyAside;
    return pastTheCallsBefore;
}

// "start", its calls refused, with the call "<call>[:<n>][=<error>]" held.
int startHeldAt(const Arguments& args) {
    const std::string& held = args[2];
    const std::size_t equals = std::min(held.find('='), held.size());
    const std::size_t colon = std::min(held.find(':'), equals);
    const CallsOfAKind calls = callsNamed(held.substr(0, colon));
    const std::optional<std::uint32_t> failure =
        equals == held.size() ? std::optional<std::uint32_t>(0) : refusalNamed(held.substr(equals + 1));
    const auto refused = refusalsOf(std::span(args).subspan(3));
    if (!calls || !failure || !refused) {
        report("usage");
        return 2;
    }
    if (colon < equals)
        g_callsBeforeTheHeld = std::stoi(held.substr(colon + 1, equals - colon - 1));
    if (!refused->empty() && installFilter(*refused) < 0)
        return 1;
    const int error = static_cast<int>(*failure & SECCOMP_RET_DATA);
    g_heldLog = args[1];
    return holdFirstCall(calls(kHandedOver), pickerOf(held), error) ? start(args[1]) : 1;
}

int openHeldAtTurn(const std::string& path) {
    if (!holdFirstCall(lockCalls(kHandedOver), anyCall, 0))
        return 1;
    CUtilities log("Main log", path.c_str(), nullptr);
    report("opened");
    return 0;
}

int writeHeldAt(const std::string& path, const std::string& step, const std::string& tag, std::size_t bytes) {
    CUtilities log("Main log", path.c_str(), nullptr);
    g_heldLog = path;
    const bool held = step == "turn" ? holdFirstCall(lockCalls(kHandedOver), anyCall, 0)
                                     : holdFirstCall(fileWrites(kHandedOver), writesTheCopyAside, 0);
    return held ? writeEntries(log, tag, 1, bytes) : 1;
}

// Whether the copy aside is held, told once: false where nothing can be held.
std::promise<bool> g_copyHeld;
std::once_flag g_copyHeldTold;

void tellCopyHeld(bool held) {
    std::call_once(g_copyHeldTold, [held] { g_copyHeld.set_value(held); });
}

bool holdsTheCopyAside(const seccomp_notif& request) {
    if (!writesTheCopyAside(request))
        return false;
    tellCopyHeld(true);
    return true;
}

int logWhileCopyHeld(const std::string& path, std::size_t bytes) {
    testing_support::LogOnlyProgram program("Main log", path);
    g_heldLog = path;
    // Started before the filter, so that none of its calls is held.
    std::thread other([bytes, held = g_copyHeld.get_future()]() mutable {
        if (!held.get())
            return;
        LogMessage(paddedEntry("w1", 0, bytes), TRACE_ERROR);
        report("logged while the copy is held");
    });
    const bool filtered = holdFirstCall(fileWrites(kHandedOver), holdsTheCopyAside, 0);
    if (filtered)
        LogMessage(paddedEntry("w0", 0, bytes), TRACE_ERROR);
    tellCopyHeld(false);
    other.join();
    if (!filtered)
        return 1;
    report("logged");
    return 0;
}

int writeFailing(const std::string& path) {
    CUtilities log("Main log", path.c_str(), nullptr);
    if (!holdNextFileWrite())
        return 1;
    return writeEntries(log, "held", 1, 0);
}

// The soft limit only, so that it can be lifted again.
void limitFileSize(rlim_t bytes) {
    rlimit limit{};
    (void)getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    (void)setrlimit(RLIMIT_FSIZE, &limit);
}

int tear(const std::string& path, const std::string& tag, std::size_t bytes, bool withoutTurn) {
    // A write past the limit fails instead of ending the process.
    (void)std::signal(SIGXFSZ, SIG_IGN);
    CUtilities log("Main log", path.c_str(), nullptr);
    platform::UniqueFd stuck;
    if (withoutTurn) {
        stuck.reset(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (!stuck || ::flock(stuck.get(), LOCK_EX) != 0)
            return 1;
    }
    for (int n = 0; n < 2; ++n) {
        limitFileSize(static_cast<rlim_t>(CUtilities::FileSizeBytes(path)) + bytes / 2);
        (void)log.WriteToLog(paddedEntry(tag, n, bytes), true);
        limitFileSize(RLIM_INFINITY);
        (void)log.WriteToLog("[" + tag + " after " + std::to_string(n) + "]", false);
    }
    report("done");
    return 0;
}

const ChildCommand kCommands[] = {
    {"write", 4,
     [](const Arguments& a) {
         return refusing(a, 5, [&] { return write(a[1], a[2], std::stoi(a[3]), std::stoul(a[4])); });
     }},
    {"fill", 4,
     [](const Arguments& a) {
         return refusing(a, 5, [&] { return fill(a[1], a[2], std::stoi(a[3]), std::stoul(a[4])); });
     }},
    {"start", 1, [](const Arguments& a) { return refusing(a, 2, [&] { return start(a[1]); }); }},
    {"start-failing", 1, [](const Arguments& a) { return holdNextFileWrite() ? start(a[1]) : 1; }},
    {"start-held-at", 2, startHeldAt},
    {"open-held-at-turn", 1,
     [](const Arguments& a) { return refusing(a, 2, [&] { return openHeldAtTurn(a[1]); }); }},
    {"write-held-at", 4,
     [](const Arguments& a) {
         if (a[2] != "turn" && a[2] != "copy") {
             report("usage");
             return 2;
         }
         return refusing(a, 5, [&] { return writeHeldAt(a[1], a[2], a[3], std::stoul(a[4])); });
     }},
    {"log-while-copy-held", 2,
     [](const Arguments& a) {
         return refusing(a, 3, [&] { return logWhileCopyHeld(a[1], std::stoul(a[2])); });
     }},
    {"write-failing", 1, [](const Arguments& a) { return writeFailing(a[1]); }},
    {"tear", 3,
     [](const Arguments& a) {
         return tear(a[1], a[2], std::stoul(a[3]), a.size() > 4 && a[4] == "without-turn");
     }},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
