#pragma once
// The driver store kept as ordinary files under a Windows folder W (the
// folder the environment variable "windir" names):
//   W/inf/oem<N>.inf and oem<N>.pnf        INF files copied into the INF store
//   W/system32/DriverStore/FileRepository/ one folder per installed package
//   W/system32/DriverStore/SourceList.txt  the system's driver sources, one a line
// No device is ever present, so an install only pre-installs the package.

#include "platform/driverstore/DriverStore.h"

#include <string>

namespace platform::driverstore {

class EmulatedDriverStore final : public DriverStore {
public:
    explicit EmulatedDriverStore(std::string windowsFolder);
    // On the folder that "windir" names; every call fails with
    // ERROR_BAD_ENVIRONMENT when it names none.
    [[nodiscard]] static EmulatedDriverStore FromEnvironment();

    [[nodiscard]] DWORD InstallPackage(const std::string& infPath, DWORD flags, bool& needReboot) override;
    [[nodiscard]] DWORD UninstallPackage(const std::string& infPath, DWORD flags, bool& needReboot) override;
    [[nodiscard]] DWORD AddToSourceList(DWORD flags, const std::string& folder) override;
    [[nodiscard]] DWORD CopyOemInf(const std::string& infPath, const std::string& mediaLocation,
                                   DWORD mediaType, DWORD copyStyle) override;

    [[nodiscard]] std::string InfFolder() const;
    [[nodiscard]] std::string RepositoryFolder() const;
    [[nodiscard]] std::string SourceListPath() const;

private:
    [[nodiscard]] DWORD CheckWindowsFolder() const;
    // The checks a package call makes of its INF path, in the order DIFx makes them.
    [[nodiscard]] DWORD CheckPackageCall(const std::string& infPath, DWORD flags) const;
    [[nodiscard]] bool IsInInfStore(const std::string& infPath) const;
    // Where a package with this INF lives in the repository.
    [[nodiscard]] std::string PackageFolder(const std::string& infPath, const std::string& infText) const;

    std::string m_windows;
};

} // namespace platform::driverstore
