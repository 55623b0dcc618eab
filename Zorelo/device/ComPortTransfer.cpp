// Reading and writing the serial port, with the transfer traces.

#include "Zorelo/device/ComPort.h"

#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/StringFormat.h"

namespace {

// Decides only what is traced; the transfer itself treats this byte like any other.
constexpr BYTE kStartOfAnswer = 0x02;

// A handle without a serial port gives zero bytes and an error, so the caller handles it just like
// a failure of the port.
platform::serial::IoResult transfer(TransferDirection direction, HANDLE port, BYTE* buffer, DWORD count) {
    platform::serial::SerialPort* serial = ComPortFromHandle(port);
    if (serial == nullptr)
        return {0, platform::ERROR_INVALID_HANDLE};
    return direction == TransferDirection::receive ? serial->read(buffer, count)
                                                   : serial->write(buffer, count);
}

// From level 5 every transfer of several bytes, and a lone answer start, is
// traced; from level 7 everything.
bool isTraced(int level, const BYTE* bytes, DWORD count) {
    const bool severalBytes = count > 1;
    // The count is tested before the byte is looked at. At level 5 a lone 0x02 is traced, while a
    // lone 0x41 has to wait for level 7.
    const bool answerStart = count == 1 && bytes[0] == kStartOfAnswer;
    return (level >= TRACE_DEBUG2 && (answerStart || severalBytes)) || level >= TRACE_DEBUG4;
}

void tracePortTransfer(TransferDirection direction, const char* logText, const BYTE* bytes, DWORD count) {
    // Read once, so that the choice to trace, the form of the line and the level it is logged at
    // agree even if the setting changes meanwhile.
    const int level = CurrentTraceLevel();
    if (!isTraced(level, bytes, count))
        return;
    // The port is never opened for overlapped I/O.
    std::string line = platform::formatString("%s %s (%s):", logText, DirectionText(direction), "n-o");
    // One byte is shown by its text. Several bytes give only their number below TRACE_DEBUG3 and a
    // hex dump from there on.
    if (count == 1)
        line = platform::formatString("%s %-8s ", line.c_str(), ByteText(bytes[0]).c_str());
    else if (level < TRACE_DEBUG3)
        platform::appendFormat(line, " %u bytes", count);
    else
        line += " " + TransferHexDump(logText, bytes, count);
    LogMessage(line, level);
}

void logFailure(TransferDirection direction, const char* logText, DWORD moved, DWORD error) {
    LogFormat(TRACE_ERROR, "%s %s *** FAILED *** %scode: %d", logText, DirectionText(direction),
              moved > 0 ? "" : "and zero bytes read/written; ", static_cast<int>(error));
}

} // namespace

bool TracedFileIo(TransferDirection direction, const char* logText, HANDLE port, BYTE* buffer, DWORD count,
                  DWORD& bytesMoved) {
    const platform::serial::IoResult result = transfer(direction, port, buffer, count);
    // Filled in before the result is judged, so a caller also learns how much was moved by a
    // transfer that then failed.
    bytesMoved = result.bytes;
    platform::setLastError(result.error);
    if (!result.ok()) {
        logFailure(direction, logText, result.bytes, result.error);
        return false;
    }
    // A transfer that moves nothing without an error returns true and leaves no trace, so callers
    // must look at bytesMoved and not only at the result.
    if (result.bytes > 0)
        tracePortTransfer(direction, logText, buffer, result.bytes);
    return true;
}

bool TorvaIIReadFile(const char* logText, HANDLE port, const char* portName, BYTE* buffer, DWORD count,
                     DWORD& bytesRead) {
    // TracedFileIo takes no port name, so the name goes into the log text. The string is kept in a
    // variable because only its characters are passed on.
    const std::string text = platform::formatString("%s:TorvaIIReadFile port: %s", logText, portName);
    return TracedFileIo(TransferDirection::receive, text.c_str(), port, buffer, count, bytesRead);
}

bool TorvaIIWriteFile(const char* logText, HANDLE port, const char* portName, const BYTE* buffer, DWORD count,
                      DWORD& bytesWritten) {
    const std::string text = platform::formatString("%s:TorvaIIWriteFile port: %s", logText, portName);
    // A write only reads the buffer.
    return TracedFileIo(TransferDirection::send, text.c_str(), port, const_cast<BYTE*>(buffer), count,
                        bytesWritten);
}
