/*
 * Edits a journey filter held in public members: the dialog shows them, and the exchange writes
 * the user's choices back. Each bound is split over a date picker and a time picker, and its check
 * box decides whether the two are enabled. The check box flags have to be read from the controls
 * before the pickers are updated from them.
 */
#include "LODRUN/windows/CFilterDlg.h"

#include "platform/mfc/ControlExchange.h"
#include "platform/ui/DateTimeExchange.h"
#include "platform/ui/PickerRange.h"
#include "resource_ids/JourneyIds.h"

namespace {

using namespace saplow::ids;

} // namespace

CFilterDlg::CFilterDlg(QWidget* parent) : CDialog(IDD, parent) {}

BOOL CFilterDlg::OnInitDialog() {
    // The bounds are kept as DWORDs of seconds.
    for (const auto& [datePicker, timePicker] :
         {std::pair{IDC_FROM_DATE, IDC_FROM_TIME}, std::pair{IDC_TO_DATE, IDC_TO_TIME}}) {
        // The limits are set before the base's OnInitDialog, which in MFC fills the controls from
        // the members.
        auto* date = GetDlgItemAs<QDateTimeEdit>(datePicker);
        auto* time = GetDlgItemAs<QDateTimeEdit>(timePicker);
        if (date && time) {
            platform::ui::holdDwordSecondsDays(*date);
            platform::ui::holdDwordSecondsTimes(*time, *date);
        }
    }
    CDialog::OnInitDialog();
    EnablePickers();
    return TRUE;
}

void CFilterDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FILTER_BUSINESS, m_bBusiness);
    DDX_Check(pDX, IDC_FILTER_COMMUTE, m_bCommute);
    DDX_Check(pDX, IDC_FILTER_PERSONAL, m_bPersonal);
    DDX_Check(pDX, IDC_FILTER_UNCATEGORIZED, m_bUncategorized);
    DDX_Check(pDX, IDC_FILTER_FROM, m_bFrom);
    DDX_Check(pDX, IDC_FILTER_TO, m_bTo);
    DDX_DateTimeCtrl(pDX, IDC_FROM_DATE, m_fromDate);
    DDX_TimeOfDay(pDX, IDC_FROM_TIME, m_fromTime);
    DDX_DateTimeCtrl(pDX, IDC_TO_DATE, m_toDate);
    DDX_TimeOfDay(pDX, IDC_TO_TIME, m_toTime);
}

BOOL CFilterDlg::OnCommand(UINT id) {
    if (id != IDC_FILTER_FROM && id != IDC_FILTER_TO)
        return CDialog::OnCommand(id);
    OnBoundClicked();
    return TRUE;
}

void CFilterDlg::OnBoundClicked() {
    // The exchange reads all the controls, not just the clicked box, so the members change before
    // OK is pressed. If it fails, the pickers stay as they were.
    if (UpdateData(TRUE))
        EnablePickers();
}

void CFilterDlg::EnablePickers() {
    // With m_bFrom 1 and m_bTo 0, both "from" pickers are enabled and both "to" pickers disabled.
    for (const auto& [picker, on] : {std::pair{IDC_FROM_DATE, m_bFrom}, std::pair{IDC_FROM_TIME, m_bFrom},
                                     std::pair{IDC_TO_DATE, m_bTo}, std::pair{IDC_TO_TIME, m_bTo}})
        if (QWidget* control = GetDlgItem(picker))
            control->setEnabled(on != 0);
}
