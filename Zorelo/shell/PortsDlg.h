#pragma once
// A list of the COM ports being scanned, newest at the top.

#include "platform/ui/CDialog.h"
#include "resource_ids/SyncIds.h"

class CPortsDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_SCANNING_PORTS;

    explicit CPortsDlg(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    void AddPort(int port);
    void ClearPorts();
    [[nodiscard]] int GetRowCount() const { return m_nRows; }

protected:
    BOOL OnInitDialog() override;

private:
    int m_nRows = 0;
};
