/*
 * Builds the main window around a tree pane and a list, and carries out the commands of its menus,
 * toolbar and context menus. Create must succeed before InitialUpdate, and the first show event
 * finishes the setup. OnCommand sends an id to a handler here, to the list or to the base class. A
 * handler that changes what is loaded writes to the settings or the document and then posts
 * ID_FILE_NEW, which comes back as OnRebuild, renews the document and updates its views. The
 * journey handlers act on the document's context item, while the web map uses the list's marked
 * row.
 */
#include "LODRUN/windows/CMainFrame.h"

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/document/FilterBounds.h"
#include "LODRUN/document/JourneyTimeText.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "LODRUN/document/TextFill.h"
#include "LODRUN/document/UnitConversions.h"
#include "LODRUN/document/WebMapAddress.h"
#include "LODRUN/windows/CEditJourneyDlg.h"
#include "LODRUN/windows/CExportJourneysDlg.h"
#include "LODRUN/windows/CExportPointsDlg.h"
#include "LODRUN/windows/CFilterDlg.h"
#include "LODRUN/windows/CFindAddressesDlg.h"
#include "LODRUN/windows/CLeftView.h"
#include "LODRUN/windows/CLodrunApp.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/COptionsDlg.h"
#include "LODRUN/windows/CSelectSerialDlg.h"
#include "LODRUN/windows/CTotalsDlg.h"
#include "LODRUN/windows/ColumnWidthScale.h"
#include "LODRUN/windows/SyncMemoryValues.h"
#include "LODRUN/windows/TimedMessageBox.h"
#include "common/LoggedPosts.h"
#include "common/SmallHelpers.h"
#include "common/Utility.h"
#include "platform/messages/SystemMessages.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/LockKeyState.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

using namespace saplow::ids;

constexpr std::array<UINT, 7> kPanes = {ID_SEPARATOR,     IDS_ALL_SHOWN,     IDS_ODOMETER_PANE,
                                        IDS_SPEED_PANE,   ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                        ID_INDICATOR_SCRL};

constexpr UINT kHandOverTimeoutMs = 5000;
// Goes with the update after an edit, which posts no reload. CLodrunView rebuilds on any update
// and does not look at the hint.
constexpr LPARAM kJourneyEditedHint = 1;

// Every id here has a case or a range in OnCommand. A case added there needs its id here too, or
// HandlesCommand would not claim it. The style and list commands are absent because HandlesCommand
// asks about them separately.
constexpr UINT kHandledCommands[] = {
    ID_FILE_NEW,      ID_APP_ABOUT,      ID_APP_EXIT,         ID_SELECT_SERIAL, ID_EXPORT_JOURNEYS,
    ID_OPTIONS,       ID_FIND_ADDRESSES, ID_FILTER,           ID_TOTALS,        ID_DELETE_JOURNEY,
    ID_EDIT_JOURNEY,  ID_EXPORT_POINTS,  ID_DOWNLOAD_MILEAGE, ID_WEB_MAP,       ID_TYPE_UNCATEGORIZED,
    ID_TYPE_BUSINESS, ID_TYPE_PERSONAL,  ID_TYPE_COMMUTE};

// The list style each style command chooses.
struct StyleCommand {
    UINT id;
    CLodrunView::ListStyle style;
};
constexpr StyleCommand kStyleCommands[] = {
    {ID_VIEW_SMALLICON, CLodrunView::ListStyle::SmallIcons},
    {ID_VIEW_LARGEICON, CLodrunView::ListStyle::LargeIcons},
    {ID_VIEW_LIST, CLodrunView::ListStyle::List},
    {ID_VIEW_DETAILS, CLodrunView::ListStyle::Report},
};

bool isStyleCommand(UINT id) {
    // Relies on the ids of these View commands being consecutive. The range is wider than
    // kStyleCommands: line-up is handled on its own, and an id with no entry, such as
    // ID_VIEW_BYNAME, leaves the style as it is.
    return id >= ID_VIEW_SMALLICON && id <= ID_VIEW_BYNAME;
}

// The prompt before the first line feed, the tool tip after it.
std::pair<std::string, std::string> promptAndTip(const std::string& text) {
    // "Sets the filter", a line feed and "Filter" give those two parts. Without a line feed the
    // whole text is the prompt and the tip is empty; a second line feed stays in the tip.
    const auto cut = text.find('\n');
    return cut == std::string::npos ? std::pair(text, std::string())
                                    : std::pair(text.substr(0, cut), text.substr(cut + 1));
}

} // namespace

CMainFrame::CMainFrame(CLodrunApp& application, CLodrunDoc& document)
    : m_app(application), m_document(document),
      m_dateTimeFormat(application.Translation(IDS_DATE_TIME_FORMAT)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(Resources().findIconGroup(IDR_LODRUN_MAINFRAME));
}

CMainFrame::~CMainFrame() = default;

std::string CMainFrame::Text(UINT id) const {
    return m_app.Translation(id);
}

BOOL CMainFrame::Create() {
    // Fails before any view is made. InitialUpdate uses both view pointers without a test, so it
    // may run only after this method has returned TRUE.
    if (!LoadFrame(IDR_LODRUN_MAINFRAME))
        return FALSE;
    SetIndicators(kPanes, [this](UINT id) { return Text(id); });
    SetToolTips();
    m_pLeftView = new CLeftView(m_document, m_app, *this);
    m_pListView = new CLodrunView(m_document, m_app, *this);
    CreateStaticSplitter(m_pLeftView, m_pListView, FontScaledPixels(100, font()));
    // The style buttons follow the list, which exists from here on.
    UpdateToolBarButtons();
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

bool CMainFrame::HandlesCommand(UINT id) const {
    return CFrameWnd::HandlesCommand(id) || (m_pListView && m_pListView->HandlesCommand(id)) ||
           (m_pListView && isStyleCommand(id)) ||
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
    case ID_FILTER:
        OnFilter();
        return TRUE;
    case ID_TOTALS:
        OnTotals();
        return TRUE;
    case ID_EXPORT_JOURNEYS:
        OnExportJourneys();
        return TRUE;
    case ID_OPTIONS:
        OnOptions();
        return TRUE;
    case ID_FIND_ADDRESSES:
        OnFindAddresses();
        return TRUE;
    case ID_EDIT_JOURNEY:
        OnEditJourney();
        return TRUE;
    case ID_EXPORT_POINTS:
        OnExportPoints();
        return TRUE;
    case ID_DELETE_JOURNEY:
        OnDeleteJourney();
        return TRUE;
    case ID_WEB_MAP:
        OnWebMap();
        return TRUE;
    case ID_DOWNLOAD_MILEAGE:
        OnDownload();
        return TRUE;
    default:
        if (isStyleCommand(id)) {
            OnViewStyle(id);
            return TRUE;
        }
        // Relies on the type ids being consecutive and in the order of the database's type
        // numbers: ID_TYPE_UNCATEGORIZED passes 0, the id after it 1.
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
    // A window gets another show event when it is hidden and shown again, so the flag keeps the
    // first activation from running twice.
    if (m_bActivated)
        return;
    m_bActivated = true;
    // After the window is up, so that the box below has it as its owner.
    QTimer::singleShot(0, this, [this] { OnFirstActivation(); });
}

void CMainFrame::OnFirstActivation() {
    if (QSplitter* splitter = GetSplitter()) {
        // Doubles the left pane at the list's cost and keeps the sum: 100 and 700 become 200 and
        // 600. The list is asked to take at least 1, so 300 and 200 become 600 and 1.
        const QList<int> sizes = splitter->sizes();
        splitter->setSizes({2 * sizes.value(0), std::max(1, sizes.value(1) - sizes.value(0))});
    }
    SetUnitPanes();
    if (!m_app.Settings().ShowsEverything())
        platform::ui::messageBox(Text(IDS_FILTER_ON), MB_ICONINFORMATION);
    SetFilterPane();
    // Without the map control the address search leaves the toolbar here and the menu in
    // OnInitMenu.
    if (!m_app.MapControl())
        if (QAction* button = GetToolBarButton(ID_FIND_ADDRESSES))
            button->setVisible(false);
}

void CMainFrame::SetFilterPane() {
    // The pane keeps IDS_ALL_SHOWN as its key even while it shows the text of IDS_FILTERED.
    SetPaneText(CommandToIndex(IDS_ALL_SHOWN),
                Text(m_app.Settings().ShowsEverything() ? IDS_ALL_SHOWN : IDS_FILTERED));
}

void CMainFrame::SetUnitPanes() {
    const JourneySettings& settings = m_app.Settings();
    // The setting is in metres; it is converted to the chosen unit and rounded to a whole number,
    // so the pane shows no decimals.
    const auto offset =
        static_cast<long long>(RoundTo(ConvertDistance(settings.OdoOffset, false, settings.Units), 0));
    const std::string distanceUnit = Text(settings.Units == 0 ? IDS_DISTANCE_MILES : IDS_DISTANCE_KM);
    // The inner call fills the number, the outer one the unit: "Offset %d %s" with 12 and "km"
    // becomes "Offset 12 km".
    SetPaneText(CommandToIndex(IDS_ODOMETER_PANE),
                FillPlaceholder(FillPlaceholder(Text(IDS_ODOMETER_OFFSET), "%d", std::to_string(offset)),
                                "%s", distanceUnit));
    // Any unit setting other than 0 takes the text whose id follows IDS_MILES_PER_HOUR, so those
    // two ids must stay neighbours.
    SetPaneText(CommandToIndex(IDS_SPEED_PANE),
                Text(settings.Units == 0 ? IDS_MILES_PER_HOUR : IDS_MILES_PER_HOUR + 1));
}

void CMainFrame::OnInitMenu() {
    QMenu* file = GetSubMenu(0);
    // Lets the changes below happen once: after the insertion the first item is no longer Exit, so
    // later calls return here.
    if (!m_app.SerialChosen() || !file || file->actions().isEmpty() ||
        platform::ui::commandId(file->actions().front()) != ID_APP_EXIT)
        return;
    if (!m_bSerialInserted) {
        QAction* exit = file->actions().front();
        QAction* select = new QAction(QStringLiteral("Select serial number"), file);
        platform::ui::setCommandId(select, ID_SELECT_SERIAL);
        file->insertAction(exit, select);
        file->insertSeparator(exit);
        m_bSerialInserted = true;
    }
    // actions() returns a list of its own, so removing an action from the menu does not disturb
    // the loop.
    if (!m_app.MapControl())
        if (QMenu* tools = GetSubMenu(2))
            for (QAction* action : tools->actions())
                if (platform::ui::commandId(action) == ID_FIND_ADDRESSES)
                    tools->removeAction(action);
}

void CMainFrame::OnSetMessageString(UINT id) {
    const std::string text = Text(id);
    SetMessageText(id == AFX_IDS_IDLEMESSAGE ? text : promptAndTip(text).first);
}

void CMainFrame::OnUpdateCommandUI(CCmdUI& state) {
    // The base class goes first, so that for a style command the state set by OnUpdateViewStyle is
    // the one that stays.
    CFrameWnd::OnUpdateCommandUI(state);
    if (isStyleCommand(state.m_nID))
        OnUpdateViewStyle(state);
}

void CMainFrame::OnViewStyle(UINT id) {
    if (!m_pListView)
        return;
    if (id == ID_VIEW_LINEUP) {
        m_pListView->ArrangeIcons();
        return;
    }
    for (const StyleCommand& command : kStyleCommands)
        if (command.id == id)
            m_pListView->SetListStyle(command.style);
}

void CMainFrame::OnUpdateViewStyle(CCmdUI& state) {
    if (!m_pListView) {
        state.Enable(FALSE);
        return;
    }
    const CLodrunView::ListStyle style = m_pListView->GetListStyle();
    // Enabled in just the two styles in which ArrangeIcons does something.
    if (state.m_nID == ID_VIEW_LINEUP) {
        state.Enable(style == CLodrunView::ListStyle::SmallIcons ||
                             style == CLodrunView::ListStyle::LargeIcons
                         ? TRUE
                         : FALSE);
        return;
    }
    for (const StyleCommand& command : kStyleCommands)
        if (command.id == state.m_nID)
            state.SetRadio(command.style == style ? TRUE : FALSE);
}

// Handles ID_FILE_NEW, which the handlers below post once their change is stored. The result is
// not looked at, so the views are updated even after a failure, and the null sender leaves none of
// them out.
void CMainFrame::OnRebuild() {
    (void)m_document.OnNewDocument();
    m_document.UpdateAllViews(nullptr);
}

void CMainFrame::OnSelectSerial() {
    CSelectSerialDlg dialog(m_app, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Stored before SwitchSerial, while the selection still belongs to the serial in use. Title
    // and panes are read afresh after the switch, and the posted command then renews the document.
    m_app.Settings().LSI = m_document.m_selectedItem;
    m_app.SwitchSerial(dialog.m_strSerial);
    setWindowTitle(QString::fromStdString(m_app.GetTitle() + " - " + m_app.Serial()));
    SetFilterPane();
    SetUnitPanes();
    PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnOptions() {
    COptionsDlg dialog(m_app.GetTranslationsManager(), this);
    JourneySettings& settings = m_app.Settings();
    dialog.m_units = static_cast<int>(settings.Units);
    // The dialog edits whole metres. A setting of 1234.6 goes in as 1234; if 1234 comes back the
    // setting stays at 1234.6, while an entered 1500 is stored as 1500.0.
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

void CMainFrame::OnFilter() {
    JourneySettings& settings = m_app.Settings();
    CFilterDlg dialog(this);
    // The settings are copied into the dialog and written back only after IDOK, so a cancelled
    // dialog changes nothing. Both ways a flag is reduced to 0 or 1.
    dialog.m_bBusiness = settings.B ? 1 : 0;
    dialog.m_bCommute = settings.C ? 1 : 0;
    dialog.m_bPersonal = settings.P ? 1 : 0;
    dialog.m_bUncategorized = settings.U ? 1 : 0;
    dialog.m_bFrom = settings.F ? 1 : 0;
    dialog.m_bTo = settings.T ? 1 : 0;
    const FilterBoundParts from = SplitFilterBound(settings.TF);
    const FilterBoundParts to = SplitFilterBound(settings.TT);
    dialog.m_fromDate = from.date;
    dialog.m_fromTime = from.secondsOfDay;
    dialog.m_toDate = to.date;
    dialog.m_toTime = to.secondsOfDay;
    if (dialog.DoModal() != IDOK)
        return;
    settings.B = dialog.m_bBusiness ? 1 : 0;
    settings.C = dialog.m_bCommute ? 1 : 0;
    settings.P = dialog.m_bPersonal ? 1 : 0;
    settings.U = dialog.m_bUncategorized ? 1 : 0;
    settings.F = dialog.m_bFrom ? 1 : 0;
    settings.T = dialog.m_bTo ? 1 : 0;
    // Both bounds are stored even if their flags are off, so the dialog can offer them again next
    // time.
    settings.TF = JoinFilterBound({dialog.m_fromDate, dialog.m_fromTime});
    settings.TT = JoinFilterBound({dialog.m_toDate, dialog.m_toTime});
    SetFilterPane();
    PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnTotals() {
    CTotalsDlg dialog(m_app.Settings(), m_app.GetTranslationsManager(), this);
    dialog.m_pDocument = &m_document;
    (void)dialog.DoModal();
}

void CMainFrame::OnExportJourneys() {
    if (m_document.m_journeys.empty()) {
        platform::ui::messageBox(Text(IDS_NOTHING_TO_EXPORT), MB_ICONEXCLAMATION);
        return;
    }
    JourneySettings& settings = m_app.Settings();
    CExportJourneysDlg dialog(m_document, settings, m_app.GetTranslationsManager(), this);
    // The dialog works on a copy of the column choice, which is kept for the next export only
    // after IDOK.
    dialog.m_columns = settings.JCE;
    if (dialog.DoModal() == IDOK)
        settings.JCE = dialog.m_columns;
}

void CMainFrame::OnFindAddresses() {
    // Declared before the dialog, which gets a plain pointer to the probe, so the probe is
    // destroyed after the dialog.
    std::unique_ptr<SqliteAddressProbe> probe;
    {
        // The inner block ends the wait cursor before the dialog opens. A probe that cannot be
        // opened is only logged, and the dialog still comes up.
        const platform::ui::WaitCursor wait;
        if (platform::localdb::DbStatus opened = SqliteAddressProbe::OpenConfigured(probe); !opened.ok())
            LogMessage("OnFindAddresses: " + opened.text, TRACE_WARNING);
    }
    CFindAddressesDlg dialog(m_app.Database(), m_app.Serial(), probe.get(), m_app.GetTranslationsManager(),
                             this);
    if (dialog.DoModal() == IDOK)
        PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnEditJourney() {
    // Kept in a local because the context item can change while the dialog is open. The dialog
    // edits a copy of the record, so cancelling leaves the document's own as it was.
    const DWORD key = m_document.m_contextItem;
    const JourneyRecord* journey = m_document.FindJourney(key);
    if (!journey)
        return;
    CEditJourneyDlg dialog(m_app, this);
    dialog.m_journey = *journey;
    const INT_PTR result = dialog.DoModal();
    if (result == -1) {
        platform::ui::messageBox(Text(IDS_CANNOT_EDIT), MB_ICONSTOP);
        return;
    }
    // Found again: a rebuild may have run while the dialog was open.
    JourneyRecord* edited = m_document.FindJourney(key);
    if (result != IDOK || !edited)
        return;
    *edited = dialog.m_journey;
    // The document also keeps its journeys by key, so the edit is written there as well; otherwise
    // a lookup in the map could still give the old record.
    m_document.m_journeyMap[key] = dialog.m_journey;
    m_document.UpdateAllViews(nullptr, kJourneyEditedHint);
}

// The list may be showing another journey's points: they are back in the
// document once the export is done.
void CMainFrame::OnExportPoints() {
    const JourneyRecord* journey = m_document.FindJourney(m_document.m_contextItem);
    if (!journey)
        return;
    // LoadPoints replaces the points and their map, and MarkedPoint looks the list's rows up in
    // that map, so both are saved. The restore at the end runs after a failed load too; a return
    // added in between would skip it and leave the exported journey's points behind a list that
    // shows others.
    std::vector<PointRecord> shownPoints = m_document.m_points;
    std::unordered_map<DWORD, PointRecord> shownPointMap = m_document.m_pointMap;
    if (platform::localdb::DbStatus loaded =
            m_document.LoadPoints(journey->startPointId, journey->endPointId);
        !loaded.ok()) {
        m_app.ReportDatabaseError(loaded);
    } else {
        JourneySettings& settings = m_app.Settings();
        CExportPointsDlg dialog(m_document, settings, m_app.GetTranslationsManager(), this);
        dialog.m_columns = settings.PCE;
        if (dialog.DoModal() == IDOK)
            settings.PCE = dialog.m_columns;
    }
    m_document.m_points = std::move(shownPoints);
    m_document.m_pointMap = std::move(shownPointMap);
}

void CMainFrame::OnDeleteJourney() {
    const JourneyRecord* journey = m_document.FindJourney(m_document.m_contextItem);
    if (!journey)
        return;
    const std::string question = FillPlaceholder(Text(IDS_DELETE_QUESTION), "%s",
                                                 FormatJourneyTime(journey->startTime, m_dateTimeFormat));
    // Any answer but IDYES leaves the journey alone. The reload is posted only after the delete
    // has succeeded.
    if (platform::ui::messageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    if (platform::localdb::DbStatus deleted = m_document.DeleteJourney(m_document.m_contextItem);
        !deleted.ok()) {
        m_app.ReportDatabaseError(deleted);
        return;
    }
    PostCommand(ID_FILE_NEW);
}

void CMainFrame::OnJourneyType(DWORD databaseType) {
    // If the context item is no journey the document knows, nothing is written.
    if (!m_document.FindJourney(m_document.m_contextItem))
        return;
    if (platform::localdb::DbStatus changed =
            m_document.SetJourneyType(m_document.m_contextItem, databaseType);
        !changed.ok()) {
        m_app.ReportDatabaseError(changed);
        return;
    }
    PostCommand(ID_FILE_NEW);
}

// The point of the list's marked row, when the list shows a journey's points.
std::optional<PointRecord> CMainFrame::MarkedPoint() const {
    // The list shows points only for a journey key. Without this test the item data of a type or
    // journey row would be looked up as a point's.
    if (!IsJourneyKey(m_document.m_selectedItem))
        return std::nullopt;
    const int row = m_pListView->GetSelectionMark();
    if (row == -1)
        return std::nullopt;
    const auto found = m_document.m_pointMap.find(m_pListView->GetItemData(row));
    if (found == m_document.m_pointMap.end())
        return std::nullopt;
    return found->second;
}

// From the point's own numbers: the list's texts carry the locale's separator.
void CMainFrame::OnWebMap() {
    const std::optional<PointRecord> point = MarkedPoint();
    if (!point)
        return;
    // An unset host comes back as the empty default and gets its own message, apart from a host
    // that WebMapAddress turns down. A link that does not open is only logged.
    const std::string host = JourneySettings::ReadProgramString(kWebMapHostValue, "");
    if (host.empty()) {
        LogMessage("OnWebMap: no web map host is set", TRACE_ERROR);
        platform::ui::messageBox(Text(IDS_NO_WEB_MAP_HOST), MB_ICONSTOP);
        return;
    }
    const std::optional<std::string> address = WebMapAddress(host, point->latitude, point->longitude);
    if (!address) {
        LogMessage("OnWebMap: the web map host is no host name: " + host, TRACE_ERROR);
        platform::ui::messageBox(FillPlaceholder(Text(IDS_BAD_WEB_MAP_HOST), "%s", host), MB_ICONSTOP);
        return;
    }
    if (!platform::ui::openLink(*address))
        LogMessage("OnWebMap: the desktop did not open " + *address, TRACE_ERROR);
}

// The sync program writes and compacts "Data.mdb" and starts the journey
// program again; this one lets go of the file and the lock first.
void CMainFrame::OnDownload() {
    HWND syncWindow = nullptr;
    // Nothing has been let go yet, so a refusal can simply return. The check also fills in
    // syncWindow, the target of the two posts below.
    if (const HandOverCheck check = CheckHandOver(m_app.SharedMemory(), syncWindow);
        check != HandOverCheck::Ready) {
        platform::ui::messageBox(Text(RefusalTextId(check)),
                                 check == HandOverCheck::Downloading ? MB_ICONSTOP : MB_ICONINFORMATION);
        return;
    }
    // From here on the program holds neither the database nor the lock, so each way out must
    // either close the window or try to take both back, as the branch below does.
    m_app.Database().Close();
    m_app.InstanceLock().Release();
    // The sync program's own Show brings its window up and to the top first.
    if (!PostMessageLogged("OnDownload", syncWindow, platform::WM_COMMAND, ID_SHOW, 0) ||
        !PostMessageLogged("OnDownload", syncWindow, platform::WM_COMMAND, ID_MILEAGE_MANAGER, 0)) {
        // Nobody took the request: carry on as before.
        LogMessage("OnDownload: the sync program did not receive the request", TRACE_ERROR);
        // Undoes the two releases in the same order. A failure of either is reported or logged,
        // and the program goes on running.
        if (platform::localdb::DbStatus reopened = m_app.Database().Open(m_app.Database().Path());
            !reopened.ok())
            m_app.ReportDatabaseError(reopened);
        if (!m_app.InstanceLock().Retake())
            LogMessage("OnDownload: another journey program took the instance", TRACE_WARNING);
        platform::ui::messageBox(Text(RefusalTextId(HandOverCheck::NoSyncWindow)), MB_ICONINFORMATION);
        return;
    }
    // The box ends by itself after 5000 ms, or 5 seconds, so close() is reached even when nobody
    // answers it.
    TimedMessageBox(MB_ICONINFORMATION, Text(IDS_HAND_OVER), Text(IDS_JOURNEY_TITLE), kHandOverTimeoutMs, 0,
                    {}, this);
    close();
}
