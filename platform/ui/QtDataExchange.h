/*
 * Implements the data exchange interface over one dialog's Qt controls. The exchange keeps a
 * reference to the dialog, which must outlive it, and remembers the control last prepared, so that
 * a caller can find it after a failure.
 */
#pragma once
// Data exchange over the controls of a dialog, found by their ids.

#include "platform/mfc/CDataExchange.h"

#include <optional>

class CDialog;

class QtDataExchange : public CDataExchange {
public:
    QtDataExchange(CDialog& dialog, bool saveAndValidate)
        : CDataExchange(saveAndValidate), m_dialog(dialog) {}

    [[nodiscard]] std::string GetControlText(int controlId) override;
    void SetControlText(int controlId, const std::string& text) override;
    // Only records the id; the focus does not move here.
    void PrepareEditCtrl(int controlId) override;
    void ShowMessage(const std::string& text) override;
    [[nodiscard]] int GetCheck(int controlId) override;
    void SetCheck(int controlId, int state) override;
    // The index counts within the button group of the radio button named by firstId.
    [[nodiscard]] int GetRadioIndex(int firstId) override;
    void SetRadioIndex(int firstId, int index) override;
    [[nodiscard]] int GetCurSel(int controlId) override;
    void SetCurSel(int controlId, int index) override;
    [[nodiscard]] std::string GetSelectedText(int controlId) override;
    // Gives the index selected, or -1 when no item matches, even if an editable box took the text.
    int SelectString(int controlId, const std::string& prefix) override;
    [[nodiscard]] int GetPos(int controlId) override;
    void SetPos(int controlId, int position) override;

    [[nodiscard]] std::optional<int> PreparedControl() const { return m_prepared; }
    [[nodiscard]] CDialog& Dialog() const { return m_dialog; }

private:
    // The control of that id and kind; a missing one fails the exchange.
    template <class Widget> [[nodiscard]] Widget& Control(int controlId);

    CDialog& m_dialog;
    // Empty until a control is prepared; each later one replaces it.
    std::optional<int> m_prepared;
};
