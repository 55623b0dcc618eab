/*
 * Builds the sheet of settings pages and carries a change from the first edit to the hand-back. OK
 * starts out disabled, and MarkSheetModified enables it. A click on OK applies the pages that have
 * a window, in sheet order, and if none refuses, ApplyUserMode hands the settings over, shows the
 * texts that come back and closes the sheet. Shared memory and settings are reached through the
 * application object.
 */
#include "KT_SETTINGS/MainWindow.h"

#include "KT_SETTINGS/CQuorlanApp.h"
#include "KT_SETTINGS/DatabasePage.h"
#include "KT_SETTINGS/DevicePage.h"
#include "KT_SETTINGS/GeneralPage.h"
#include "KT_SETTINGS/HandlerGuard.h"
#include "KT_SETTINGS/MileagePage.h"
#include "KT_SETTINGS/RadarPage.h"
#include "KT_SETTINGS/SettingsHandBack.h"
#include "KT_SETTINGS/TrackWaypointsPage.h"
#include "KT_SETTINGS/WarningsPage.h"
#include "common/SharedMemory.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ResourceChain.h"
#include "platform/ui/WaitCursor.h"

#include <QAbstractButton>
#include <QMetaObject>

namespace {

constexpr UINT IDS_OK_BUTTON = 332;
constexpr UINT IDR_MAINFRAME_QUORLAN = 37020;
constexpr const char* kModifiedMark = " *";

} // namespace

CMainWindow::CMainWindow(const std::string& caption) : CPropertySheetEx2(caption) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    AddPages();
}

// Each page belongs to its unique_ptr, though Qt also gives it a parent while it sits on the
// sheet. Clearing the parent leaves the unique_ptr as sole owner when m_pages is destroyed, which
// happens before the base class goes.
CMainWindow::~CMainWindow() {
    // The pages go before the tabs that hold them.
    for (auto& page : m_pages)
        if (page)
            page->setParent(nullptr);
}

// All seven pages are created here, but a page in m_pages need not be on the sheet; the loops
// below therefore go by GetPageCount.
void CMainWindow::AddPages() {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_pages[General] = std::make_unique<CGeneralPage>();
    m_pages[Device] = std::make_unique<CDevicePage>();
    m_pages[Warnings] = std::make_unique<CWarningsPage>();
    m_pages[Database] = std::make_unique<CDatabasePage>();
    m_pages[Radar] = std::make_unique<CRadarPage>();
    m_pages[Mileage] = std::make_unique<CMileagePage>();
    m_pages[Track] = std::make_unique<CTrackWaypointsPage>();
    const CQuorlanConfig* config = GetQuorlanApp() ? GetQuorlanApp()->GetConfig() : nullptr;
    for (PageSlot slot : {General, Device, Warnings, Database, Radar})
        AddPage(m_pages[slot].get());
    // Without a configuration these two pages stay off. Mode 0 with DeviceType 1 gives a sheet of
    // five pages; Mode 1, or DeviceType 0, gives seven.
    if (config && (config->Mode > 0 || config->DeviceType == 0)) {
        AddPage(m_pages[Mileage].get());
        AddPage(m_pages[Track].get());
    }
}

BOOL CMainWindow::OnInitDialog() {
    CPropertySheetEx2::OnInitDialog();
    if (const QIcon icon = platform::ui::ResourceLookup().findIconGroup(IDR_MAINFRAME_QUORLAN);
        !icon.isNull())
        setWindowIcon(icon);
    else
        LogMessage(platform::formatString("%s: no icon IDR_MAINFRAME_QUORLAN: %d 0x%x",
                                          "CMainWindow::OnInitDialog", IDR_MAINFRAME_QUORLAN,
                                          IDR_MAINFRAME_QUORLAN),
                   TRACE_ERROR);
    CreateBars(TRUE, TRUE, nullptr, 0);
    if (QAbstractButton* ok = GetSheetButton(IDOK)) {
        // With no application object or an empty text, the button keeps the label it has.
        if (const std::string text = GetQuorlanApp() ? GetQuorlanApp()->Text(IDS_OK_BUTTON) : std::string();
            !text.empty())
            ok->setText(QString::fromStdString(text));
        ok->setEnabled(false);
    }
    return TRUE;
}

void CMainWindow::MarkSheetModified() {
    const std::string title = windowTitle().toStdString();
    // The star at the end tells that the mark is already there: "Settings" becomes "Settings *",
    // and a second call leaves it alone. The empty test comes first because back() needs at least
    // one character.
    if (title.empty() || title.back() != '*')
        setWindowTitle(QString::fromStdString(title + kModifiedMark));
    if (QAbstractButton* ok = GetSheetButton(IDOK))
        ok->setEnabled(true);
}

int CMainWindow::PostToPages(UINT message) {
    int count = 0;
    // A queued call runs from the event loop, after the current handler. Because the page is the
    // call's context object, Qt drops the call if the page is destroyed first. Pages without a
    // window are neither called nor counted.
    for (int index = 0; index < GetPageCount(); ++index) {
        auto* page = dynamic_cast<CQuorlanPage*>(GetPage(index));
        if (!page || !page->HasWindow())
            continue;
        ++count;
        if (message == WM_SETTINGS_RELOAD)
            QMetaObject::invokeMethod(
                page, [page] { (void)page->OnSettingsReload(); }, Qt::QueuedConnection);
    }
    return count;
}

BOOL CMainWindow::OnCommand(UINT id) {
    if (id != IDOK)
        return CPropertySheetEx2::OnCommand(id);
    RunUserHandler("CMainWindow::OnCommand", [this] {
        for (int index = 0; index < GetPageCount(); ++index) {
            CPropertyPage* page = GetPage(index);
            // OnApply is asked before UpdateData, and the first refusal by either brings that page
            // forward and leaves the sheet open, with later pages not asked. A page without a
            // window has no controls to read.
            if (page->HasWindow() && (!page->OnApply() || !page->UpdateData(TRUE))) {
                (void)SetActivePage(index);
                return;
            }
        }
        ApplyUserMode();
    });
    // Also TRUE after a refusal, since the command has been dealt with and must not go to the base
    // class.
    return TRUE;
}

void CMainWindow::ApplyUserMode() {
    CQuorlanApp* application = GetQuorlanApp();
    // Declared outside the block so that the ids outlive the wait cursor, which is gone before the
    // first message box waits for the user.
    std::vector<UINT> shown;
    {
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
    // Reached whether or not a text was shown, so a message does not keep the sheet open.
    EndDialog(IDOK);
}
