#include "Zorelo/device/BaudRate.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/RequestCodes.h"
#include "Zorelo/device/RequestExchange.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kIdent = "ChangeBaudRate";

constexpr BaudRateChoice kRates[] = {
    {1200, 3},  {2400, 4},   {4800, 5},   {9600, 6},    {14400, 7},   {19200, 8},
    {38400, 9}, {56000, 10}, {57600, 11}, {115200, 12}, {128000, 13}, {256000, 14},
};

bool isSerialPort(const SendContext& context) {
    return context.pReadFnc == TorvaIIReadFile;
}

// The PC end follows the device; false (logged) when the port would not.
bool switchPort(HANDLE port, DWORD rate) {
    platform::serial::SerialPort* serial = ComPortFromHandle(port);
    DWORD current = 0;
    DWORD error = serial ? serial->baudRate(current) : platform::ERROR_INVALID_HANDLE;
    if (error != platform::ERROR_SUCCESS) {
        LogMessage(
            platform::formatString("%s: cannot read the port state, code: %u - the device has switched to %u",
                                   kIdent, error, rate),
            TRACE_ERROR);
        return false;
    }
    error = serial->setBaudRate(rate);
    if (error != platform::ERROR_SUCCESS) {
        LogMessage(platform::formatString("%s: cannot set the port from %u to %u, code: %u", kIdent, current,
                                          rate, error),
                   TRACE_ERROR);
        return false;
    }
    LogMessage(platform::formatString("%s: port switched from %u to %u", kIdent, current, rate),
               TRACE_DEBUG2);
    return true;
}

} // namespace

BaudRateChoice ChooseBaudRate(DWORD requestedRate) {
    const auto* found =
        std::find_if(std::begin(kRates), std::end(kRates),
                     [requestedRate](const BaudRateChoice& c) { return c.rate == requestedRate; });
    return found == std::end(kRates) ? kRates[0] : *found;
}

bool ChangeBaudRate(DWORD deviceType, DWORD baudRate, const SendContext& context) {
    if (!isSerialPort(context))
        return true;
    const BaudRateChoice choice = ChooseBaudRate(baudRate);
    const BYTE payload[] = {choice.code};
    if (!SendAcknowledgedRequest(deviceType, REQ_SET_BAUDRATE, payload, kIdent, context))
        return false;
    return switchPort(context.port, choice.rate);
}
