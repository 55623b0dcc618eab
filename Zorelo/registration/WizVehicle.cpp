/*
 * Moves the vehicle page's answers from its controls into the shared registration record. Next
 * runs StoreAnswers, which writes a selection index for each list in kLists and then the check
 * box, held in m_driveForJob between exchanges. Without the wizard's buffers nothing is written.
 */
#include "Zorelo/registration/WizVehicle.h"

#include "Zorelo/registration/WizardPageSupport.h"
#include "common/ui/CDialogEx.h"
#include "platform/ui/CPropertySheet.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

constexpr int IDC_DRIVES_FOR_JOB = 334;

struct VehicleList {
    int controlId;
    RecordField field;
};

// DrivesForJob is left out because it is a check box with a four-byte field, stored separately.
constexpr VehicleList kLists[] = {
    {411, vehicle_fields::Occupation},       {412, vehicle_fields::AgeGroup},
    {413, vehicle_fields::MaritalStatus},    {414, vehicle_fields::PrimaryVehicle},
    {415, vehicle_fields::SecondaryVehicle}, {333, vehicle_fields::AnnualMileage},
    {335, vehicle_fields::DaysPerWeek},      {336, vehicle_fields::HoursPerDay},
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
    // Runs DoDataExchange in its saving direction, which brings m_driveForJob up to date before it
    // is stored below.
    UpdateData(TRUE);
    RegistrationBuffers* buffers = WizardBuffers();
    if (!buffers)
        return;
    for (const VehicleList& list : kLists) {
        const auto* combo = GetDlgItemAs<QComboBox>(list.controlId);
        const int selection = combo ? combo->currentIndex() : -1;
        // No selection, or no such control, becomes 0xFF; the third entry of a list is stored as
        // 2.
        PutFieldNumber(buffers->record, list.field, selection < 0 ? 0xFF : static_cast<DWORD>(selection));
    }
    PutFieldNumber(buffers->record, vehicle_fields::DrivesForJob, static_cast<DWORD>(m_driveForJob));
}

LRESULT CWizVehicle::OnWizardNext() {
    StoreAnswers();
    return CPropertyPage::OnWizardNext();
}
