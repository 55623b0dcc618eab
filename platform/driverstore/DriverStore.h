#pragma once
// What the driver tools ask of Windows' driver installation: DIFx package
// install and uninstall, the system's list of driver sources, and the copy
// of an INF file into the INF store. Every call gives a Windows result code,
// 0 on success.

#include "platform/WinTypes.h"

#include <string>

namespace platform::driverstore {

// Flags of a package install or uninstall.
inline constexpr DWORD DRIVER_PACKAGE_FORCE = 0x04;
inline constexpr DWORD DRIVER_PACKAGE_LEGACY_MODE = 0x10;
inline constexpr DWORD DRIVER_PACKAGE_DELETE_FILES = 0x20;
// The source list to add to.
inline constexpr DWORD SRCLIST_SYSTEM = 0x10;
// The source media location of an INF copy is a path.
inline constexpr DWORD SPOST_PATH = 1;

// Result codes of the calls beyond the plain Win32 ones.
inline constexpr DWORD ERROR_INSTALL_FAILURE = 1603;
inline constexpr DWORD ERROR_UNSUPPORTED_TYPE = 1630;
inline constexpr DWORD ERROR_CANT_ACCESS_FILE = 1920;
inline constexpr DWORD CRYPT_E_FILE_ERROR = 0x80092003;
inline constexpr DWORD TRUST_E_NOSIGNATURE = 0x800B0100;
inline constexpr DWORD CERT_E_EXPIRED = 0x800B0101;
inline constexpr DWORD CERT_E_UNTRUSTEDROOT = 0x800B0109;
inline constexpr DWORD CERT_E_WRONG_USAGE = 0x800B0110;
inline constexpr DWORD ERROR_NO_SUCH_DEVINST = 0xE000020B;
inline constexpr DWORD ERROR_IN_WOW64 = 0xE0000235;
inline constexpr DWORD ERROR_SIGNATURE_OSATTRIBUTE_MISMATCH = 0xE0000244;
inline constexpr DWORD ERROR_NO_DEVICE_ID = 0xE0000301;
inline constexpr DWORD ERROR_DRIVER_PACKAGE_NOT_IN_STORE = 0xE0000302;
inline constexpr DWORD ERROR_INVALID_CATALOG_DATA = 0xE0000304;

class DriverStore {
public:
    virtual ~DriverStore() = default;

    [[nodiscard]] virtual DWORD InstallPackage(const std::string& infPath, DWORD flags, bool& needReboot) = 0;
    [[nodiscard]] virtual DWORD UninstallPackage(const std::string& infPath, DWORD flags,
                                                 bool& needReboot) = 0;
    [[nodiscard]] virtual DWORD AddToSourceList(DWORD flags, const std::string& folder) = 0;
    [[nodiscard]] virtual DWORD CopyOemInf(const std::string& infPath, const std::string& mediaLocation,
                                           DWORD mediaType, DWORD copyStyle) = 0;
};

} // namespace platform::driverstore
