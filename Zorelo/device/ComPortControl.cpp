// The serial port's line operations beside reading and writing: drain,
// purge, rate and time-outs.

#include "Zorelo/device/ComPort.h"

#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialPort.h"

using platform::serial::SerialPort;

namespace {

// The port behind the handle, or null with the last error set.
SerialPort* serialOf(HANDLE port) {
    // ComPortFromHandle leaves the last error untouched when there is no handle at all, so it is
    // set here for every null.
    SerialPort* serial = ComPortFromHandle(port);
    if (serial == nullptr)
        platform::setLastError(platform::ERROR_INVALID_HANDLE);
    return serial;
}

// Sets the last error on success too, so a caller never finds the number of an earlier failure
// there.
bool succeeded(const char* logText, const char* operation, DWORD error) {
    platform::setLastError(error);
    if (error == platform::ERROR_SUCCESS)
        return true;
    LogFormat(TRACE_ERROR, "%s: %s *** FAILED *** code: %u", logText, operation, error);
    return false;
}

} // namespace

bool DrainComPort(const char* logText, HANDLE port) {
    SerialPort* serial = serialOf(port);
    return serial != nullptr && succeeded(logText, "drain", serial->drain());
}

// Only the input queue is emptied; bytes still waiting to go out are left alone.
bool PurgeComPortInput(const char* logText, HANDLE port) {
    SerialPort* serial = serialOf(port);
    return serial != nullptr &&
           succeeded(logText, "purge", serial->purge(platform::serial::PurgeQueue::input));
}

bool SetComPortRate(const char* logText, HANDLE port, DWORD rate) {
    SerialPort* serial = serialOf(port);
    DWORD current = 0;
    // The current rate is read first, both to name it in the messages and to give up before any
    // change when the port does not answer. A null port takes the same failure path.
    const DWORD error = serial ? serial->baudRate(current) : platform::ERROR_INVALID_HANDLE;
    if (error != platform::ERROR_SUCCESS) {
        LogFormat(TRACE_ERROR, "%s: cannot read the port state, code: %u - the device has switched to %u",
                  logText, error, rate);
        platform::setLastError(error);
        return false;
    }
    if (!succeeded(logText, "rate change", serial->setBaudRate(rate))) {
        LogFormat(TRACE_ERROR, "%s: cannot set the port from %u to %u", logText, current, rate);
        return false;
    }
    LogFormat(TRACE_DEBUG2, "%s: port switched from %u to %u", logText, current, rate);
    return true;
}

// Nothing is logged here; the text parameter keeps the signature that SerialPortFunctions needs.
bool SetComPortTimeouts(const char* /*logText*/, HANDLE port, DWORD seconds) {
    SerialPort* serial = serialOf(port);
    if (serial == nullptr)
        return false;
    // One value serves reads and writes: 5 seconds become 5000 ms for each.
    const std::chrono::milliseconds total = std::chrono::seconds(seconds);
    serial->setTimeouts({total, total});
    return true;
}
