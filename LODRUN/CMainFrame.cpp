/*
 * Runs the main window: it builds the splitter with the tree and list views, fills the status
 * panes and carries out the menu and toolbar commands. Create must come before InitialUpdate,
 * which uses both views; the first show then queues one-time work for when the window is up.
 * Commands that change journeys, units or the serial number post ID_FILE_NEW, whose handler
 * reloads the document and updates all views. OnDownload instead hands the database to the sync
 * program and closes the window.
 */
#include "LODRUN/CMainFrame.h"

#include "LODRUN/CLeftView.h"
#include "LODRUN/CLodrunApp.h"
#include "LODRUN/CLodrunDoc.h"
#include "LODRUN/CLodrunView.h"
#include "LODRUN/COptionsDlg.h"
#include "LODRUN/CSelectSerialDlg.h"
#include "LODRUN/JourneyTimeText.h"
#include "LODRUN/SyncMemoryValues.h"
#include "LODRUN/TextFill.h"
#include "LODRUN/TimedMessageBox.h"
#include "LODRUN/UnitConversions.h"
#include "common/LoggedPosts.h"
#include "common/SmallHelpers.h"
#include "common/Utility.h"
#include "platform/messages/SystemMessages.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"

#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

constexpr UINT kFrameResource = 110;
constexpr UINT kDateTimeFormatText = 34212;
constexpr UINT kAllShownText = 34249;
constexpr UINT kFilteredText = 34250;
constexpr UINT kOdometerPane = 34234;
constexpr UINT kSpeedPane = 34235;
constexpr UINT kOdometerText = 34236;
constexpr UINT kKilometresText = 34232;
constexpr UINT kMilesText = 34233;
constexpr UINT kMilesPerHourText = 34237;
constexpr UINT kDeleteQuestionText = 34253;
constexpr UINT kHandOverText = 34267;
constexpr UINT kFilterOnText = 34269;
constexpr UINT kTitleText = 37057;
// The ids double as pane names for CommandToIndex. The filter pane is therefore found by
// kAllShownText even while it shows kFilteredText.
constexpr std::array<UINT, 4> kPanes = {ID_SEPARATOR, kAllShownText, kOdometerPane, kSpeedPane};

constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_SELECT_SERIAL = 666;
constexpr UINT ID_OPTIONS = 34276;
constexpr UINT ID_FIND_ADDRESSES = 34277;
constexpr UINT ID_DELETE_JOURNEY = 32777;
constexpr UINT ID_TYPE_UNCATEGORIZED = 32780;
constexpr UINT ID_TYPE_COMMUTE = 32783;
constexpr UINT ID_DOWNLOAD = 32810;
constexpr UINT kSyncMileageCommand = 667;
constexpr UINT kHandOverTimeoutMs = 5000;

// HandlesCommand searches this list, so it must match the commands that OnCommand carries out
// itself. 32781 and 32782 are the journey types between uncategorized and commute.
constexpr UINT kHandledCommands[] = {ID_FILE_NEW,    ID_APP_ABOUT,
                                     ID_APP_EXIT,    ID_SELECT_SERIAL,
                                     ID_OPTIONS,     ID_DELETE_JOURNEY,
                                     ID_DOWNLOAD,    ID_TYPE_UNCATEGORIZED,
                                     32781,          32782,
                                     ID_TYPE_COMMUTE};

// The prompt before the first line feed, the tool tip after it.
std::pair<std::string, std::string> promptAndTip(const std::string& text) {
    // "Save\nSave the file" splits into "Save" and "Save the file"; a text without a line feed is
    // all prompt and has an empty tip.
    const auto cut = text.find('\n');
    return cut == std::string::npos ? std::pair(text, std::string())
                                    : std::pair(text.substr(0, cut), text.substr(cut + 1));
}

} // namespace

CMainFrame::CMainFrame(CLodrunApp& application, CLodrunDoc& document)
    : m_app(application), m_document(document),
      m_dateTimeFormat(application.Translation(kDateTimeFormatText)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(Resources().findIconGroup(kFrameResource));
}

CMainFrame::~CMainFrame() = default;

std::string CMainFrame::Text(UINT id) const {
    return m_app.Translation(id);
}

BOOL CMainFrame::Create() {
    if (!LoadFrame(kFrameResource))
        return FALSE;
    SetIndicators(kPanes);
    SetToolTips();
    m_pLeftView = new CLeftView(m_document, m_app, *this);
    m_pListView = new CLodrunView(m_document, m_app, *this);
    CreateStaticSplitter(m_pLeftView, m_pListView, 100);
    setWindowTitle(QString::fromStdString(m_app.GetTitle() + " - " + m_app.Serial()));
    resize(800, 500);
    return TRUE;
}

void CMainFrame::SetToolTips() {
    for (QAction* button : GetToolBar()->actions())
        if (const auto id = platform::ui::commandId(button))
            button->setToolTip(QString::fromStdString(promptAndTip(Text(*id)).second));
}

void CMainFrame::InitialUpdate() {
    m_pLeftView->OnInitialUpdate();
    m_pListView->OnInitialUpdate();
}

std::string CMainFrame::PaneText(UINT paneId) const {
    return GetPaneText(CommandToIndex(paneId));
}

// A command counts as handled if the base frame, the list view or this frame's own list knows it.
// The list view pointer is tested because Create sets it only after the frame is loaded.
bool CMainFrame::HandlesCommand(UINT id) const {
    return CFrameWnd::HandlesCommand(id) || (m_pListView && m_pListView->HandlesCommand(id)) ||
           std::find(std::begin(kHandledCommands), std::end(kHandledCommands), id) !=
               std::end(kHandledCommands);
}

BOOL CMainFrame::OnCommand(UINT id) {
    switch (id) {
    case ID_FILE_NEW:
        OnRebuild();
        return TRUE;
    case ID_APP_EXIT:
        close();
        return TRUE;
    case ID_APP_ABOUT:
        m_app.OnAppAbout();
        return TRUE;
    case ID_SELECT_SERIAL:
        OnSelectSerial();
        return TRUE;
    case ID_OPTIONS:
        OnOptions();
        return TRUE;
    case ID_DELETE_JOURNEY:
        OnDeleteJourney();
        return TRUE;
    case ID_DOWNLOAD:
        OnDownload();
        return TRUE;
    default:
        // The four type commands are consecutive, and the offset from the first is the type: 32783
        // - 32780 gives 3 for commute. Their ids must stay consecutive.
        if (id >= ID_TYPE_UNCATEGORIZED && id <= ID_TYPE_COMMUTE) {
            OnJourneyType(id - ID_TYPE_UNCATEGORIZED);
            return TRUE;
        }
        if (m_pListView && m_pListView->HandlesCommand(id))
            return m_pListView->OnCommand(id);
        return CFrameWnd::OnCommand(id);
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    CFrameWnd::showEvent(event);
    // A window is shown again after being hidden, for instance, but the one-time work must run
    // only once.
    if (m_bActivated)
        return;
    m_bActivated = true;
    // After the window is up, so that the box below has it as its owner.
    QTimer::singleShot(0, this, [this] { OnFirstActivation(); });
}

void CMainFrame::OnFirstActivation() {
    if (QSplitter* splitter = GetSplitter()) {
        const QList<int> sizes = splitter->sizes();
        // Doubles the left part at the cost of the right one: 100 and 700 become 200 and 600. The
        // lower limit of 1 keeps the right size positive in a narrow window.
        splitter->setSizes({2 * sizes.value(0), std::max(1, sizes.value(1) - sizes.value(0))});
    }
    SetUnitPanes();
    // The notice appears only when the settings filter something out. The filter pane is filled
    // after the box has been closed.
    if (!m_app.Settings().ShowsEverything())
        platform::ui::messageBox(Text(kFilterOnText), MB_ICONINFORMATION);
    SetFilterPane();
    // Without a map control the address search button is hidden; OnInitMenu takes out the matching
    // menu entry.
    if (!m_app.MapControl())
        if (QAction* button = GetToolBarButton(ID_FIND_ADDRESSES))
            button->setVisible(false);
}

void CMainFrame::SetFilterPane() {
    SetPaneText(CommandToIndex(kAllShownText),
                Text(m_app.Settings().ShowsEverything() ? kAllShownText : kFilteredText));
}

void CMainFrame::SetUnitPanes() {
    const JourneySettings& settings = m_app.Settings();
    // The offset is converted to the units in use and rounded to a whole number before it goes
    // into the pane text.
    const auto offset =
        static_cast<long long>(RoundTo(ConvertDistance(settings.OdoOffset, false, settings.Units), 0));
    const std::string distanceUnit = Text(settings.Units == 0 ? kMilesText : kKilometresText);
    SetPaneText(CommandToIndex(kOdometerPane),
                FillPlaceholder(FillPlaceholder(Text(kOdometerText), "%d", std::to_string(offset)), "%s",
                                distanceUnit));
    // The text for kilometres per hour has the id right after the one for miles per hour.
    SetPaneText(CommandToIndex(kSpeedPane),
                Text(settings.Units == 0 ? kMilesPerHourText : kMilesPerHourText + 1));
}

void CMainFrame::OnInitMenu() {
    QMenu* file = GetSubMenu(0);
    // Continues only while Exit is still the first entry of the File menu. Once the serial entry
    // has been put in front of it, later openings of the menu return here.
    if (!m_app.SerialChosen() || !file || file->actions().isEmpty() ||
        platform::ui::commandId(file->actions().front()) != ID_APP_EXIT)
        return;
    if (!m_bSerialInserted) {
        QAction* exit = file->actions().front();
        QAction* select = new QAction(QStringLiteral("Select serial number"), file);
        platform::ui::setCommandId(select, ID_SELECT_SERIAL);
        // Both insertions go directly before Exit, which gives the order serial entry, separator,
        // Exit.
        file->insertAction(exit, select);
        file->insertSeparator(exit);
        m_bSerialInserted = true;
    }
    if (!m_app.MapControl())
        if (QMenu* tools = GetSubMenu(2))
            for (QAction* action : tools->actions())
                if (platform::ui::commandId(action) == ID_FIND_ADDRESSES)
                    tools->removeAction(action);
}

void CMainFrame::OnSetMessageString(UINT id) {
    const std::string text = Text(id);
    // The idle message is shown whole; other texts may carry a tool tip after a line feed, which
    // is cut off.
    SetMessageText(id == AFX_IDS_IDLEMESSAGE ? text : promptAndTip(text).first);
}

void CMainFrame::OnRebuild() {
    (void)m_document.OnNewDocument();
    m_document.UpdateAllViews(nullptr);
}

void CMainFrame::OnSelectSerial() {
    CSelectSerialDlg dialog(m_app.Database(), m_app.GetTranslationsManager(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The current selection goes into the settings before SwitchSerial changes the serial number.
    m_app.Settings().LSI = m_document.m_selectedItem;
    m_app.SwitchSerial(dialog.m_strSerial);
    // Title, filter pane and unit panes all depend on the serial number or its settings, so they
    // are refreshed before the rebuild is posted.
    setWindowTitle(QString::fromStdString(m_app.GetTitle() + " - " + m_app.Serial()));
    SetFilterPane();
    SetUnitPanes();
    PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnOptions() {
    COptionsDlg dialog(m_app.GetTranslationsManager(), this);
    JourneySettings& settings = m_app.Settings();
    dialog.m_units = static_cast<int>(settings.Units);
    // The dialog edits whole metres: 1234.5 opens as 1234. If 1234 comes back, the setting is left
    // at 1234.5.
    dialog.m_offset = static_cast<DWORD>(settings.OdoOffset);
    if (dialog.DoModal() != IDOK)
        return;
    settings.Units = static_cast<DWORD>(dialog.m_units);
    // Unchanged metres keep the fraction the setting held.
    if (dialog.m_offset != static_cast<DWORD>(settings.OdoOffset))
        settings.OdoOffset = static_cast<float>(dialog.m_offset);
    SetUnitPanes();
    PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnDeleteJourney() {
    // Works on the context item, which is separate from the selected item that decides what the
    // list shows. If it is not a journey, nothing happens.
    const JourneyRecord* journey = m_document.FindJourney(m_document.m_contextItem);
    if (!journey)
        return;
    const std::string question = FillPlaceholder(Text(kDeleteQuestionText), "%s",
                                                 FormatJourneyTime(journey->startTime, m_dateTimeFormat));
    if (platform::ui::messageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    if (platform::localdb::DbStatus deleted = m_document.DeleteJourney(m_document.m_contextItem);
        !deleted.ok()) {
        m_app.ReportDatabaseError(deleted);
        return;
    }
    // Reached only after a successful delete; refusal and failure both leave the views as they
    // are.
    PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnJourneyType(DWORD databaseType) {
    if (!m_document.FindJourney(m_document.m_contextItem))
        return;
    // A failed change is reported and skips the rebuild, as in OnDeleteJourney.
    if (platform::localdb::DbStatus changed =
            m_document.SetJourneyType(m_document.m_contextItem, databaseType);
        !changed.ok()) {
        m_app.ReportDatabaseError(changed);
        return;
    }
    PostCommand(ID_FILE_NEW);
}

// The sync program writes and compacts "Data.mdb" and starts the journey
// program again; this one lets go of the file and the lock first.
void CMainFrame::OnDownload() {
    HWND syncWindow = nullptr;
    // CheckHandOver also fills in syncWindow, the target of the request below. Any result but
    // Ready ends here, before the database or the lock is given up.
    if (const HandOverCheck check = CheckHandOver(m_app.SharedMemory(), syncWindow);
        check != HandOverCheck::Ready) {
        platform::ui::messageBox(Text(RefusalTextId(check)),
                                 check == HandOverCheck::Downloading ? MB_ICONSTOP : MB_ICONINFORMATION);
        return;
    }
    m_app.Database().Close();
    m_app.InstanceLock().Release();
    // The database is closed and the lock released before the request goes out, since the sync
    // program may act on it at once.
    if (!PostMessageLogged("OnDownload", syncWindow, platform::WM_COMMAND, kSyncMileageCommand, 0)) {
        // Nobody took the request: carry on as before.
        LogMessage("OnDownload: the sync program did not receive the request", TRACE_ERROR);
        // Undoes the hand-over: the same path is opened again and the lock taken back. Failing to
        // get the lock is only logged, and the program goes on running.
        if (platform::localdb::DbStatus reopened = m_app.Database().Open(m_app.Database().Path());
            !reopened.ok())
            m_app.ReportDatabaseError(reopened);
        if (!m_app.InstanceLock().Retake())
            LogMessage("OnDownload: another journey program took the instance", TRACE_WARNING);
        platform::ui::messageBox(Text(RefusalTextId(HandOverCheck::NoSyncWindow)), MB_ICONINFORMATION);
        return;
    }
    // The box closes by itself after 5000 ms. It is owned by this window, so the window is closed
    // only afterwards.
    TimedMessageBox(MB_ICONINFORMATION, Text(kHandOverText), Text(kTitleText), kHandOverTimeoutMs, 0, {},
                    this);
    close();
}
