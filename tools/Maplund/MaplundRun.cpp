#include "tools/Maplund/MaplundRun.h"

#include "platform/text/StringFormat.h"
#include "tools/DriverTools/DriverFileScan.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/DriverTools/ReportSink.h"
#include "tools/Maplund/PackageSteps.h"

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr const char* kName = "Maplund";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using LogFile = std::unique_ptr<std::FILE, FileCloser>;

// Appended to when present, never through a link; private to the user like
// every log of the suite.
LogFile OpenInstallLog(const std::string& installFolder) {
    const std::string path = installFolder + "installLog.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    LogFile log(::fdopen(fd, "a"));
    if (!log)
        ::close(fd);
    return log;
}

} // namespace

int RunMaplund(const std::optional<std::string>& argument, platform::driverstore::DriverStore& store,
               std::FILE* out, std::FILE* err) {
    std::fprintf(out, "Install directory parameter is %s\n", argument.value_or("").c_str());
    const InstallFolderArgument installFolder = ParseInstallFolder(argument);
    if (!installFolder.folder) {
        std::fprintf(err, "Error pre-installing driver\n%s\n", installFolder.problem.c_str());
        return kBadArgumentExitCode;
    }
    const std::string& folder = *installFolder.folder;
    const std::string driversFolder = folder + "Drivers";

    const LogFile logFile = OpenInstallLog(folder);
    std::fputs(logFile ? "log opened ok - please wait...\n" : "*** log open failed\n", out);
    std::fflush(out);
    const ReportSink log(logFile.get());

    log.Write(platform::formatString("%s: installdir is: %s\n", kName, folder.c_str()));
    log.Flush();
    FTFiles(true, logFile.get(), "Before call uninstall");
    UninstallDriverPackages(store, log, driversFolder);
    FTFiles(true, logFile.get(), "After call uninstall");
    log.Flush();
    FTFiles(false, logFile.get(), "Before call install");
    log.Flush();
    testInstall(store, log, driversFolder);
    log.Flush();
    FTFiles(true, logFile.get(), "After call install");
    log.Write(platform::formatString("%s: completed OK\n", kName));
    return 0;
}
