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
    void PrepareEditCtrl(int controlId) override;
    void ShowMessage(const std::string& text) override;

    [[nodiscard]] std::optional<int> PreparedControl() const { return m_prepared; }
    [[nodiscard]] CDialog& Dialog() const { return m_dialog; }

private:
    CDialog& m_dialog;
    std::optional<int> m_prepared;
};
