#pragma once
// The settings program's only window: the sheet of settings pages for the
// program's mode and the unit's type, marked when something changed; OK in
// user mode hands the settings back to the sync program and closes.

#include "KT_SETTINGS/CPropertySheetEx2.h"

#include <array>
#include <memory>
#include <string>

class CQuorlanPage;

class CMainWindow : public CPropertySheetEx2 {
public:
    explicit CMainWindow(const std::string& caption);
    ~CMainWindow() override;

    // " *" after the title, once, and OK enabled.
    void MarkSheetModified();
    // Sends the message to every page that has a window, after the current
    // handler returned; the number of pages.
    int PostToPages(UINT message);
    BOOL OnCommand(UINT id) override;

protected:
    BOOL OnInitDialog() override;

private:
    enum PageSlot { General, Device, Warnings, Database, Radar, Mileage, Track, PageSlots };

    void AddPages();
    void ApplyUserMode();

    std::array<std::unique_ptr<CQuorlanPage>, PageSlots> m_pages;
};
