/*
 * Carries out one install run from the folder argument to the exit code. RunMaplund wraps the
 * standard output in a sink and calls RunSteps, which checks the argument, opens the log and then
 * takes the package steps in a fixed order: uninstall first, install after. The driver store and
 * the log sink are handed through every step. Results of the packages go to the log only, while
 * the exit code speaks of the argument and of the writing.
 */
#include "tools/Maplund/MaplundRun.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"
#include "tools/DriverTools/DriverFileScan.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/DriverTools/ReportSink.h"
#include "tools/Maplund/PackageSteps.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kName = "Maplund";

// Appended to when present, never through a link; private to the user like
// every log of the suite. Null, with errno set, when it cannot be opened.
std::FILE* OpenInstallLog(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor, and closing the stream closes both.
    std::FILE* log = ::fdopen(fd, "a");
    if (!log) {
        // Saved because close may change errno, which the caller reads to tell the cause.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return log;
}

int RunSteps(const std::optional<std::string>& argument, platform::driverstore::DriverStore& store,
             ReportSink& console, std::FILE* err) {
    console.Write(
        platform::formatString("Install directory parameter is %s\n", argument.value_or("").c_str()));
    const InstallFolderArgument installFolder = ParseInstallFolder(argument);
    // Leaves before the log is opened or the store is touched.
    if (!installFolder.folder) {
        std::fprintf(err, "Error pre-installing driver\n%s\n", installFolder.problem.c_str());
        return kBadArgumentExitCode;
    }
    const std::string& folder = *installFolder.folder;
    // No separator is put in, so the parsed folder has to end in one: "/opt/x/" gives
    // "/opt/x/Drivers".
    const std::string driversFolder = folder + "Drivers";

    const std::string logPath = folder + "installLog.txt";
    std::FILE* logFile = OpenInstallLog(logPath);
    // The steps run all the same, as the tool is asked to; the cause is told.
    if (!logFile) {
        // Taken at once, before a later call can overwrite it.
        const int error = errno;
        std::fprintf(err, "%s: the log %s cannot be opened: %s\n", kName, logPath.c_str(),
                     platform::errnoLine(error).c_str());
    }
    // Built even from a null stream, so the steps below need no test of their own; IsOpen tells
    // the two cases apart.
    ReportSink log(logFile, "the log " + logPath, ReportSink::Ownership::Owned);
    console.Write(log.IsOpen() ? "log opened ok - please wait...\n" : "*** log open failed\n");
    // Shows the "please wait" line before the long steps begin.
    console.Flush();

    log.Write(platform::formatString("%s: installdir is: %s\n", kName, folder.c_str()));
    log.Flush();
    FTFiles(true, log, "Before call uninstall");
    UninstallDriverPackages(store, log, driversFolder);
    FTFiles(true, log, "After call uninstall");
    // Flushing between steps leaves the finished ones in the file if a later one hangs or ends the
    // process.
    log.Flush();
    FTFiles(false, log, "Before call install");
    log.Flush();
    testInstall(store, log, driversFolder);
    log.Flush();
    FTFiles(true, log, "After call install");
    log.Write(platform::formatString("%s: completed OK\n", kName));
    // Comes before the check below, so that a failure in writing the last buffered lines is
    // counted too.
    log.Finish();
    return TellWriteFailure(log, kName, err) ? kWriteFailedExitCode : 0;
}

} // namespace

int RunMaplund(const std::optional<std::string>& argument, platform::driverstore::DriverStore& store,
               std::FILE* out, std::FILE* err) {
    ReportSink console(out, "the standard output");
    const int exitCode = RunSteps(argument, store, console, err);
    console.Finish();
    const bool consoleFailed = TellWriteFailure(console, kName, err);
    // An exit code from the steps wins; a failed console only turns a 0 into kWriteFailedExitCode.
    return exitCode == 0 && consoleFailed ? kWriteFailedExitCode : exitCode;
}
