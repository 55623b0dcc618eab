#pragma once
// A licence text with a choice to accept it; its buttons do nothing.

#include "platform/ui/CDialog.h"
#include "resource_ids/SyncIds.h"

#include <string>

class CLicenceDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_LICENCE;

    explicit CLicenceDlg(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnCommand(UINT id) override;

    [[nodiscard]] int GetChoice() const { return m_nChoice; }
    [[nodiscard]] const std::string& GetText() const { return m_strText; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ExchangeChoice(bool save);

    int m_nChoice = -1;
    std::string m_strText;
};
