#pragma once
// Device commands the suite carries but no program calls.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

#include <string>

[[nodiscard]] bool DeleteDatabase(DWORD deviceType, const SendContext& context);
[[nodiscard]] bool SetDevSerialNumber(DWORD deviceType, DWORD serialNumber, const SendContext& context);
// The odometer value goes out bit for bit.
[[nodiscard]] bool SetOdoValue(DWORD deviceType, float odometer, const SendContext& context);
[[nodiscard]] bool CmdPlay(DWORD deviceType, WORD argument, const SendContext& context);
[[nodiscard]] bool CmdRecord(DWORD deviceType, WORD argument, const SendContext& context);
[[nodiscard]] bool CmdStop(DWORD deviceType, const SendContext& context);

// Runs one of the device type's tests and gives the byte it answered; 0
// when the type has no such test or the exchange failed.
[[nodiscard]] BYTE RunTest(DWORD deviceType, BYTE testNumber, const SendContext& context);

// The first acknowledgement byte of a device type; 0 for a type without one.
[[nodiscard]] BYTE GetAckByteForDeviceType(DWORD deviceType);

// An entry of a byte, two 32-bit values and two bytes.
struct Entry14 {
    BYTE first = 0;
    DWORD second = 0;
    DWORD third = 0;
    BYTE fourth = 0;
    BYTE fifth = 0;
};
inline constexpr DWORD kPackedEntrySize = 12;

// The entry as 12 bytes (the 32-bit values little-endian, a 0 at the end)
// when the destination holds them; needed is always 12.
bool PackEntry12(const Entry14& entry, BYTE* destination, DWORD destinationSize, DWORD& needed);

// Two empty routines kept beside the commands: each does nothing and gives 0.
[[nodiscard]] int EmptyCommand();
[[nodiscard]] int EmptyTextCommand(std::string text);
