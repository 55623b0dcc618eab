#pragma once
// One page of a property sheet: a dialog made from its numbered template,
// created inside the sheet the first time it becomes active, and told when
// it becomes active, when it is left and when a wizard button is pressed.

#include "platform/WinTypes.h"
#include "platform/ui/CDialog.h"

#include <string>

class CPropertySheet;

// Page flags (m_psp.dwFlags).
inline constexpr DWORD PSP_HASHELP = 0x00000020;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, const platform::ui::ResourceModule* ownModule = nullptr);

    // FALSE keeps the page from becoming active. The base loads the controls
    // again on every activation after the first.
    virtual BOOL OnSetActive();
    // FALSE keeps the page active. The base saves the controls.
    virtual BOOL OnKillActive();
    // 0 for the neighbouring page, -1 to stay, or the template id of the page to go to.
    virtual LRESULT OnWizardNext() { return 0; }
    virtual LRESULT OnWizardBack() { return 0; }
    // TRUE lets the sheet end with ID_WIZFINISH.
    virtual BOOL OnWizardFinish() { return TRUE; }
    // Tab mode: OK or Apply on a page that has a window; FALSE keeps the sheet
    // open on this page. The base clears the page's modified mark.
    virtual BOOL OnApply();
    // Tab mode: Cancel while the page is active; FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel() { return TRUE; }
    // Tab mode: the sheet was cancelled.
    virtual void OnReset() {}
    // Marks the page as changed: the sheet enables Apply while any page is.
    void SetModified(BOOL changed = TRUE);

    // The tab's text: the caption given, else the template's.
    [[nodiscard]] std::string GetTabText() const;
    void SetCaption(const std::string& caption) { m_strCaption = caption; }

    // PSP_ flags; PSP_HASHELP enables the sheet's Help button while the page is active.
    struct {
        DWORD dwFlags = PSP_HASHELP;
    } m_psp;
    // Null until the page is added to a sheet.
    [[nodiscard]] CPropertySheet* GetParentSheet() const { return m_sheet; }
    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CPropertyPage"; }

protected:
    // Escape belongs to the sheet, not to the page inside it.
    void reject() override;
    // So does Enter: it reaches the sheet's default button.
    void keyPressEvent(QKeyEvent* event) override;
    // A click on a label of the notify style reaches OnCommand with its id.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CPropertySheet;

    void ForwardLabelClicks();
    // The control that takes the focus as the page shows, as a dialog's
    // does: the first in tab order that takes input; null when none does.
    [[nodiscard]] QWidget* FirstTabStop() const;

    CPropertySheet* m_sheet = nullptr;
    std::string m_strCaption;
    bool m_firstSetActive = true;
};
