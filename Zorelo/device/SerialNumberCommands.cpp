/*
 * Reads and writes the unit's and the board's serial numbers by rebooting the device between its
 * application and its boot loader. Which number GetDetails brings depends on the program running
 * at that moment, so the order of reboot, link restart and request matters. UpdatePcbSerialNumber
 * goes from the unit's number to the board's through GetPcbSerialNumber and stores the pair.
 * UpdateSerialNumber goes the other way, from the board's number through the database to the
 * unit's, and writes that to the device. A number has to pass IsRealSerialNumber before it is
 * stored or written.
 */
#include "Zorelo/device/SerialNumberCommands.h"

#include "Zorelo/device/CommandEvents.h"
#include "Zorelo/device/DeviceDetailsRequest.h"
#include "Zorelo/device/DeviceReboot.h"
#include "Zorelo/device/DisplayCommands.h"
#include "Zorelo/device/DormantCommands.h"
#include "Zorelo/device/LinkRestart.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/frames/SerialNumberCheck.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"

namespace {

constexpr int kAnnouncementReads = 3;
constexpr DWORD kRebootTimeout = 5;
constexpr DWORD kNoUnitSerialYet = 0xFFFFFFFE;
constexpr DWORD kMessageNotStored = 2;

void report(const char* ident, DeviceEvent event, const SendContext& context, DWORD code = 0) {
    ReportDeviceEvent(ident, event, TRACE_ERROR, context.category, context.portName, code);
}

// A unit without a real serial number: shown to the user, and the link ended.
void refuseUnit(const char* ident, DWORD deviceType, DWORD serialNumber, ServerDatabaseAccess& database,
                const SendContext& context) {
    report(ident, EVENT_NO_SERIAL_NUMBER, context, serialNumber);
    DevDetails none;
    (void)DisplayStoredMessage(deviceType, none, kMessageNoSerialNumber, kDefaultMessageSelector, database,
                               context);
    (void)EndCommunication(deviceType, context);
}

// The details of the boot loader just reached, when they carry a real serial number.
std::optional<DWORD> bootLoaderSerialNumber(const char* ident, DWORD deviceType, const SendContext& context) {
    DevDetails details;
    if (!GetDetails(deviceType, details, context)) {
        report(ident, EVENT_DETAILS_FAILED, context);
        return std::nullopt;
    }
    // A placeholder ends the link here; GetPcbSerialNumber still tries to reboot into the
    // application afterwards.
    if (!IsRealSerialNumber(details.dwSerialNumber)) {
        report(ident, EVENT_NO_SERIAL_NUMBER, context, details.dwSerialNumber);
        (void)EndCommunication(deviceType, context);
        return std::nullopt;
    }
    return details.dwSerialNumber;
}

constexpr const char* kSerialNumberUpdateIdent = "UpdateSerialNumber";

// Reboots into the boot loader and starts a link with it, within the retry count.
bool reachBootLoader(const SendContext& rebootContext, const SendContext& context) {
    // A failed reboot and a failed restart each use up one attempt, and the next attempt begins
    // with a reboot again. With a retry count of 3 there are at most three reboots; with 0 there
    // are none, and the result is false.
    for (int attempt = 0; attempt < RetryCount(); ++attempt) {
        if (!RebootDevice(RebootTarget::BootLoader, kSerialNumberUpdateIdent, rebootContext))
            continue;
        LogMessage("post-CreateAuthorizeRequest", TRACE_DEBUG3);
        if (RestartCommunication(kSerialNumberUpdateIdent, context, 1))
            return true;
    }
    return false;
}

// Looks up the unit's number for the board's and writes it into the application.
bool writeUnitSerialNumber(DWORD deviceType, DWORD pcb, ServerDatabaseAccess& database,
                           const SendContext& rebootContext, const SendContext& context,
                           DWORD& newUnitSerialNumber) {
    if (!IsRealSerialNumber(pcb)) {
        refuseUnit(kSerialNumberUpdateIdent, deviceType, pcb, database, context);
        return false;
    }
    // From here on a failure leaves this value, so the caller can tell a failure after the board's
    // number was known from an earlier one, which leaves the parameter untouched.
    newUnitSerialNumber = kNoUnitSerialYet;
    LogFormat(TRACE_INFO, "dwPCBSerialNumber %lx", static_cast<unsigned long>(pcb));
    // A board the database does not know becomes 0 and goes through the same check as a stored
    // number.
    const DWORD unit = database.UnitSerialOfPcb(pcb).value_or(0);
    if (!IsRealSerialNumber(unit)) {
        LogFormat(TRACE_ERROR, "Database PCB(%u)->Serialnumber unavailable", pcb);
        report(kSerialNumberUpdateIdent, EVENT_NO_SERIAL_NUMBER, context, unit);
        return false;
    }
    const std::string unitText = FormatSerialNumber(unit);
    LogFormat(TRACE_INFO,
              "about to reboot and write unit serial; dwNewUnitSn , "
              "FormatSerialNumber(dwNewUnitSn ) : %lx %s",
              static_cast<unsigned long>(unit), unitText.c_str());
    // The boot loader is still running; the number is written to the application, so that has to
    // be up first.
    if (!RebootDevice(RebootTarget::Application, kSerialNumberUpdateIdent, rebootContext) ||
        !WaitForApplication(context))
        return false;
    // The restart's result is not used: whether the write below succeeds decides the outcome.
    LogMessage("Got boot code - initialising comms", TRACE_INFO);
    (void)RestartCommunication(kSerialNumberUpdateIdent, context, 1);
    LogFormat(TRACE_INFO, "Writing Serial number %s ", unitText.c_str());
    LogFormat(TRACE_INFO, "SetDevSerialNumber: %ld", static_cast<long>(unit));
    if (!SetDevSerialNumber(deviceType, unit, context)) {
        LogMessage("*** SetDevSerialNumber FAILED ***", TRACE_ERROR);
        (void)EndCommunication(deviceType, context);
        return false;
    }
    LogMessage("SetDevSerialNumber OK", TRACE_INFO);
    newUnitSerialNumber = unit;
    return true;
}

} // namespace

bool GetPcbSerialNumber(DWORD deviceType, DWORD& pcbSerialNumber, const SendContext& context) {
    constexpr const char* kIdent = "GetPcbSerialNumber";
    // Stays empty unless reboot, announcement, restart and details succeed in that order; a failed
    // step skips the ones after it. The trip back to the application below is tried in either
    // case, and its failure does not change the result.
    std::optional<DWORD> serial;
    if (RebootDevice(RebootTarget::BootLoader, kIdent, context) &&
        AwaitAnnouncement(kIdent, kBootLoaderAnnouncement, kAnnouncementReads, context) &&
        RestartCommunication(kIdent, context, RetryCount()))
        serial = bootLoaderSerialNumber(kIdent, deviceType, context);
    // Back to the application whatever the boot loader said.
    if (RebootDevice(RebootTarget::Application, kIdent, context) &&
        AwaitAnnouncement(kIdent, kApplicationAnnouncement, kAnnouncementReads, context))
        (void)RestartCommunication(kIdent, context, RetryCount());
    if (!serial)
        return false;
    pcbSerialNumber = *serial;
    return true;
}

bool UpdatePcbSerialNumber(ServerDatabaseAccess& database, const DevDetails& details, DWORD deviceType,
                           const SendContext& context, IoWaitRecord& waitRecord) {
    constexpr const char* kIdent = "UpdatePcbSerialNumber";
    LogMessage("UpdatePcbSerialNumber: entry", TRACE_DEBUG3);
    const DWORD unit = details.dwSerialNumber;
    if (!IsRealSerialNumber(unit)) {
        LogFormat(TRACE_ERROR, "%s: FAILED. Device has no Serial Number", kIdent);
        return false;
    }
    // A stored number ends the work before the device is touched, so this path costs no reboot.
    if (database.PcbSerialOfUnit(unit)) {
        LogFormat(TRACE_INFO, "%s: no action taken, seqel has a PCB Serial Number", kIdent);
        return true;
    }
    LogFormat(TRACE_INFO, "%s: attempting re-write", kIdent);
    // The result is dropped because a failed read leaves pcb at 0, and the check below judges both
    // cases.
    DWORD pcb = 0;
    (void)GetPcbSerialNumber(deviceType, pcb, context);
    if (!IsRealSerialNumber(pcb)) {
        refuseUnit(kIdent, deviceType, pcb, database, context);
        return false;
    }
    // A failed store does not make the function return false: it is reported, shown and passed on
    // through waitRecord.state, and the result stays true.
    try {
        database.UpdatePCBSerialNumber(unit, pcb);
    } catch (const std::exception& error) {
        LogFormat(TRACE_ERROR, "%s: %s", kIdent, error.what());
        report(kIdent, EVENT_PCB_SERIAL_NOT_STORED, context, pcb);
        DevDetails none;
        (void)DisplayStoredMessage(deviceType, none, kMessageNotStored, kDefaultMessageSelector, database,
                                   context);
        waitRecord.state = IO_WAIT_STATE_STORE_FAILED;
    }
    return true;
}

bool UpdateSerialNumber(DWORD deviceType, ServerDatabaseAccess& database, const SendContext& context,
                        DWORD& newUnitSerialNumber) {
    // Replaces both time-outs with 5 for the reboots only; the other exchanges keep the caller's.
    const SendContext rebootContext = WithTimeouts(context, kRebootTimeout, kRebootTimeout);
    bool written = false;
    if (reachBootLoader(rebootContext, context)) {
        DevDetails details;
        if (GetDetails(deviceType, details, context)) {
            LogFormat(TRACE_INFO, "devDetails.dwSerialNumber %ld (0x%lx)",
                      static_cast<long>(details.dwSerialNumber),
                      static_cast<unsigned long>(details.dwSerialNumber));
            written = writeUnitSerialNumber(deviceType, details.dwSerialNumber, database, rebootContext,
                                            context, newUnitSerialNumber);
        } else {
            report(kSerialNumberUpdateIdent, EVENT_DETAILS_FAILED, context);
        }
    }
    LogFormat(TRACE_INFO, "%s:100", kSerialNumberUpdateIdent);
    return written;
}
