/*
 * Moves both ends of a serial line to a new rate, the device first by request and then the PC's
 * port, with a fixed table giving the code for each rate.
 */
#include "Zorelo/device/BaudRate.h"

#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kBaudRateIdent = "ChangeBaudRate";

constexpr BaudRateChoice kRates[] = {
    {1200, 3},  {2400, 4},   {4800, 5},   {9600, 6},    {14400, 7},   {19200, 8},
    {38400, 9}, {56000, 10}, {57600, 11}, {115200, 12}, {128000, 13}, {256000, 14},
};

} // namespace

BaudRateChoice ChooseBaudRate(DWORD requestedRate) {
    const auto* found =
        std::find_if(std::begin(kRates), std::end(kRates),
                     [requestedRate](const BaudRateChoice& c) { return c.rate == requestedRate; });
    // An unlisted rate is replaced, not reported: 4000 gives rate 1200 and code 3.
    return found == std::end(kRates) ? kRates[0] : *found;
}

bool ChangeBaudRate(DWORD deviceType, DWORD baudRate, const SendContext& context) {
    // A port without a line rate of its own (a socket) has nothing to switch.
    if (context.port.functions.pRateFnc == nullptr)
        return true;
    // Both ends must use this choice rather than baudRate, so that a replaced rate is the same on
    // each.
    const BaudRateChoice choice = ChooseBaudRate(baudRate);
    const BYTE payload[] = {choice.code};
    // The port keeps its old rate until the acknowledgement is in, so a refusal leaves it
    // unchanged.
    if (!SendAcknowledgedRequest(deviceType, REQ_SET_BAUDRATE, payload, kBaudRateIdent, context))
        return false;
    return context.port.SetRate(kBaudRateIdent, choice.rate);
}
