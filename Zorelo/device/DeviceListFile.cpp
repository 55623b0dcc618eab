/*
 * Lists the present devices as text and replaces the content of one file in the suite folder with
 * it. The text is complete before the file is opened, and an advisory lock keeps two writers
 * apart. Failures end the work silently.
 */
#include "Zorelo/device/DeviceListFile.h"

#include "platform/fs/Folders.h"
#include "platform/fs/UniqueFd.h"
#include "platform/fs/WriteAll.h"
#include "platform/text/StringFormat.h"

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

using platform::udev::PresentDevice;

namespace {

constexpr const char* kFileName = "/KtDevLog.txt";
constexpr mode_t kPrivateFileMode = 0600;

std::string deviceListText(const std::vector<PresentDevice>& devices) {
    std::string text;
    for (const PresentDevice& device : devices)
        platform::appendFormat(text, "[%s] %s\r\n", device.className.c_str(), device.description.c_str());
    return text;
}

// Truncated only once it is ours alone, so that a writer holding it keeps its text.
void replaceFileText(const std::string& path, const std::string& text) {
    // O_TRUNC is left out on purpose, as it would empty the file before the lock is held.
    // O_NOFOLLOW refuses a symbolic link as the last path component, and the mode counts only when
    // the file is created.
    const platform::UniqueFd file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode));
    // The checks run left to right: open, lock without waiting, then empty.
    if (!file || flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ftruncate(file.get(), 0) != 0)
        return;
    [[maybe_unused]] const bool complete = platform::writeAll(file.get(), text);
}

} // namespace

void DumpDeviceList(platform::udev::PortCatalog& catalog) {
    std::vector<PresentDevice> devices;
    // Whatever the sources could list is worth writing.
    [[maybe_unused]] const DWORD ignored = catalog.listDevices(devices);
    const auto folder = platform::suiteDataFolder();
    if (!folder)
        return;
    replaceFileText(*folder + kFileName, deviceListText(devices));
}
