#pragma once
// What the device threads ask of the sync program's main dialog besides its
// window: the records it keeps of the connected device, the port catalog,
// the owner details it keeps in the registry, its message boxes and its
// exit. The shell's dialog implements it; tests stand in for it.

#include "platform/WinTypes.h"
#include "platform/udev/PortCatalog.h"
#include "records/DeviceDetails.h"
#include "records/SettingsRecord.h"

#include <string>

class DeviceThreadsDialog {
public:
    virtual ~DeviceThreadsDialog() = default;

    // Filled in place by the connection sequence and after a pass-through.
    [[nodiscard]] virtual DevDetails& DeviceDetailsRecord() = 0;
    [[nodiscard]] virtual TorvaIISettings& DeviceSettingsRecord() = 0;
    [[nodiscard]] virtual platform::udev::PortCatalog& PortCatalog() = 0;

    // The owner texts of the registry copy kept under the record's serial number.
    virtual BOOL ReadRegUserDetails(TorvaIISettings& settings) = 0;
    virtual BOOL WriteRegUserDetails(const TorvaIISettings& settings) = 0;
    // A box with an OK button; a worker thread never waits for the user.
    virtual void ShowMessageBox(const std::string& text) = 0;

    [[nodiscard]] virtual DWORD BackgroundThreadId() const = 0;
    // BackgroundThread's last act: the exit waits for it.
    virtual void SetThreadEndEvent() = 0;
    // Ends BackgroundThread and then the program.
    virtual void OnMenuExit() = 0;
    virtual void SetServiceStopEvent() = 0;
};
