#pragma once
// The serial implementations of the port operations. A port handle is the
// platform::serial::SerialPort that OpenComPort made, handed out as a pointer
// of the serial kind (PortHandleKind.h); CloseComPort frees it.

#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/PortHandleKind.h"
#include "Zorelo/device/TransferLog.h"

namespace platform::serial {
class SerialPort;
}

// Opens and configures the port; INVALID_HANDLE_VALUE (after a second's
// pause when the port would not open) on failure, the Win32 number in the last error.
HANDLE OpenComPort(const char* logText, const PortConfig& config);
bool CloseComPort(const char* logText, HANDLE& port);

bool TorvaIIReadFile(const char* logText, HANDLE port, const char* portName, BYTE* buffer, DWORD count,
                     DWORD& bytesRead);
bool TorvaIIWriteFile(const char* logText, HANDLE port, const char* portName, const BYTE* buffer, DWORD count,
                      DWORD& bytesWritten);
// One read or write, traced by the current trace level.
bool TracedFileIo(TransferDirection direction, const char* logText, HANDLE port, BYTE* buffer, DWORD count,
                  DWORD& bytesMoved);

bool DrainComPort(const char* logText, HANDLE port);
bool PurgeComPortInput(const char* logText, HANDLE port);
// False (logged) when the port's state cannot be read or the rate not set.
bool SetComPortRate(const char* logText, HANDLE port, DWORD rate);
// Read and write time-outs of seconds x 1000 ms each.
bool SetComPortTimeouts(const char* logText, HANDLE port, DWORD seconds);

// The serial operations.
[[nodiscard]] PortFunctions SerialPortFunctions();
// The port behind a handle that the serial operations made; null for none,
// and null with ERROR_INVALID_HANDLE, logged, for another kind's handle.
[[nodiscard]] platform::serial::SerialPort* ComPortFromHandle(HANDLE port);
