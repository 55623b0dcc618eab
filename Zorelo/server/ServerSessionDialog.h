#pragma once
// What the server session asks of the sync program's main dialog besides
// its window: the server's address it keeps, the connected device's serial
// number and details, the registration wizard, its shared memory and its
// message boxes. The shell's dialog implements it; tests stand in for it.

#include "platform/WinTypes.h"
#include "records/DeviceDetails.h"

#include <string>

class CSharedMemory;

// The serial number of no device.
inline constexpr DWORD dwSerialValueInitKTS = 0xFFFFFFFC;

class ServerSessionDialog {
public:
    virtual ~ServerSessionDialog() = default;

    // The copies of "sin_addr" and "sin_port" the dialog keeps.
    [[nodiscard]] virtual std::string ServerAddress() const = 0;
    [[nodiscard]] virtual DWORD ServerPort() const = 0;

    // dwSerialValueInitKTS when no device is connected.
    [[nodiscard]] virtual DWORD SerialNumber() const = 0;
    [[nodiscard]] virtual std::string SerialNumberText() const = 0;
    [[nodiscard]] virtual DevDetails Details() const = 0;
    // The shell's answer: 1; the values are left as they were for a device type it does not know.
    virtual BOOL GetLocationBytes(DWORD& first, DWORD& second) = 0;

    [[nodiscard]] virtual bool IsRegistrationPending() const = 0;
    virtual void ClearRegistrationPending() = 0;
    virtual void StartRegistrationWizard() = 0;

    // "SyncMemory".
    [[nodiscard]] virtual CSharedMemory& SyncMemory() = 0;

    [[nodiscard]] virtual bool IsWindowEnabled() const = 0;
    // A box with the error icon; the session's thread never waits for the user.
    virtual void ShowErrorBox(const std::string& text, const std::string& caption) = 0;
};
