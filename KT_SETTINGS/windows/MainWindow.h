#pragma once
// The settings program's only window: the sheet of settings pages for the
// program's mode and the unit's type, marked when something changed. OK in
// user mode hands the settings back to the sync program and closes; in
// database mode it writes the unit to the server database and stays open.

#include "KT_SETTINGS/windows/CPropertySheetEx2.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CQuorlanPage;

class CMainWindow : public CPropertySheetEx2 {
public:
    explicit CMainWindow(const std::string& caption);
    ~CMainWindow() override;

    // " *" after the title, once, and OK enabled.
    void MarkSheetModified();
    // Sends the message to every page that has a window and handles it,
    // after the current handler returned; the number of pages with a window.
    int PostToPages(UINT message);
    BOOL OnCommand(UINT id) override;
    // The About box for its system-menu command; the sheet adds no such item.
    void OnSysCommand(UINT id, LPARAM lParam);

    // Database mode: the pages a unit of the type is edited on.
    void RebuildPages(LONG deviceType);
    // The caption followed by " - " and the loaded unit's serial number, or
    // the caption alone for an empty text.
    void ShowUnitInTitle(const std::string& serialText);
    void EnableOk(bool enable);
    void ShowStatus(const std::string& text);
    // Every page that has a window, in the sheet's order.
    void ForEachShownPage(const std::function<void(CQuorlanPage&)>& operation);

protected:
    BOOL OnInitDialog() override;

private:
    enum PageSlot {
        General,
        Device,
        Warnings,
        Database,
        Radar,
        Mileage,
        Track,
        Factory,
        Advanced,
        PageSlots
    };

    [[nodiscard]] static std::unique_ptr<CQuorlanPage> MakePage(PageSlot slot);
    void AddPages();
    void AddSlot(PageSlot slot);
    // Takes the page off the sheet and deletes it; nothing for an empty slot.
    void RemoveSlot(PageSlot slot);
    // A page made anew in its slot and added after the others.
    void RenewSlot(PageSlot slot);
    void ApplyUserMode();
    void ApplyDatabaseMode();
    void SetSheetButtonText(int id, const std::string& text);
    // The change marker taken off the title, and OK disabled.
    void ClearSheetModified();
    // WM_USER+2 to the general page: the unit is read back from the database.
    void ReloadUnit();

    // The sheet owns its pages; a page not on the sheet stays in its slot.
    std::array<std::unique_ptr<CQuorlanPage>, PageSlots> m_pages;
};
