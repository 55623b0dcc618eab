// BackgroundThread's long reads for the dialog: the waypoints and the mileage log.

#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/BaudRate.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/MileageDownload.h"
#include "Zorelo/device/ProgressReport.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"

using platform::Message;

namespace {

constexpr const char* kTransferHandlingTag = "BackgroundThread";
// The mileage read passes these two in place of the time-outs Request uses by default.
constexpr DWORD kMileageReadTimeout = 360;
constexpr DWORD kMileageOverallTimeout = 1200;

// A transfer setting of the sync settings key, or its default.
struct TransferValue {
    const char* name;
    DWORD defaultValue;
};

constexpr TransferValue kBaudRate{"BR", kDeviceBaudRate};
constexpr TransferValue kBlockSize{"BS", 1024};
constexpr TransferValue kBlockDelay{"D", 500};

// Read anew at each call, so a changed setting applies from the next transfer. Without a shell the
// default stands in.
DWORD transferValue(const TransferValue& value) {
    const SyncShell* shell = GetSyncShell();
    return shell ? shell->GetDWordValue(value.name, value.defaultValue) : value.defaultValue;
}

// The list as the dialog takes it, an empty one too.
std::unique_ptr<platform::MessagePayload> pointsPayload(const std::vector<MileagePoint>& points) {
    return PayloadOf(MileagePointBytes(points));
}

} // namespace

void DeviceThread::OnGetWaypoints(Message&) {
    // Without a connected head the request ends here: the port is dropped and the dialog gets
    // neither a result nor WM_HIDE_PROGRESS.
    if (!IsHeadConnected()) {
        g_dwPort = 0;
        DropPort("[BGTd] WM_GET_WAYPOINTS", PORT_CLOSE_WAYPOINTS_WITHOUT_HEAD);
        return;
    }
    // The list is a member that outlives the request, so an earlier download has to go first.
    m_waypoints.clear();
    DWORD byteCount = 0;
    std::vector<BYTE> buffer;
    DWORD length = 0;
    // Flattening is tried only after a successful read, and a failure of either gives
    // WM_NOWAYPOINTS. An empty buffer still counts as success and is posted without a payload.
    if (GetTorvaWayPoints(m_waypoints, m_port.Request(kTransferHandlingTag), byteCount, ReportProgress) &&
        FlattenWaypointList(m_waypoints, buffer, length))
        PostToDialog(kTransferHandlingTag, WM_GOTWAYPOINTS, 0, length,
                     buffer.empty() ? nullptr : PayloadOf(buffer));
    else
        PostToDialog(kTransferHandlingTag, WM_NOWAYPOINTS);
    PostToDialog(kTransferHandlingTag, WM_HIDE_PROGRESS);
}

// Wraps ReadMileage with the clean-up: whatever way the read ends, the receive parameters are
// zeroed, the line is set back to the device's usual rate and the progress display is hidden.
void DeviceThread::OnGetMileage(Message& message) {
    if (!IsHeadConnected()) {
        g_dwPort = 0;
        DropPort("[BGTd] WM_GET_MILEAGE", PORT_CLOSE_MILEAGE_WITHOUT_HEAD);
        return;
    }
    const DWORD deviceType = m_connection.deviceType;
    // Exceptions are caught here so that the steps after the block still run; otherwise the line
    // could stay at the transfer rate.
    try {
        ReadMileage(message.wParam);
    } catch (...) {
        m_dialog.ShowMessageBox("Wrong data.");
        LogMessage("Exception processing WM_GET_MILEAGE (msgbox 'Wrong data')", TRACE_ERROR);
    }
    (void)SetPcReceiveDataParameters(deviceType, 0, 0, m_port.Request(kTransferHandlingTag));
    // Also runs when ReadMileage could not change the rate, and comes after the parameters, which
    // are therefore sent at the rate the read used.
    if (!ChangeBaudRate(deviceType, kDeviceBaudRate, m_port.Request(kTransferHandlingTag)))
        LogFormat(TRACE_ERROR, "%s: *** the line could not be set back to %u", kTransferHandlingTag,
                  kDeviceBaudRate);
    PostToDialog(kTransferHandlingTag, WM_HIDE_PROGRESS);
}

// Raises the line to the transfer rate, sets block size and delay, then downloads from startDate
// on. It leaves the rate changed, so it relies on OnGetMileage to restore it.
void DeviceThread::ReadMileage(WPARAM startDate) {
    const DWORD deviceType = m_connection.deviceType;
    std::vector<MileagePoint> points;
    // At mismatched rates the read could only wait out its time-outs.
    if (!ChangeBaudRate(deviceType, transferValue(kBaudRate), m_port.Request(kTransferHandlingTag))) {
        LogFormat(TRACE_ERROR, "%s: *** rate change failed - no mileage read", kTransferHandlingTag);
        // The list is still empty here, so the dialog gets the same two messages as after a failed
        // download, with no points.
        ReportMileageFailure(points);
        return;
    }
    (void)SetPcReceiveDataParameters(deviceType, transferValue(kBlockSize), transferValue(kBlockDelay),
                                     m_port.Request(kTransferHandlingTag));
    // Posted once the rate change has succeeded, so a refused change shows no progress display.
    PostToDialog(kTransferHandlingTag, WM_READING_MILEAGE);
    PostToDialog(kTransferHandlingTag, WM_SHOW_PROGRESS);
    DWORD answerLength = 0;
    if (GetTorvaMileage(static_cast<PackedDateTime>(startDate), points,
                        m_port.Request(kTransferHandlingTag, kMileageReadTimeout, kMileageOverallTimeout),
                        answerLength, ReportProgress)) {
        // The payload marks the successful case; on failure the same message goes out without one.
        PostToDialog(kTransferHandlingTag, WM_UPDATE_MILEAGE, 0, 0, pointsPayload(points));
        LogFormat(TRACE_DEBUG1, "%s: GetTorvaMileage true send WM_UPDATE_MILEAGE", kTransferHandlingTag);
        return;
    }
    ReportMileageFailure(points);
}

// Sends an update without data, then WM_NONEW_MILEAGE with whatever points the list holds. An
// exception in ReadMileage bypasses this, and the dialog then gets the message box instead.
void DeviceThread::ReportMileageFailure(const std::vector<MileagePoint>& points) {
    PostToDialog(kTransferHandlingTag, WM_UPDATE_MILEAGE);
    PostToDialog(kTransferHandlingTag, WM_NONEW_MILEAGE, 0, 0, pointsPayload(points));
    LogFormat(TRACE_DEBUG1, "%s: GetTorvaMileage false send WM_UPDATE_MILEAGE and WM_NONEW_MILEAGE",
              kTransferHandlingTag);
}
