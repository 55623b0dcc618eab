#pragma once
// A serial port in place of a Windows COM port: opened exclusively, raw,
// configured with the Windows codes for data bits, parity and stop bits, and
// read and written with Windows' time-out semantics. Errors are Win32 numbers.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform::serial {

// Windows parity codes.
enum : BYTE { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
// Windows stop-bit codes.
enum : BYTE { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };

enum class FlowControl {
    none,
    hardware, // RTS/CTS
    software, // XON/XOFF for output and input
    asReported,
};

// What to do with a modem control line (DTR, RTS) when configuring.
enum class ModemLine { asReported, raised, lowered };

struct SerialSettings {
    DWORD baudRate = 57600;
    BYTE dataBits = 8;
    BYTE parity = NOPARITY;
    BYTE stopBits = ONESTOPBIT;
    FlowControl flow = FlowControl::none;
    ModemLine dtr = ModemLine::asReported;
    ModemLine rts = ModemLine::asReported;
};

// A read returns at once with whatever is waiting, waits up to `read` for the
// first byte when nothing is, and returns no bytes after that much silence.
// A write gives up after `write` in all, with the bytes written so far.
struct SerialTimeouts {
    std::chrono::milliseconds read{1500};
    std::chrono::milliseconds write{1500};
};

// Bytes moved, and ERROR_SUCCESS or why the call failed. A time-out is a
// success with fewer bytes, as Windows reports it.
struct IoResult {
    DWORD bytes = 0;
    DWORD error = 0;
    [[nodiscard]] bool ok() const { return error == 0; }
};

enum class PurgeQueue { input, output, both };

class SerialPort {
public:
    // Opens a terminal device for reading and writing, refusing a port that
    // another holder has open (ERROR_ACCESS_DENIED), without configuring it.
    [[nodiscard]] static std::unique_ptr<SerialPort> open(const std::string& path, DWORD& error);

    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Raw mode, receiver on, modem status lines ignored, then the settings.
    [[nodiscard]] DWORD configure(const SerialSettings& settings);
    // Changes the line rate of the open port, standard or not.
    [[nodiscard]] DWORD setBaudRate(DWORD rate);
    [[nodiscard]] DWORD baudRate(DWORD& rate) const;

    void setTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }
    [[nodiscard]] const SerialTimeouts& timeouts() const { return m_timeouts; }

    [[nodiscard]] IoResult read(BYTE* buffer, DWORD count);
    [[nodiscard]] IoResult write(const BYTE* buffer, DWORD count);
    // Waits until everything written has left the line.
    [[nodiscard]] DWORD drain();
    // Drops what is waiting to be read or sent.
    [[nodiscard]] DWORD purge(PurgeQueue queue);
    // Closes now; later calls fail with ERROR_INVALID_HANDLE.
    [[nodiscard]] DWORD close();

    [[nodiscard]] int descriptor() const { return m_fd.get(); }
    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    SerialPort(std::string path, UniqueFd fd) : m_path(std::move(path)), m_fd(std::move(fd)) {}

    std::string m_path;
    UniqueFd m_fd;
    SerialTimeouts m_timeouts;
};

} // namespace platform::serial
