#pragma once
// The journey program's main window: toolbar, status bar with the filter,
// odometer, speed and lock-key panes, the tree and the list side by side, and the
// program's commands, the hand-over of a mileage download included.

#include "LODRUN/document/JourneyRecords.h"
#include "platform/ui/CFrameWnd.h"

#include <optional>
#include <string>

class CLeftView;
class CLodrunApp;
class CLodrunDoc;
class CLodrunView;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame(CLodrunApp& application, CLodrunDoc& document);
    ~CMainFrame() override;

    // FALSE when the toolbar cannot be had: the program ends.
    BOOL Create();
    // The views' first update, after the document's first build.
    void InitialUpdate();
    BOOL OnCommand(UINT id) override;
    // The list style commands: the style in use carries the radio mark.
    void OnUpdateViewStyle(CCmdUI& state);

    [[nodiscard]] CLeftView* GetLeftView() const { return m_pLeftView; }
    [[nodiscard]] CLodrunView* GetListView() const { return m_pListView; }

    // The text of a status pane by its id.
    [[nodiscard]] std::string PaneText(UINT paneId) const;

protected:
    [[nodiscard]] bool HandlesCommand(UINT id) const override;
    void OnInitMenu() override;
    void OnSetMessageString(UINT id) override;
    void OnUpdateCommandUI(CCmdUI& state) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnFirstActivation();
    void SetFilterPane();
    void SetUnitPanes();
    void OnRebuild();
    void OnSelectSerial();
    void OnFilter();
    void OnTotals();
    void OnExportJourneys();
    void OnOptions();
    void OnFindAddresses();
    void OnEditJourney();
    void OnExportPoints();
    void OnDeleteJourney();
    void OnJourneyType(DWORD databaseType);
    [[nodiscard]] std::optional<PointRecord> MarkedPoint() const;
    void OnWebMap();
    void OnDownload();
    // The right pane's list style, and arranging its icons.
    void OnViewStyle(UINT id);
    void SetToolTips();
    [[nodiscard]] std::string Text(UINT id) const;

    CLodrunApp& m_app;
    CLodrunDoc& m_document;
    CLeftView* m_pLeftView = nullptr;
    CLodrunView* m_pListView = nullptr;
    bool m_bActivated = false;
    bool m_bSerialInserted = false;
    std::string m_dateTimeFormat;
};
