// The mileage download: the request to the device, the points stored in the
// local database, and the journey program started afterwards.

#include "Zorelo/mileage/MileageRequest.h"
#include "Zorelo/mileage/MileageStore.h"
#include "Zorelo/mileage/UserMdbPath.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "Zorelo/shell/SiblingPrograms.h"
#include "common/LoggedPosts.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WaitCursor.h"
#include "records/MileagePoint.h"
#include "resource_ids/SyncIds.h"

#include <QProgressBar>

using namespace saplow::ids;

namespace {

// The database's path, or nothing after the reason was shown: a download
// with nowhere to store its points tells the failure text and the cause.
std::optional<std::string> mileageDatabase(const std::string& failureText) {
    UserMdbPath found = GetUserMDBPath(kJourneyProgramKey);
    if (!found.messageBoxText.empty())
        platform::ui::messageBox(found.messageBoxText);
    else if (!found.found)
        platform::ui::messageBox(failureText + "\n" + found.unusable, MB_ICONSTOP);
    if (!found.found)
        return std::nullopt;
    return std::move(found.path);
}

} // namespace

void CTorvaSyncDlg::OnMileageManager() {
    const platform::ui::WaitCursor waiting;
    if (TransferRefused("OnMileageManager"))
        return;
    if (!MileageFirmwareSupported(m_TorvaIISettings.Firmware)) {
        platform::ui::messageBox(Translation(IDS_MILEAGE_NEEDS_FIRMWARE), MB_ICONSTOP);
        return;
    }
    const std::optional<std::string> database = mileageDatabase(Translation(IDS_MILEAGE_FAILED));
    if (!database)
        return;
    PackedDateTime start = kWholeMileageLog;
    if (const platform::localdb::DbStatus status =
            GetMileageRequestStart(*database, FormatSerialNumber(m_TorvaIISettings.SerialNumber), start);
        !status.ok()) {
        platform::ui::messageBox(status.text, MB_ICONSTOP);
        return;
    }
    (void)PostThreadMessageLogged("OnMileageManager", BackgroundThreadId(), WM_GET_MILEAGE, start, 0);
    m_bMileagePending = true;
    if (m_StartButton)
        m_StartButton->setEnabled(false);
    EnableMenus();
}

LRESULT CTorvaSyncDlg::OnGetMileage(platform::Message&) {
    if (TransferRefused("OnGetMileage"))
        return 0;
    DWORD start = 0;
    DWORD length = sizeof start;
    if (m_SharedMemory.ExistValue("MileageTime") && m_SharedMemory.GetValue("MileageTime", &start, length) &&
        m_TorvaIISettings.TravelManagerFlags != 0)
        (void)PostThreadMessageLogged("OnGetMileage", BackgroundThreadId(), WM_GET_MILEAGE, start, 0);
    return 0;
}

// Without a database path nothing further happens: the points are dropped
// and the button keeps its state. Otherwise, whatever happens to the
// database, the download's end is shown and the journey program comes back.
LRESULT CTorvaSyncDlg::OnMileage(platform::Message& message) {
    const platform::ui::WaitCursor waiting;
    const std::optional<std::string> database = mileageDatabase(Translation(IDS_MILEAGE_FAILED));
    if (!database)
        return 0;
    std::vector<MileagePoint> points;
    if (message.payload) {
        points = MileagePointsOf(message.payload->bytes());
        SetStatusText(IDS_STORING_MILEAGE);
        (void)OnShowProgress(message);
    }
    const platform::localdb::DbStatus status = StoreMileage(
        *database, FormatSerialNumber(m_TorvaIISettings.SerialNumber), points, [this](int position) {
            if (m_Progress)
                m_Progress->setValue(position);
        });
    if (!status.ok())
        platform::ui::messageBox(status.text, MB_ICONSTOP);
    StartJourneyProgram();
    m_bMileagePending = false;
    if (m_StartButton)
        m_StartButton->setEnabled(true);
    (void)OnHideProgress(message);
    UpdateInterfaceState();
    return 0;
}

// The device's read failed: nothing was stored, and the user is told so.
LRESULT CTorvaSyncDlg::OnNoNewMileage(platform::Message&) {
    platform::ui::messageBox(Translation(IDS_MILEAGE_FAILED), MB_ICONSTOP);
    return 0;
}
