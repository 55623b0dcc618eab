/*
 * Installs, removes and copies driver packages as plain folders and files under one Windows
 * folder. A package call first checks the environment and its arguments, then reads the INF, whose
 * name and bytes decide the repository folder. Install copies the INF and its catalogue there,
 * then hands the INF text to the INF store; uninstall derives the same folder from the same INF
 * and undoes both steps. The object holds just the Windows folder, so all state between calls
 * lives on disk.
 */
#include "platform/driverstore/EmulatedDriverStore.h"

#include "platform/driverstore/InfStore.h"
#include "platform/driverstore/InfText.h"
#include "platform/driverstore/StoreFiles.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/FindFiles.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace platform::driverstore {
namespace {

// Compared with >=, so the longest INF path accepted is 259 bytes, which leaves room for a
// terminator.
constexpr std::size_t kMaxPath = 260;
// The low six bits; a flag such as 0x40 makes a package call fail with ERROR_INVALID_PARAMETER.
constexpr DWORD kKnownPackageFlags = 0x3F;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// FNV-1a: the repository tells packages apart by their INF's bytes.
std::uint64_t contentHash(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

// Follows links so that two spellings of one folder compare equal; a path that cannot be resolved
// is returned as given.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

bool isFolder(const std::string& path) {
    FoundFile file;
    return statPath(path, file) && file.isFolder;
}

// A name beside the INF, never a path that leads elsewhere.
bool isPlainFileName(const std::string& name) {
    // An empty name passes this test, so InstallPackage rules it out first.
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

DWORD errorOf(const std::error_code& error) {
    return error ? errorFromErrno(error.value()) : DWORD{ERROR_SUCCESS};
}

// The package's files as the repository keeps them: the INF and its catalogue.
DWORD copyPackage(const std::string& infPath, const std::string& catalog, const std::string& packageFolder) {
    if (isFolder(packageFolder))
        return ERROR_SUCCESS;
    // Built beside the final folder, so the rename stays within one directory.
    const std::string staging = packageFolder + ".new";
    std::error_code error;
    // Clears what an interrupted copy left, since copy_file without options fails on a target that
    // exists.
    std::filesystem::remove_all(staging, error);
    if (const DWORD made = makeStoreFolder(staging); made != ERROR_SUCCESS)
        return made;
    for (const std::string& name : {fileName(infPath), catalog}) {
        std::filesystem::copy_file(joinPath(dirPath(infPath), name), joinPath(staging, name), error);
        if (error)
            break;
    }
    // Renamed whole, so the repository never holds half a package.
    if (!error)
        std::filesystem::rename(staging, packageFolder, error);
    if (error) {
        // A second error_code, so the cleanup cannot overwrite the failure that is returned.
        std::error_code ignored;
        std::filesystem::remove_all(staging, ignored);
    }
    return errorOf(error);
}

} // namespace

EmulatedDriverStore::EmulatedDriverStore(std::string windowsFolder) : m_windows(std::move(windowsFolder)) {}

EmulatedDriverStore EmulatedDriverStore::FromEnvironment() {
    const char* windir = std::getenv("windir");
    return EmulatedDriverStore(windir ? windir : "");
}

std::string EmulatedDriverStore::InfFolder() const {
    return joinPath(m_windows, "inf");
}

std::string EmulatedDriverStore::RepositoryFolder() const {
    return joinPath(m_windows, "system32/DriverStore/FileRepository");
}

std::string EmulatedDriverStore::SourceListPath() const {
    return joinPath(m_windows, "system32/DriverStore/SourceList.txt");
}

DWORD EmulatedDriverStore::CheckWindowsFolder() const {
    return isFullPath(m_windows) && isFolder(m_windows) ? DWORD{ERROR_SUCCESS} : DWORD{ERROR_BAD_ENVIRONMENT};
}

// The first failing test decides the code: a relative path of 300 characters with valid flags
// gives ERROR_FILENAME_EXCED_RANGE, not ERROR_INVALID_NAME.
DWORD EmulatedDriverStore::CheckPackageCall(const std::string& infPath, DWORD flags) const {
    if (const DWORD error = CheckWindowsFolder(); error != ERROR_SUCCESS)
        return error;
    if (infPath.empty() || (flags & ~kKnownPackageFlags) != 0)
        return ERROR_INVALID_PARAMETER;
    if (infPath.size() >= kMaxPath)
        return ERROR_FILENAME_EXCED_RANGE;
    if (!isFullPath(infPath) || fileName(infPath).empty())
        return ERROR_INVALID_NAME;
    return ERROR_SUCCESS;
}

bool EmulatedDriverStore::IsInInfStore(const std::string& infPath) const {
    return resolved(dirPath(infPath)) == resolved(InfFolder());
}

std::string EmulatedDriverStore::PackageFolder(const std::string& infPath, const std::string& infText) const {
    // The directory is left out, so the same INF in another place gives the same folder. Foo.INF
    // becomes foo.inf_ and sixteen hex digits, padded with zeros.
    const std::string name = formatString("%s_%016llx", lowerCase(fileName(infPath)).c_str(),
                                          static_cast<unsigned long long>(contentHash(infText)));
    return joinPath(RepositoryFolder(), name);
}

// The INF and catalogue are checked before the first folder is made, so a package these checks
// refuse changes nothing on disk. When the repository already has the package, copyPackage
// succeeds at once and the INF store step still runs, which restores an oem copy that was deleted.
DWORD EmulatedDriverStore::InstallPackage(const std::string& infPath, DWORD flags, bool& needReboot) {
    needReboot = false;
    if (const DWORD error = CheckPackageCall(infPath, flags); error != ERROR_SUCCESS)
        return error;
    std::string infText;
    if (const DWORD error = readWholeFile(infPath, infText); error != ERROR_SUCCESS)
        return error;
    // Tested after the read, so a missing INF reports ERROR_FILE_NOT_FOUND even inside the INF
    // folder.
    if (IsInInfStore(infPath))
        return ERROR_CANT_ACCESS_FILE;
    const std::string catalog = catalogFileOf(infText);
    if (catalog.empty())
        return TRUST_E_NOSIGNATURE;
    if (!isPlainFileName(catalog))
        return ERROR_INVALID_CATALOG_DATA;
    // Read just to prove that the catalogue can be read; its bytes are not used, and any failure
    // becomes CRYPT_E_FILE_ERROR.
    std::string catalogBytes;
    if (readWholeFile(joinPath(dirPath(infPath), catalog), catalogBytes) != ERROR_SUCCESS)
        return CRYPT_E_FILE_ERROR;
    if (const DWORD error = makeStoreFolder(RepositoryFolder()); error != ERROR_SUCCESS)
        return error;
    if (const DWORD error = copyPackage(infPath, catalog, PackageFolder(infPath, infText));
        error != ERROR_SUCCESS)
        return error;
    return copyIntoInfStore(InfFolder(), infText, dirPath(infPath));
}

DWORD EmulatedDriverStore::UninstallPackage(const std::string& infPath, DWORD flags, bool& needReboot) {
    needReboot = false;
    if (const DWORD error = CheckPackageCall(infPath, flags); error != ERROR_SUCCESS)
        return error;
    std::string infText;
    if (const DWORD error = readWholeFile(infPath, infText); error != ERROR_SUCCESS)
        return error;
    // The INF must still be readable with its installed bytes, since the folder name is computed
    // from them again.
    const std::string packageFolder = PackageFolder(infPath, infText);
    if (!isFolder(packageFolder))
        return ERROR_DRIVER_PACKAGE_NOT_IN_STORE;
    std::error_code error;
    std::filesystem::remove_all(packageFolder, error);
    if (error)
        return errorOf(error);
    return removeFromInfStore(InfFolder(), infText);
}

// Fills the INF store alone: no catalogue is looked for and no repository folder is made.
DWORD EmulatedDriverStore::CopyOemInf(const std::string& infPath, const std::string& mediaLocation,
                                      DWORD mediaType, DWORD copyStyle) {
    if (const DWORD error = CheckWindowsFolder(); error != ERROR_SUCCESS)
        return error;
    // The .pnf keeps the location on a line of its own.
    if (!isFullPath(infPath) || mediaType != SPOST_PATH || mediaLocation.find('\n') != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    if (copyStyle != 0)
        return ERROR_NOT_SUPPORTED;
    std::string infText;
    if (const DWORD error = readWholeFile(infPath, infText); error != ERROR_SUCCESS)
        return error;
    return copyIntoInfStore(InfFolder(), infText, mediaLocation);
}

} // namespace platform::driverstore
