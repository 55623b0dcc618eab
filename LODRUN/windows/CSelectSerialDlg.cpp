/*
 * Settles which device serial is used and leaves it in m_strSerial. DoModal reads the serials
 * first and opens the dialog only when there is a real choice to make or none were found;
 * OnInitDialog then fills the list from that same m_serials and preselects the serial remembered
 * in the registry.
 */
#include "LODRUN/windows/CSelectSerialDlg.h"

#include "LODRUN/document/JourneyContext.h"
#include "LODRUN/document/PointQueries.h"
#include "LODRUN/document/SerialKeyName.h"
#include "Varlok/CRegKey.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"

#include <QComboBox>

namespace {

using namespace saplow::ids;

// The serial shown when the program last ended.
std::string lastSerial() {
    CRegKey key;
    std::string serial;
    if (key.Create(HKEY_LOCAL_MACHINE, kLodrunKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                   nullptr) == platform::ERROR_SUCCESS)
        (void)key.QueryValue(serial, "S");
    return serial;
}

} // namespace

CSelectSerialDlg::CSelectSerialDlg(JourneyContext& program, QWidget* parent)
    : CDialog(IDD, parent), m_program(program) {}

INT_PTR CSelectSerialDlg::DoModal() {
    if (platform::localdb::DbStatus read = ReadSerialNumbers(m_program.Database().Connection(), m_serials);
        !read.ok()) {
        m_program.ReportDatabaseError(read);
        return -1;
    }
    // An empty list also goes on to the dialog, where OnOK refuses the empty choice and only
    // cancelling leaves it.
    if (m_serials.size() == 1) {
        m_strSerial = m_serials.front();
        return IDOK;
    }
    return CDialog::DoModal();
}

BOOL CSelectSerialDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* list = GetDlgItemAs<QComboBox>(IDC_SERIAL_LIST);
    if (!list)
        return TRUE;
    for (const std::string& serial : m_serials)
        list->addItem(QString::fromStdString(serial));
    const std::string last = lastSerial();
    // Matches by prefix, so a remembered "12" also finds an entry "12 A"; the first match wins.
    // Without a match the first entry is selected, or -1 when the list is empty.
    const int preselected =
        last.empty() ? -1 : list->findText(QString::fromStdString(last), Qt::MatchStartsWith);
    list->setCurrentIndex(preselected >= 0 ? preselected : (m_serials.empty() ? -1 : 0));
    return TRUE;
}

void CSelectSerialDlg::OnOK() {
    m_strSerial = GetDlgItemText(IDC_SERIAL_LIST);
    if (m_strSerial.empty()) {
        platform::ui::messageBox(m_program.Translation(IDS_NO_SERIAL_CHOSEN), MB_ICONSTOP);
        return;
    }
    EndDialog(IDOK);
}
