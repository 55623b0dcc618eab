/*
 * Turns the result code of a driver package call into the sentence that the install log shows for
 * it. A constant table pairs codes with texts, and the lookup hands back a copy of the matching
 * text. A code without an entry still gets a line, which carries the bare number, so a caller can
 * log whatever it received without checking it first. Nothing is kept between calls.
 */
#include "tools/Maplund/DifxResultText.h"

#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. Rows are matched on the code alone, so their order has no effect on the
// result as long as no code stands twice; of two equal codes the later row would never be reached.
struct ResultText {
    // Must stay an unsigned 32-bit type: rows such as 0x80092003 have the top bit set, and in a
    // signed 32-bit field the braces would refuse them as a narrowing conversion.
    DWORD code;
    // Points at a string literal, which lives as long as the program. It must not be null, because
    // the lookup builds a std::string from it.
    const char* text;
};

// Several texts end in a blank; they stand as the log has always shown them.
constexpr ResultText kResultTexts[] = {
    {0, "ERROR_SUCCESS: SUCCESS!"},
    {2, "ERROR_FILE_NOT_FOUND: The INF file that was specified by DriverPackageInfPath was not found."},
    {5,
     "ERROR_ACCESS_DENIED: A caller of DriverPackageInstall must be a member of the Administrators group to "
     "install a driver package. "},
    {10, "ERROR_BAD_ENVIRONMENT: The current Microsoft Windows version does not support this operation."},
    {14, "ERROR_OUTOFMEMORY: Available system memory was insufficient to perform the operation."},
    {32, "ERROR_SHARING_VIOLATION: A component of the driver package in the driver store is locked by a "
         "thread or "
         "process. This error can occur if a process or thread, other than the thread or process of the "
         "caller, is "
         "currently accessing the same driver package as the caller."},
    {87, "ERROR_INVALID_PARAMETER: A supplied parameter is not valid."},
    {123, "ERROR_INVALID_NAME: The specified INF file path is not valid. "},
    {206,
     "ERROR_FILENAME_EXCED_RANGE: The INF file path, in characters, that was specified by "
     "DriverPackageInfPath is greater than the maximum supported path length. For more information about "
     "path length, see Specifying a Driver Package INF File Path."},
    {259,
     "(ERROR_NO_MORE_ITEMS: Applies only to PnP function drivers) The specified driver package was not "
     "installed for matching devices because the driver packages already installed for the matching devices "
     "are a better match for the devices than the specified driver package. The driver package was "
     "preinstalled unless the DRIVER_PACKAGE_ONLY_IF_DEVICE_PRESENT flag was specified."},
    {1603, "ERROR_INSTALL_FAILURE: The installation failed."},
    {1630, "ERROR_UNSUPPORTED_TYPE: The driver package type is not supported."},
    {1920, "ERROR_CANT_ACCESS_FILE: DriverPackageInstall could not preinstall the driver package because the "
           "specified INF file is in the system INF file directory. "},
    {0x80092003,
     "CRYPT_E_FILE_ERROR: The catalog file for the specified driver package was not found; or "
     "possibly, some other error occurred when DriverPackageInstall attempted to verify the driver "
     "package signature. "},
    {0x800B0100, "TRUST_E_NOSIGNATURE: The driver package is not signed."},
    {0x800B0101, "CERT_E_EXPIRED: The signing certificate is expired."},
    {0x800B0109,
     "CERT_E_UNTRUSTEDROOT: The catalog file has an Authenticode signature whose certificate chain "
     "terminates in a root certificate that is not trusted."},
    {0x800B0110,
     "CERT_E_WRONG_USAGE: The certificate for the driver package is not valid for the requested usage. "
     "If the driver package does not have a valid WHQL signature, DriverPackageInstall returns this "
     "error if, in response to a driver signing dialog box, the user chose not to install a driver "
     "package, or if the caller specified the DRIVER_PACKAGE_SILENT flag."},
    {0xE000020B,
     "(ERROR_NO_SUCH_DEVINST: Applies only to PnP function drivers) The driver package was not "
     "installed on any device because there are no matching devices in the device tree. The driver "
     "package was preinstalled unless the DRIVER_PACKAGE_ONLY_IF_DEVICE_PRESENT flag was specified."},
    {0xE0000235,
     "ERROR_IN_WOW64: The 32-bit version DIFxAPI does not work on Win64 systems. A 64-bit version of "
     "DIFxAPI is required. "},
    {0xE0000244, "ERROR_SIGNATURE_OSATTRIBUTE_MISMATCH: The signing certificate is not valid for the current "
                 "Windows version or it is expired."},
    {0xE0000301,
     "ERROR_NO_DEVICE_ID: The driver package does not specify a hardware identifier or compatible "
     "identifier that is supported by the current platform. "},
    {0xE0000302,
     "ERROR_DRIVER_PACKAGE_NOT_IN_STORE: The driver package is not currently in the driver store"},
    {0xE0000304,
     "ERROR_INVALID_CATALOG_DATA: The catalog file for the specified driver package is not valid or "
     "was not found."},
};

} // namespace

// Code 5 gives the ERROR_ACCESS_DENIED sentence with its trailing blank kept. The text has no line
// end of its own; the caller adds it.
std::string DescribeDifxResult(DWORD code) {
    // A plain search from the first row on, which needs no sorting: a new row can go anywhere. The
    // code must match in full, so 0x800B0101 is never taken for 0x800B0100.
    const auto found = std::find_if(std::begin(kResultTexts), std::end(kResultTexts),
                                    [code](const ResultText& entry) { return entry.code == code; });
    // The end iterator means that no row matched and must not be dereferenced, so the text is read
    // only behind this test.
    if (found != std::end(kResultTexts))
        return found->text;
    // The same number is written twice, in decimal and in hex, because Windows codes are looked up
    // in either form: 1602 becomes "*** Unexpected return code: 1602 0x642 ***".
    return platform::formatString("*** Unexpected return code: %u 0x%x ***", code, code);
}
