#pragma once
// A property sheet in wizard mode on a Qt wizard: pages added in order, each
// built from its template when first shown, and Back, Next, Finish, Cancel
// and Help buttons that carry the Windows control ids. The pages decide
// every move through their OnWizard... handlers; the sheet only carries
// them out.

#include "platform/WinTypes.h"
#include "platform/ui/CDialog.h"

#include <QWizard>

#include <optional>
#include <string>
#include <vector>

class CPropertyPage;

inline constexpr int IDHELP = 9;
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;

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
    void AddPage(CPropertyPage* page);
    [[nodiscard]] int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] CPropertyPage* GetPage(int index) const;
    [[nodiscard]] int GetActiveIndex() const { return m_active; }
    [[nodiscard]] CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    void SetWizardMode() { m_wizardMode = true; }
    [[nodiscard]] bool IsWizardMode() const { return m_wizardMode; }
    void SetWizardButtons(DWORD flags);

    // ID_WIZFINISH when finished, IDCANCEL or the result a page ended it
    // with, -1 when there is nothing to show.
    virtual INT_PTR DoModal();
    // Also allowed while the sheet is being set up: DoModal then returns at once.
    void EndDialog(int result);
    // The button of that control id, or null.
    [[nodiscard]] QAbstractButton* GetWizardButton(int id) const;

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
    bool validateCurrentPage() override { return true; }

private:
    class PageFrame;
    enum Direction { kBackward = -1, kForward = 1 };

    void MakeFrames();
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
    void ShowPage(int index);
    [[nodiscard]] int NextIdFor(int frame) const;

    std::vector<CPropertyPage*> m_pages;
    std::vector<PageFrame*> m_frames;
    int m_firstPage;
    int m_active = -1;
    int m_forwardTarget = -1;
    bool m_wizardMode = false;
    bool m_running = false;
    std::optional<int> m_endResult;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
};
