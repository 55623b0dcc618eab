/*
 * Searches the serial ports one after another for the device and connects the first one that is
 * heard. Each port is opened, made the global port and listened on by a scan thread, whose result
 * comes back through globals: g_bDeviceFound, g_dwScanMode, g_dwPort and g_dwFoundBaudRate. The
 * scan waits for each thread to end before it reads them or moves on, so one thread runs at a
 * time. On the way out g_bDeviceFound says whether the device was connected, not merely heard, and
 * a port that was not connected is closed.
 */
#include "Zorelo/device/PortScan.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ProcessTuning.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/device/UsbSerialPorts.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kScanComPortsTag = "ScanComPorts";

// The scan treats the three differently: unanswered moves on to the next port, heard goes on to
// connect, cannotOpen ends the scan.
enum class PortOutcome { unanswered, heard, cannotOpen };

const char* connectionText() {
    return g_bDeviceFound ? "connected" : "disconnected";
}

ScanParameters scanRecord(const ScanTarget& target) {
    ScanParameters record;
    record.waitRecord = target.waitRecord;
    record.connectionValueA = target.connection.values.a;
    record.connectionValueB = target.connection.values.b;
    record.deviceType = target.connection.deviceType;
    record.portConfig = target.config;
    record.port.functions = SerialPortFunctions();
    return record;
}

void closePortLeftOpen() {
    if (IsPortInvalid())
        return;
    const std::string text =
        platform::formatString("%s: closing port 0x%x if valid", kScanComPortsTag, HandleLogValue(getPort()));
    // An exception from the close is logged and reported but goes no further, so the scan still
    // starts.
    try {
        (void)CloseComPort(text.c_str(), getWPort(text.c_str()));
    } catch (...) {
        LogMessage(text, TRACE_WARNING);
        ReportPortCloseException(PORT_CLOSE_BEFORE_SCAN);
    }
}

// Names the configuration after the port: its path, which the catalog keeps for its number.
void namePort(PortConfig& config, DWORD comNumber, platform::udev::PortCatalog& catalog) {
    config.portName = catalog.pathOfNumber(comNumber).value_or(std::string());
}

HANDLE openPort(const ScanParameters& record, const std::string& comName) {
    // Counts down, so the j in the log is the number of attempts left, this one included: success
    // at the first try logs kPortOpenAttempts itself. The pause follows each failed try, the last
    // one too.
    for (int left = kPortOpenAttempts; left > 0; --left) {
        const HANDLE handle = record.port.functions.pOpenDevFun(kScanComPortsTag, record.portConfig);
        if (handle != INVALID_HANDLE_VALUE) {
            LogFormat(TRACE_DEBUG1, "%s: found valid handle, j: %d", kScanComPortsTag, left);
            return handle;
        }
        platform::clock().sleepFor(kPortOpenPause);
    }
    LogFormat(TRACE_ERROR, "[SCP ] Couldn't open  %s", comName.c_str());
    LogFormat(TRACE_WARNING, "%s: *** INHIBIT *** simulating device arrival USB event", kScanComPortsTag);
    return INVALID_HANDLE_VALUE;
}

// Runs one scan thread on the open port and waits for it to finish.
void listenOnPort(ScanParameters& record) {
    // Set before the thread starts, because the thread clears it near its end; set afterwards, it
    // could overwrite that clear and the wait below would not end.
    g_bScanThreadRunning = 1;
    auto thread = BeginThread(SerialScanThread, "[SCP ] SerialScanThread", &record, nullptr, false);
    // No thread will close the port or clear the flag, so both are done here.
    if (!thread) {
        g_bDeviceFound = 0;
        g_bScanThreadRunning = 0;
        (void)record.port.functions.pCloseDevFun(kScanComPortsTag, getWPort(kScanComPortsTag));
        return;
    }
    while (g_bScanThreadRunning)
        platform::clock().sleepFor(kScanThreadPoll);
}

PortOutcome scanPort(ScanParameters& record, DWORD comNumber, const ScanTarget& target,
                     platform::udev::PortCatalog& catalog) {
    record.comNumber = comNumber;
    namePort(target.config, comNumber, catalog);
    // The record holds a copy of the configuration made before the first port, so the name has to
    // be set in both.
    record.portConfig.portName = target.config.portName;
    const std::string comName = platform::formatString("COM%d", comNumber);
    LogFormat(TRACE_DEBUG2, "[SCP ] Scanning %s", comName.c_str());
    record.port.handle = openPort(record, comName);
    if (record.port.handle == INVALID_HANDLE_VALUE)
        return PortOutcome::cannotOpen;
    // The scan thread and finishScan close the port through the global, so it has to be set before
    // the thread starts.
    setPort(platform::formatString("%s: found valid serial port", kScanComPortsTag).c_str(),
            record.port.handle);
    listenOnPort(record);
    return g_bDeviceFound ? PortOutcome::heard : PortOutcome::unanswered;
}

bool connectHeardDevice(const ScanTarget& target, DeviceThreadsDialog& dialog) {
    // Boot mode keeps the name scanPort gave and the default baud rate; application mode takes
    // port and rate from what the scan thread stored.
    if (g_dwScanMode == SCAN_MODE_APPLICATION) {
        namePort(target.config, g_dwPort, dialog.PortCatalog());
        target.config.baudRate = g_dwFoundBaudRate;
        LogFormat(TRACE_DEBUG2, "[SCP ] Connecting device on COM%u", g_dwPort.load());
    } else {
        LogMessage("[SCP ] *** device detected in boot mode", TRACE_ERROR);
    }
    // The scan opened the port as a serial port: the link has all of its operations.
    const PortContext port{SerialPortFunctions(), target.config, &target.canRun, target.timeout};
    return ConnectDevice(port, target.connection, dialog);
}

bool scanPorts(ScanParameters& record, const std::vector<DWORD>& numbers, const ScanTarget& target,
               DeviceThreadsDialog& dialog) {
    for (const DWORD number : numbers) {
        const PortOutcome outcome = scanPort(record, number, target, dialog.PortCatalog());
        if (outcome == PortOutcome::cannotOpen)
            return false;
        if (outcome == PortOutcome::heard)
            return connectHeardDevice(target, dialog);
    }
    return false;
}

void finishScan(bool connected) {
    if (connected) {
        g_bDeviceFound = 1;
        return;
    }
    if (!IsPortInvalid()) {
        const std::string text = platform::formatString("%s: port 0x%x not connected", kScanComPortsTag,
                                                        HandleLogValue(getPort()));
        (void)CloseComPort(text.c_str(), getWPort(text.c_str()));
    }
    // The scan thread may have set this for a device that was heard but then failed to connect.
    g_bDeviceFound = 0;
}

} // namespace

bool ScanComPorts(const ScanTarget& target, DeviceThreadsDialog& dialog) {
    LogFormat(TRACE_DEBUG1, "%s: begin <%s> {", kScanComPortsTag, connectionText());
    TrimWorkingSet();
    LogMessage("[SCP ] Start", TRACE_DEBUG3);
    // Resets the caller's configuration, and comes before scanRecord, which copies it into the
    // record.
    target.config = DevicePortConfig(std::string());
    ScanParameters record = scanRecord(target);
    closePortLeftOpen();
    g_dwPort = 0;

    std::vector<DWORD> numbers;
    std::vector<std::string> descriptions;
    const int count = FindUSBSerialPorts(dialog.PortCatalog(), numbers, descriptions);
    bool connected = false;
    if (count == 0) {
        LogMessage("[SCP ] No serial ports detected using SetupAPI", TRACE_DEBUG1);
    } else {
        LogFormat(TRACE_DEBUG2, "[SCP ] %d Port(s) found", count);
        record.portCount = static_cast<DWORD>(count);
        connected = scanPorts(record, numbers, target, dialog);
    }
    finishScan(connected);
    LogFormat(TRACE_DEBUG1, "%s: exiting <%s> }", kScanComPortsTag, connectionText());
    return g_bDeviceFound != 0;
}
