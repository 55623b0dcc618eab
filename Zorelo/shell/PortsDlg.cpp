/*
 * Keeps a list of COM ports in a dialog and counts the rows added, so that clearing an empty list
 * does nothing.
 */
#include "Zorelo/shell/PortsDlg.h"

#include "platform/text/StringFormat.h"

#include <QTreeWidget>

BOOL CPortsDlg::OnInitDialog() {
    m_nRows = 0;
    return CDialog::OnInitDialog();
}

void CPortsDlg::AddPort(int port) {
    auto* list = GetDlgItemAs<QTreeWidget>(saplow::ids::IDC_PORT_LIST);
    if (!list)
        return;
    auto* row = new QTreeWidgetItem();
    row->setText(0, QString::fromStdString(platform::formatString("COM%i", port)));
    // Inserted at the top: after ports 3 and 4, COM4 stands above COM3.
    list->insertTopLevelItem(0, row);
    ++m_nRows;
}

void CPortsDlg::ClearPorts() {
    if (m_nRows == 0)
        return;
    if (auto* list = GetDlgItemAs<QTreeWidget>(saplow::ids::IDC_PORT_LIST))
        list->clear();
    m_nRows = 0;
}
