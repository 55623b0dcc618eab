#pragma once
// A property sheet on a Qt wizard: pages added in order, each built from its
// template when first shown, and buttons that carry the Windows control ids.
// In wizard mode Back, Next, Finish, Cancel and Help: the pages decide every
// move through their OnWizard... handlers; the sheet only carries them out.
// In tab mode (the default) one tab per page with OK, Cancel, Apply and Help:
// a page that cannot be left keeps its tab, Apply is enabled while some page
// is marked modified, and pages may be added and removed while it shows.

#include "platform/WinTypes.h"
#include "platform/ui/CDialog.h"

#include <QTabWidget>
#include <QWizard>

#include <optional>
#include <string>
#include <vector>

class CPropertyPage;
class QPushButton;

inline constexpr int IDHELP = 9;
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;
inline constexpr int ID_APPLY_NOW = 12321;

// Sheet flags (m_psh.dwFlags) of tab mode.
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr DWORD PSH_HASHELP = 0x00000200;

inline constexpr DWORD PSWIZB_BACK = 0x1;
inline constexpr DWORD PSWIZB_NEXT = 0x2;
inline constexpr DWORD PSWIZB_FINISH = 0x4;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

class CPropertySheet : public QWizard {
public:
    CPropertySheet(const std::string& caption, QWidget* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    // The sheet does not own its pages.
    // Pages may come and go while a tabbed sheet shows; removing the active
    // page activates its neighbour.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    [[nodiscard]] int GetPageIndex(const CPropertyPage* page) const;
    // Tab mode: makes that page the active one, as a click on its tab does.
    BOOL SetActivePage(int index);
    // The text of a page's tab.
    void SetPageTitle(int index, const std::string& title);
    [[nodiscard]] int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] CPropertyPage* GetPage(int index) const;
    [[nodiscard]] int GetActiveIndex() const { return m_active; }
    [[nodiscard]] CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    void SetWizardMode();
    [[nodiscard]] bool IsWizardMode() const { return m_wizardMode; }
    void SetWizardButtons(DWORD flags);

    // ID_WIZFINISH when finished, IDCANCEL or the result a page ended it
    // with, -1 when there is nothing to show.
    virtual INT_PTR DoModal();
    // Tab mode: the sheet shown without a modal loop; FALSE when it has
    // nothing to show or its set-up ended it.
    BOOL Create();
    // The sheet shown by Create goes; FALSE when it is not shown.
    BOOL DestroyWindow();
    // Also allowed while the sheet is being set up: DoModal then returns at once.
    void EndDialog(int result);
    // The button of that control id in the sheet's mode, or null.
    [[nodiscard]] QAbstractButton* GetSheetButton(int id) const;
    [[nodiscard]] QAbstractButton* GetWizardButton(int id) const { return GetSheetButton(id); }
    // Tab mode: a bar below the tabs, once the sheet runs.
    void AddBelowPages(QWidget* widget);
    // Tab mode: a bar above the tabs, once the sheet runs.
    void AddAbovePages(QWidget* widget);
    // Tab mode: the tabs, null before the sheet runs.
    [[nodiscard]] QTabWidget* GetTabControl() const { return m_tabs; }

    // The sheet's commands: IDOK, IDCANCEL, ID_APPLY_NOW and IDHELP in tab
    // mode. The base applies every page and ends with IDOK, asks the active
    // page and ends with IDCANCEL, or applies and stays.
    virtual BOOL OnCommand(UINT id);

    // PSH_ flags, read when the sheet starts to run.
    struct {
        DWORD dwFlags = 0;
    } m_psh;

    // Cancel: the sheet ends with IDCANCEL while its Cancel button is shown.
    void reject() override;

protected:
    // The first page becomes active here.
    virtual BOOL OnInitDialog();
    // The window's close box; the base cancels.
    virtual void OnClose();
    // Greys or restores the window's close box.
    void EnableCloseCommand(bool enable);
    void closeEvent(QCloseEvent* event) override;
    // The wizard gives the focus to a button of its own as it shows: the active page takes it.
    void showEvent(QShowEvent* event) override;
    bool validateCurrentPage() override { return true; }

    // Tab mode: takes the active page's values back, then lets every page
    // with a window apply them; false, on the page that refused, when one did.
    bool ApplyPages();

private:
    friend class CPropertyPage;
    class PageFrame;
    class TabFrame;
    enum Direction { kBackward = -1, kForward = 1 };

    // Room for the largest page, as its template gives it.
    [[nodiscard]] QSize LargestPage() const;
    void MakeFrames();
    // The sheet's room for the frame that holds its pages, with its buttons
    // below, as far as the screen has room.
    void FitToFrame(const QWidget& frame);
    // The least room the pages' area keeps.
    void SetPagesRoom(const QSize& room);
    void ConnectButtons();
    void ApplyWizardButtons();
    void KeepHiddenButtonsHidden();
    void OnNext();
    void OnBack();
    void OnFinish();
    // Index of the page a handler's answer names; -1 when none.
    [[nodiscard]] int TargetOf(LRESULT answer, Direction direction) const;
    // Activates the target, or the first one after it that accepts; false when none did.
    bool MoveTo(int target, Direction direction);
    [[nodiscard]] bool Activate(int index);
    // Makes the page's window inside the frame, in both modes.
    [[nodiscard]] static bool CreatePage(CPropertyPage& page, QWidget& frame);
    void ShowPage(int index);
    // The page that shows takes the focus: its first stop, else the default
    // button, else the sheet itself.
    void FocusInto(CPropertyPage& page);
    // The button that Enter presses in the sheet's mode; null when none is.
    [[nodiscard]] QPushButton* DefaultButton() const;
    [[nodiscard]] int NextIdFor(int frame) const;

    void SetUpButtons();
    // A tab-mode button that the sheet's flags leave out.
    [[nodiscard]] bool IsLeftOut(int buttonId) const;
    void ActivateFirstTab();
    INT_PTR RunTabbed();
    // Everything before the tabbed sheet shows; a result when it ended there.
    [[nodiscard]] std::optional<INT_PTR> StartTabbed();
    void MakeTabs();
    void AddTab(CPropertyPage* page);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or the previous tab, round the end.
    void StepTab(int step);
    void OnTabChanged(int index);
    // Room for the largest page and every tab's whole caption.
    void FitTabs();
    // Room for every tab's whole caption, the pages' room as it is.
    void FitCaptions();
    [[nodiscard]] int CaptionsWidth() const;
    [[nodiscard]] bool ActivateTab(int index);
    void PageModified(CPropertyPage* page, bool modified);
    void UpdateTabButtons();

    std::vector<CPropertyPage*> m_pages;
    std::vector<PageFrame*> m_frames;
    // The room the pages and the tabs' captions need.
    QSize m_pageRoom;
    QTabWidget* m_tabs = nullptr;
    std::vector<CPropertyPage*> m_modifiedPages;
    bool m_changingTab = false;
    int m_firstPage;
    int m_active = -1;
    int m_forwardTarget = -1;
    bool m_wizardMode = false;
    bool m_running = false;
    std::optional<int> m_endResult;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
};
