/*
 * Collects the journey filter: four type check boxes and an optional start and end bound, each
 * with a date and a time picker. The values stay in the dialog's members, through which
 * DoDataExchange moves them. A bound's pickers are enabled only while its check box is on, at
 * opening and after each click on it.
 */
#include "LODRUN/CFilterDlg.h"

#include "platform/mfc/ControlExchange.h"
#include "platform/ui/DateTimeExchange.h"

namespace {

constexpr int kFromCheck = 831;
constexpr int kToCheck = 832;
constexpr int kBusinessCheck = 833;
constexpr int kPersonalCheck = 834;
constexpr int kCommuteCheck = 835;
constexpr int kUncategorizedCheck = 847;
constexpr int kFromDatePicker = 825;
constexpr int kToDatePicker = 826;
constexpr int kFromTimePicker = 829;
constexpr int kToTimePicker = 830;

} // namespace

CFilterDlg::CFilterDlg(QWidget* parent) : CDialog(IDD, parent) {}

BOOL CFilterDlg::OnInitDialog() {
    // The base call comes first; the pickers exist as controls only after it.
    CDialog::OnInitDialog();
    EnablePickers();
    return TRUE;
}

void CFilterDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kBusinessCheck, m_bBusiness);
    DDX_Check(pDX, kCommuteCheck, m_bCommute);
    DDX_Check(pDX, kPersonalCheck, m_bPersonal);
    DDX_Check(pDX, kUncategorizedCheck, m_bUncategorized);
    DDX_Check(pDX, kFromCheck, m_bFrom);
    DDX_Check(pDX, kToCheck, m_bTo);
    // Each bound is kept as two separate members, date and time of day, because it has two
    // pickers.
    DDX_DateTimeCtrl(pDX, kFromDatePicker, m_fromDate);
    DDX_TimeOfDay(pDX, kFromTimePicker, m_fromTime);
    DDX_DateTimeCtrl(pDX, kToDatePicker, m_toDate);
    DDX_TimeOfDay(pDX, kToTimePicker, m_toTime);
}

BOOL CFilterDlg::OnCommand(UINT id) {
    if (id != kFromCheck && id != kToCheck)
        return CDialog::OnCommand(id);
    OnBoundClicked();
    return TRUE;
}

void CFilterDlg::OnBoundClicked() {
    // m_bFrom and m_bTo still hold the state before the click until UpdateData has read the
    // controls.
    if (UpdateData(TRUE))
        EnablePickers();
}

void CFilterDlg::EnablePickers() {
    for (const auto& [picker, on] : {std::pair{kFromDatePicker, m_bFrom}, std::pair{kFromTimePicker, m_bFrom},
                                     std::pair{kToDatePicker, m_bTo}, std::pair{kToTimePicker, m_bTo}})
        if (QWidget* control = GetDlgItem(picker))
            control->setEnabled(on != 0);
}
