/*
 * Collects the vehicle page's answers and, on Next, writes them as numbers into the shared
 * registration record. One table pairs each list with its record field, while the single check box
 * goes through DoDataExchange and m_driveForJob. Nothing is validated, so unanswered lists do not
 * stop the wizard.
 */
#include "Zorelo/wizard/WizVehicle.h"

#include "Zorelo/wizard/WizardPageSupport.h"
#include "common/ui/CDialogEx.h"
#include "platform/ui/CPropertySheet.h"
#include "resource_ids/RegistrationIds.h"

#include <QCheckBox>
#include <QComboBox>

using namespace saplow::ids;

namespace {

struct VehicleList {
    int controlId;
    RecordField field;
};

constexpr VehicleList kLists[] = {
    {IDC_OCCUPATION, vehicle_fields::Occupation},
    {IDC_AGE_GROUP, vehicle_fields::AgeGroup},
    {IDC_MARITAL_STATUS, vehicle_fields::MaritalStatus},
    {IDC_PRIMARY_VEHICLE, vehicle_fields::PrimaryVehicle},
    {IDC_SECONDARY_VEHICLE, vehicle_fields::SecondaryVehicle},
    {IDC_ANNUAL_MILEAGE, vehicle_fields::AnnualMileage},
    {IDC_DAYS_PER_WEEK, vehicle_fields::DaysPerWeek},
    {IDC_HOURS_PER_DAY, vehicle_fields::HoursPerDay},
};

} // namespace

CWizVehicle::CWizVehicle() : CPropertyPage(IDD) {}

void CWizVehicle::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    auto* check = GetDlgItemAs<QCheckBox>(IDC_DRIVES_FOR_JOB);
    if (!check)
        return;
    if (pDX->m_bSaveAndValidate)
        m_driveForJob = check->isChecked() ? 1 : 0;
    else
        check->setChecked(m_driveForJob != 0);
}

BOOL CWizVehicle::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    TranslateDialog(this, IDD);
    return active;
}

void CWizVehicle::StoreAnswers() {
    // Brings the check box into m_driveForJob before it is stored below; the lists are read
    // straight from their controls.
    UpdateData(TRUE);
    RegistrationBuffers* buffers = WizardBuffers();
    if (!buffers)
        return;
    for (const VehicleList& list : kLists) {
        const auto* combo = GetDlgItemAs<QComboBox>(list.controlId);
        const int selection = combo ? combo->currentIndex() : -1;
        // The stored number is the item's position: the third item gives 2, and a missing list or
        // one with no selection gives 0xFF. Reordering a list's items would therefore change what
        // a stored number means.
        PutFieldNumber(buffers->record, list.field, selection < 0 ? 0xFF : static_cast<DWORD>(selection));
    }
    PutFieldNumber(buffers->record, vehicle_fields::DrivesForJob, static_cast<DWORD>(m_driveForJob));
}

LRESULT CWizVehicle::OnWizardNext() {
    StoreAnswers();
    return CPropertyPage::OnWizardNext();
}
