// The enumerators no program calls: probing every COM number, and picking the
// COM ports out of lists of device names.

#include "Zorelo/device/PortEnumerators.h"

#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using platform::udev::PortCatalog;
using platform::udev::PortInfo;

namespace {

constexpr DWORD kFirstProbedPort = 1;
constexpr DWORD kLastProbedPort = 255;

// How a list of names shows a port, and whether its names may end in a colon.
struct NameList {
    // Filled with the port's number to give the name that is then tested.
    const char* nameFormat;
    bool colonAllowed;
};
constexpr NameList kDeviceNames = {"COM%u", false};
// Port 7 is shown as COM7: in this list and as COM7 in the other two.
constexpr NameList kPortNames = {"COM%u:", true};
constexpr NameList kSerialPortIds = {"COM%u", true};

// Open errors of a port that is there but busy or failing.
constexpr DWORD kPresentOpenErrors[] = {platform::ERROR_ACCESS_DENIED, platform::ERROR_GEN_FAILURE,
                                        platform::ERROR_SHARING_VIOLATION};

// Numbers are given as ports are listed, so list before probing them.
void learnNumbers(PortCatalog& catalog) {
    // The list itself is thrown away; the call is made for the numbers the catalog gives out
    // meanwhile. Its error is ignored, and the probing goes on with whatever paths the catalog
    // knows.
    std::vector<PortInfo> ports;
    [[maybe_unused]] const DWORD ignored = catalog.listPorts(ports);
}

// Asks the given test about the path behind each COM number from 1 to 255. Numbers without a path
// are skipped, and the result comes out in ascending order without duplicates.
void probeNumbers(PortCatalog& catalog, const std::function<bool(const std::string&)>& present,
                  std::vector<DWORD>& numbers) {
    numbers.clear();
    learnNumbers(catalog);
    for (DWORD number = kFirstProbedPort; number <= kLastProbedPort; ++number) {
        const auto path = catalog.pathOfNumber(number);
        if (path && present(*path))
            numbers.push_back(number);
    }
}

// Really opens the port, unlike isCharacterDevice. The opened port is only tested for, not handed
// on.
bool opensOrIsInUse(const std::string& path) {
    DWORD error = platform::ERROR_SUCCESS;
    if (platform::serial::SerialPort::open(path, error))
        return true;
    // A failed open still counts as present when the error is one that an existing port gives,
    // such as a sharing violation. With other errors the number is left out.
    return std::find(std::begin(kPresentOpenErrors), std::end(kPresentOpenErrors), error) !=
           std::end(kPresentOpenErrors);
}

// Looks at the path's file type without opening it, so a port in use by another program is found
// as well. Links are followed to the device they point to.
bool isCharacterDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Writes each listed port's number into a name and lets QualifyingPortNumber read it back, keeping
// the numbers whose names pass. The order is that of the catalog's list.
bool listNamedPorts(PortCatalog& catalog, const NameList& list, std::vector<DWORD>& numbers) {
    numbers.clear();
    std::vector<PortInfo> ports;
    // An error that still brought some ports is passed over and those ports are used. Only an
    // error with an empty list fails, leaving the numbers empty and the last error set.
    if (const DWORD error = catalog.listPorts(ports); error != platform::ERROR_SUCCESS && ports.empty()) {
        platform::setLastError(error);
        return false;
    }
    for (const PortInfo& port : ports) {
        DWORD number = 0;
        if (QualifyingPortNumber(platform::formatString(list.nameFormat, port.number), list.colonAllowed,
                                 number))
            numbers.push_back(number);
    }
    return true;
}

} // namespace

bool EnumeratePortsByOpening(PortCatalog& catalog, std::vector<DWORD>& numbers) {
    probeNumbers(catalog, opensOrIsInUse, numbers);
    // Finding no port is not a failure: the result is true with an empty list.
    return true;
}

bool EnumeratePortsByDefaultConfig(PortCatalog& catalog, std::vector<DWORD>& numbers) {
    probeNumbers(catalog, isCharacterDevice, numbers);
    return true;
}

bool EnumeratePortsByDeviceNames(PortCatalog& catalog, std::vector<DWORD>& numbers) {
    return listNamedPorts(catalog, kDeviceNames, numbers);
}

bool EnumeratePortsByPortNames(PortCatalog& catalog, std::vector<DWORD>& numbers) {
    return listNamedPorts(catalog, kPortNames, numbers);
}

// Shares its work with the two enumerators above; only the name format and the colon rule differ.
bool EnumeratePortsBySerialPortQuery(PortCatalog& catalog, std::vector<DWORD>& numbers) {
    return listNamedPorts(catalog, kSerialPortIds, numbers);
}
