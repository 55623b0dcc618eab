// Starting the suite's other programs, handing the device's waypoints to the
// waypoint program, and the old announcement of a settings program.

#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "Zorelo/shell/SiblingPrograms.h"
#include "Zorelo/shell/WaypointHandOver.h"
#include "common/LoggedPosts.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/fs/Folders.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WaitCursor.h"

using platform::formatString;

// Starts the suite's other programs and passes device data to them. A program looked up by its key
// is first handed the current language, and nothing is started if that yields no program.
// Waypoints take two steps: OnWaypointManager asks the background thread and raises
// m_bWaypointsPending, which blocks a Download until OnNoWaypoints or OnGotWaypoints lowers it.
// The shared value TorvaII_Instance, written and deleted on that program's own messages, keeps
// OnStartSettingsProgram from starting it again.
void CTorvaSyncDlg::OnDeviceSettings() {
    constexpr const char* kName = "CTorvaSyncDlg::OnDeviceSettings";
    const platform::ui::WaitCursor waiting;
    LogFormat(TRACE_INFO, "%s: begin {", kName);
    switch (m_SharedMemory.GetDwordValue("DEVICE", 0xFFFFFFFF)) {
    case 0:
    case 3:
        if (const auto program =
                HandOverSiblingLanguage(kSettingsProgramKey, m_app.GetLanguage(), kName, "Quorlan")) {
            LogFormat(TRACE_INFO, "%s: starting [%s]", kName, program->commandLine.c_str());
            // A failed start is shown with its error code in decimal and hexadecimal, so 13 reads
            // "13 0xd". The older program's branch below drops the result instead.
            if (const ProgramStart start = StartSiblingProgram(program->path); !start.started)
                platform::ui::messageBox(
                    formatString("%s: CreateProcess Quorlan.exe failed, error code: %u 0x%x", kName,
                                 start.error, start.error));
            LogMessage("AFTER", TRACE_DEBUG3);
        }
        break;
    case 5:
        if (const auto program =
                HandOverSiblingLanguage(kOlderSettingsProgramKey, m_app.GetLanguage(), kName, "TorvaISett")) {
            LogMessage("BEFORE", TRACE_DEBUG3);
            (void)StartSiblingProgram(program->path);
            LogMessage("AFTER", TRACE_DEBUG3);
        }
        break;
    // Also reached when DEVICE is absent, as the default 0xFFFFFFFF matches no case.
    default:
        break;
    }
    LogFormat(TRACE_INFO, "%s: end }", kName);
}

// Returns nothing about success: OnMileage finishes its clean-up in the same way whether or not
// the program started.
void CTorvaSyncDlg::StartJourneyProgram() {
    if (const auto program = HandOverSiblingLanguage(kJourneyProgramKey, m_app.GetLanguage(),
                                                     "CTorvaSyncDlg::OnMileage", "LODRUN"))
        (void)StartSiblingProgram(program->path);
}

void CTorvaSyncDlg::OnWaypointManager() {
    (void)PostThreadMessageLogged("OnWaypointManager", BackgroundThreadId(), WM_GET_WAYPOINTS, 0, 0);
    m_bWaypointsPending = true;
    if (m_StartButton)
        m_StartButton->setEnabled(false);
}

LRESULT CTorvaSyncDlg::OnNoWaypoints(platform::Message&) {
    m_bWaypointsPending = false;
    if (m_StartButton)
        m_StartButton->setEnabled(true);
    return 0;
}

LRESULT CTorvaSyncDlg::OnGotWaypoints(platform::Message& message) {
    const platform::ui::WaitCursor waiting;
    // Lowered before the hand-over, so its outcome cannot leave Download blocked.
    m_bWaypointsPending = false;
    if (m_StartButton)
        m_StartButton->setEnabled(true);
    std::span<const BYTE> records;
    if (message.payload)
        records = message.payload->bytes();
    // The lParam is the byte count, held between 0 and the payload's size because first() must not
    // go past the span. With 240 bytes present, a count of 300 gives 240 and -1 gives 0. The
    // negative case is cut before the cast, which would turn it into a huge number.
    const WaypointHandOver outcome = HandOverWaypoints(records.first(std::min<std::size_t>(
        records.size(), static_cast<std::size_t>(std::max<LPARAM>(message.lParam, 0)))));
    if (outcome != WaypointHandOver::Taken)
        LogMessage("OnGotWaypoints: the waypoint program did not take the waypoints", TRACE_WARNING);
    return 0;
}

void CTorvaSyncDlg::OnStartSettingsProgram() {
    // Present from the program's running message until its closed message.
    if (m_SharedMemory.ExistValue("TorvaII_Instance"))
        return;
    const std::optional<std::string> own = platform::executablePath();
    if (!own)
        return;
    const std::string path = TorvaIISettPath(*own);
    LogFormat(TRACE_DEBUG3, "TorvaIISett Path '%s'", path.c_str());
    (void)StartSiblingProgram(path);
}

LRESULT CTorvaSyncDlg::OnTorvaIISettRunning(platform::Message& message) {
    // Only the low 32 bits of wParam are kept; the check before a start looks at the value's
    // presence, not its number.
    SetOrAddDword("TorvaII_Instance", static_cast<DWORD>(message.wParam));
    return 0;
}

LRESULT CTorvaSyncDlg::OnTorvaIISettClosed(platform::Message&) {
    (void)m_SharedMemory.DeleteValue("TorvaII_Instance");
    return 0;
}
