#pragma once
// The dialog class the suite's windows derive from: a dialog made from a
// numbered template of the resource chain, run modally (DoModal) or
// modelessly (Create), with data exchange between its controls and the
// program's variables, and its buttons and menu commands sent to OnCommand.

#include "platform/WinTypes.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ResourceChain.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>

using INT_PTR = std::intptr_t;

class CDialog : public QDialog {
public:
    // The template is looked up when the window is made: in the module given,
    // when there is one, then along the application's resource chain.
    explicit CDialog(UINT templateId, QWidget* parent = nullptr,
                     const platform::ui::ResourceModule* ownModule = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // IDOK, IDCANCEL or the result given to EndDialog; -1 when the window
    // could not be made.
    virtual INT_PTR DoModal();
    // Makes the window modeless; shown at once when its template says so.
    BOOL Create(QWidget* parent = nullptr);
    virtual BOOL DestroyWindow();
    void EndDialog(int result);
    // FALSE when the exchange failed; the focus is then on the failing control.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    [[nodiscard]] UINT GetTemplateId() const { return m_templateId; }
    [[nodiscard]] bool HasWindow() const { return m_hasWindow; }
    [[nodiscard]] QWidget* GetDlgItem(int id) const;
    template <class Widget> [[nodiscard]] Widget* GetDlgItemAs(int id) const {
        return qobject_cast<Widget*>(GetDlgItem(id));
    }
    [[nodiscard]] std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    [[nodiscard]] std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    [[nodiscard]] QMenuBar* GetMenu() const { return m_built.menuBar; }
    // Where the client area starts: below the menu bar.
    [[nodiscard]] int ClientTop() const { return m_built.clientTop; }
    [[nodiscard]] const platform::ui::ResourceLookup& Resources() const { return m_resources; }
    // The class name the translator and the logs report for the dialog.
    [[nodiscard]] virtual const char* GetRuntimeClassName() const { return "CDialog"; }

    // The dialog's commands: buttons by their ids, menu items by their command
    // ids. Returns TRUE when handled; the base ends the dialog for IDOK and IDCANCEL.
    virtual BOOL OnCommand(UINT id);

    // A timer of the dialog's own numbering; setting an id again restarts it.
    UINT SetTimer(UINT id, UINT milliseconds);
    BOOL KillTimer(UINT id);

protected:
    // After the window is made and before it is shown; FALSE when it set the
    // focus itself. The base loads the controls from the variables.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(UINT id);

    // Escape and the window's close button.
    void reject() override;
    void timerEvent(QTimerEvent* event) override;
    // A dialog that opens shows where its focus is.
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] bool MakeWindow();
    void ConnectCommands();

    UINT m_templateId;
    platform::ui::ResourceLookup m_resources;
    platform::ui::BuiltDialog m_built;
    bool m_hasWindow = false;
    std::map<UINT, int> m_timers; // our id to Qt's
};
