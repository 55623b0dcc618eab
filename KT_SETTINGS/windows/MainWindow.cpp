/*
 * Builds the sheet of settings pages, keeps its title and OK button in step with unsaved changes,
 * and carries out OK. The pages sit in slots; the mode and the device type decide which of them go
 * on the sheet, and database mode can take them off or make them anew when a unit of another type
 * comes. OK first lets the pages with a window apply their input, then takes one of two ways: mode
 * 0 hands the settings back and closes the sheet, another mode writes to the database and queues a
 * reload on the general page. Both ways work on the config held by the application object.
 */
#include "KT_SETTINGS/windows/MainWindow.h"

#include "KT_SETTINGS/windows/AboutDlg.h"

#include "KT_SETTINGS/database/DatabaseApply.h"
#include "KT_SETTINGS/document/SettingsHandBack.h"
#include "KT_SETTINGS/windows/AdvancedPage.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/DatabasePage.h"
#include "KT_SETTINGS/windows/DevicePage.h"
#include "KT_SETTINGS/windows/FactoryPage.h"
#include "KT_SETTINGS/windows/GeneralPage.h"
#include "KT_SETTINGS/windows/HandlerGuard.h"
#include "KT_SETTINGS/windows/MileagePage.h"
#include "KT_SETTINGS/windows/RadarPage.h"
#include "KT_SETTINGS/windows/TrackWaypointsPage.h"
#include "KT_SETTINGS/windows/WarningsPage.h"
#include "common/SharedMemory.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/ui/FrameButtons.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ResourceChain.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/SettingsIds.h"

#include <QAbstractButton>
#include <QMetaObject>

#include <cstring>

using namespace saplow::ids;

namespace {

constexpr const char* kModifiedMark = " *";
constexpr const char* kUnitSeparator = " - ";
constexpr const char* kWriteFailedPrefix = "Write settings failed: ";
// The About command, matched with its low four bits cleared.
constexpr UINT kAboutCommand = 0x80EB;
constexpr UINT kSystemCommandMask = 0xFFF0;

const CQuorlanConfig* config() {
    return GetQuorlanApp() ? GetQuorlanApp()->GetConfig() : nullptr;
}

// No application or no config counts as mode 0, the user mode.
LONG mode() {
    return config() ? config()->Mode : 0;
}

// The title without the unit's suffix: cut before the character in front of the first '-'.
std::string captionOf(const std::string& title) {
    // "Settings - 1234" has its dash at index 9, so the first 8 characters stay and the space goes
    // too. A title that starts with the dash leaves an empty caption.
    const std::size_t dash = title.find('-');
    return dash == std::string::npos ? title : title.substr(0, dash == 0 ? 0 : dash - 1);
}

} // namespace

CMainWindow::CMainWindow(const std::string& caption) : CPropertySheetEx2(caption) {
    platform::ui::setFrameButtons(*this, {.minimise = true});
    // Reads the mode and the device type from the application's config, which therefore has to be
    // in place before the window is constructed. Without it the sheet gets only its five basic
    // pages.
    AddPages();
}

// Qt deletes a widget's children along with it. A page without a parent is left to its unique_ptr
// alone, which runs after this body and before the base class takes down the sheet.
CMainWindow::~CMainWindow() {
    // The pages go before the tabs that hold them.
    for (auto& page : m_pages)
        if (page)
            page->setParent(nullptr);
}

std::unique_ptr<CQuorlanPage> CMainWindow::MakePage(PageSlot slot) {
    switch (slot) {
    case General:
        return std::make_unique<CGeneralPage>();
    case Device:
        return std::make_unique<CDevicePage>();
    case Warnings:
        return std::make_unique<CWarningsPage>();
    case Database: {
        auto page = std::make_unique<CDatabasePage>();
        // Database mode edits the unit's countries and types on the server.
        if (CQuorlanApp* app = GetQuorlanApp(); app && mode() > 0)
            page->UseServerDatabase(app->GetDatabase(), app->GetCountries(), app->GetLocationTypes());
        return page;
    }
    case Radar:
        return std::make_unique<CRadarPage>();
    case Mileage:
        return std::make_unique<CMileagePage>();
    case Track:
        return std::make_unique<CTrackWaypointsPage>();
    case Factory:
        return std::make_unique<CFactoryPage>();
    // Advanced leaves the switch and is made by the return below, which also covers PageSlots, a
    // count and not a slot. The result is thus not null for any value.
    case Advanced:
    case PageSlots:
        break;
    }
    return std::make_unique<CAdvancedPage>();
}

void CMainWindow::AddPages() {
    // Without an Apply button, changes leave the sheet only through OK, which OnCommand handles.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    // All nine pages are made here, also those that the mode and type keep off the sheet, so
    // AddSlot finds a page in whichever slot it is given.
    for (int slot = General; slot < PageSlots; ++slot)
        m_pages[slot] = MakePage(static_cast<PageSlot>(slot));
    for (PageSlot slot : {General, Device, Warnings, Database, Radar})
        AddSlot(slot);
    // In user mode these two pages are for device type 0 only. In database mode they start on the
    // sheet whatever the type, and RebuildPages takes them off when a unit of another type is
    // loaded.
    if (mode() > 0 || (config() && config()->DeviceType == 0)) {
        AddSlot(Mileage);
        AddSlot(Track);
    }
    if (mode() > 0) {
        AddSlot(Factory);
        AddSlot(Advanced);
    }
}

void CMainWindow::AddSlot(PageSlot slot) {
    AddPage(m_pages[slot].get());
}

void CMainWindow::RemoveSlot(PageSlot slot) {
    if (!m_pages[slot])
        return;
    // The sheet refers to the page by plain pointer, so it must let go of it before the reset
    // deletes it.
    RemovePage(m_pages[slot].get());
    m_pages[slot].reset();
}

void CMainWindow::RenewSlot(PageSlot slot) {
    RemoveSlot(slot);
    m_pages[slot] = MakePage(slot);
    AddSlot(slot);
}

// For a type other than 0 the mileage and track slots are left null until a unit of type 0 fills
// them again, so code that indexes m_pages must expect that. For type 0 the renewed pages go to
// the end of the sheet: in mode 2 the order becomes general, device, warnings, radar, mileage,
// track, database, factory, advanced.
void CMainWindow::RebuildPages(LONG deviceType) {
    if (deviceType != 0) {
        RemoveSlot(Mileage);
        RemoveSlot(Track);
        return;
    }
    if (mode() > 0)
        RemoveSlot(Factory);
    if (mode() > 1)
        RemoveSlot(Advanced);
    for (PageSlot slot : {Mileage, Track, Database})
        RenewSlot(slot);
    if (mode() > 0)
        RenewSlot(Factory);
    if (mode() > 1)
        RenewSlot(Advanced);
}

BOOL CMainWindow::OnInitDialog() {
    CPropertySheetEx2::OnInitDialog();
    if (const QIcon icon = platform::ui::ResourceLookup().findIconGroup(IDR_MAINFRAME_QUORLAN);
        !icon.isNull())
        setWindowIcon(icon);
    else
        LogFormat(TRACE_ERROR, "%s: no icon IDR_MAINFRAME_QUORLAN: %d 0x%x", "CMainWindow::OnInitDialog",
                  IDR_MAINFRAME_QUORLAN, IDR_MAINFRAME_QUORLAN);
    CreateBars(TRUE, TRUE, nullptr, 0);
    if (GetQuorlanApp())
        SetSheetButtonText(IDOK, GetQuorlanApp()->Text(IDS_OK_BUTTON));
    // Nothing has changed yet; MarkSheetModified enables the button.
    EnableOk(false);
    // In these modes the sheet stays open after OK, so the second button closes it rather than
    // cancelling something.
    if ((mode() == 1 || mode() == 2) && GetQuorlanApp())
        SetSheetButtonText(IDCANCEL, GetQuorlanApp()->Text(IDS_CLOSE_BUTTON));
    return TRUE;
}

// Finds the wizard button behind the id by comparing the widgets. An id that belongs to neither of
// the two buttons changes nothing.
void CMainWindow::SetSheetButtonText(int id, const std::string& text) {
    // An empty text would blank the button, so it keeps the label it has.
    if (text.empty())
        return;
    // The wizard underneath lays its own texts on its buttons again: a text goes through it.
    for (const QWizard::WizardButton which : {QWizard::CustomButton1, QWizard::CancelButton})
        if (button(which) == GetSheetButton(id))
            setButtonText(which, QString::fromStdString(text));
}

void CMainWindow::MarkSheetModified() {
    const std::string title = windowTitle().toStdString();
    // Only the last character is looked at, which is enough to keep a second change from adding a
    // second marker.
    if (title.empty() || title.back() != '*')
        setWindowTitle(QString::fromStdString(title + kModifiedMark));
    EnableOk(true);
}

void CMainWindow::ClearSheetModified() {
    const QString title = windowTitle();
    if (title.endsWith(QString::fromLatin1(kModifiedMark)))
        setWindowTitle(title.chopped(static_cast<int>(std::strlen(kModifiedMark))));
    EnableOk(false);
}

void CMainWindow::EnableOk(bool enable) {
    if (QAbstractButton* ok = GetSheetButton(IDOK))
        ok->setEnabled(enable);
}

void CMainWindow::ShowStatus(const std::string& text) {
    if (CDialogExStatusBar* bar = GetStatusBar())
        bar->SetPaneText(0, text);
}

void CMainWindow::ShowUnitInTitle(const std::string& serialText) {
    // Starting from the bare caption keeps serial numbers from piling up: "Settings - 12" with the
    // text 34 becomes "Settings - 34".
    std::string title = captionOf(windowTitle().toStdString());
    if (!serialText.empty())
        title += kUnitSeparator + serialText;
    setWindowTitle(QString::fromStdString(title));
}

void CMainWindow::ForEachShownPage(const std::function<void(CQuorlanPage&)>& operation) {
    for (int index = 0; index < GetPageCount(); ++index)
        if (auto* page = dynamic_cast<CQuorlanPage*>(GetPage(index)); page && page->HasWindow())
            operation(*page);
}

// Only WM_SETTINGS_RELOAD is delivered; for another message the pages are merely counted. The page
// is the context object of the queued call, so Qt drops the call if the page is deleted before it
// runs, as RebuildPages may do.
int CMainWindow::PostToPages(UINT message) {
    int count = 0;
    ForEachShownPage([&](CQuorlanPage& page) {
        ++count;
        if (message == WM_SETTINGS_RELOAD && page.HandlesSettingsReload())
            QMetaObject::invokeMethod(
                &page, [target = &page] { (void)target->OnSettingsReload(); }, Qt::QueuedConnection);
    });
    return count;
}

void CMainWindow::OnSysCommand(UINT id, LPARAM) {
    if ((id & kSystemCommandMask) == kAboutCommand) {
        CAboutDlg about(this);
        (void)about.DoModal();
    }
}

BOOL CMainWindow::OnCommand(UINT id) {
    if (id != IDOK)
        return CPropertySheetEx2::OnCommand(id);
    RunUserHandler("CMainWindow::OnCommand", [this] {
        for (int index = 0; index < GetPageCount(); ++index) {
            CPropertyPage* page = GetPage(index);
            // The first page that refuses is brought to the front, and the return leaves the
            // handler before anything is handed back or written. Pages ahead of it have already
            // run their OnApply by then.
            if (page->HasWindow() && (!page->OnApply() || !page->UpdateData(TRUE))) {
                (void)SetActivePage(index);
                return;
            }
        }
        if (mode() == 0)
            ApplyUserMode();
        else
            ApplyDatabaseMode();
    });
    // The command counts as handled even when a page refused or the write failed, so the base
    // class does not act on OK itself.
    return TRUE;
}

void CMainWindow::ApplyUserMode() {
    CQuorlanApp* application = GetQuorlanApp();
    std::vector<UINT> shown;
    {
        // The inner scope ends the wait cursor before a message box opens.
        const platform::ui::WaitCursor waiting;
        shown = HandBackSettings(
            *application->GetSharedMemory(), platform::clock(), *application->GetConfig()->pSettings,
            {application->GetConfig()->DeviceType, application->m_bOdometerChanged != FALSE,
             application->m_bChanged != FALSE});
    }
    for (const UINT text : shown) {
        LogMessage(application->Text(text), TRACE_ERROR);
        platform::ui::messageBox(application->Text(text),
                                 text == IDS_NO_UNIT_SETTINGS ? MB_ICONEXCLAMATION : MB_ICONSTOP);
    }
    // The sheet closes whether or not the handover reported problems; the user has seen the
    // messages by now.
    EndDialog(IDOK);
}

void CMainWindow::ApplyDatabaseMode() {
    CQuorlanApp* application = GetQuorlanApp();
    // Without a unit the record is a cleared one: it must never reach the database.
    if (!application->m_bDeviceLoaded)
        return;
    DatabaseApplyResult result;
    {
        const platform::ui::WaitCursor waiting;
        result = ApplyToDatabase(application->GetDatabase(), *application->GetConfig());
    }
    // The marker is cleared and the unit reloaded for both outcomes that succeed. RequestsRan also
    // returns to the first page.
    switch (result.outcome) {
    case DatabaseApplyResult::RequestsRan:
        (void)SetActivePage(0);
        ClearSheetModified();
        break;
    case DatabaseApplyResult::WriteFailed:
        LogMessage(kWriteFailedPrefix + result.errorText, TRACE_ERROR);
        // The detail box appears only when there is an error text; the general message below
        // appears in either case.
        if (!result.errorText.empty())
            platform::ui::messageBox(kWriteFailedPrefix + result.errorText, MB_OK);
        platform::ui::messageBox(application->Text(IDS_SETTINGS_NOT_WRITTEN), MB_ICONSTOP);
        // Leaves without a reload, so the edits, the marker and the enabled OK button remain and
        // the user can try again.
        return;
    case DatabaseApplyResult::Written:
        ClearSheetModified();
        break;
    }
    ReloadUnit();
}

void CMainWindow::ReloadUnit() {
    // The cast and the missing null check rest on the general slot being filled in AddPages and
    // not being emptied by RebuildPages. The call is queued, so the reload starts only after the
    // OK handler has returned.
    auto* general = static_cast<CGeneralPage*>(m_pages[General].get());
    QMetaObject::invokeMethod(
        general, [general] { (void)general->OnReload(); }, Qt::QueuedConnection);
}
