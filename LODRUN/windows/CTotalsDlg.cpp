/*
 * Fills a grid of read-only results once, when the dialog opens: the document's journeys and the
 * settings go through ComputeTotals, and each row of the returned texts is written to the controls
 * listed for it. The unit captions are the same for all rows and follow the units setting.
 * m_pDocument has to be set before the dialog is shown, as nothing is recalculated later.
 */
#include "LODRUN/windows/CTotalsDlg.h"

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/document/JourneyTotals.h"
#include "Varlok/CTranslationsManager.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/JourneyIds.h"

namespace {

using namespace saplow::ids;

// Controls by row (business, personal, commute, uncategorized, total).
struct TotalsRowControls {
    int mileage, mileageUnit, averageSpeed, speedUnit, drivingTime;
};
// The position in this table is the row index into the arrays of TotalsTexts, so both must keep
// the same order; a swapped line would show one type's figures beside another's label.
constexpr TotalsRowControls kRowControls[kTotalsRowCount] = {
    {IDC_BUSINESS_MILEAGE, IDC_BUSINESS_MILEAGE_UNIT, IDC_BUSINESS_SPEED, IDC_BUSINESS_SPEED_UNIT,
     IDC_BUSINESS_TIME},
    {IDC_PERSONAL_MILEAGE, IDC_PERSONAL_MILEAGE_UNIT, IDC_PERSONAL_SPEED, IDC_PERSONAL_SPEED_UNIT,
     IDC_PERSONAL_TIME},
    {IDC_COMMUTE_MILEAGE, IDC_COMMUTE_MILEAGE_UNIT, IDC_COMMUTE_SPEED, IDC_COMMUTE_SPEED_UNIT,
     IDC_COMMUTE_TIME},
    {IDC_UNCATEGORIZED_MILEAGE, IDC_UNCATEGORIZED_MILEAGE_UNIT, IDC_UNCATEGORIZED_SPEED,
     IDC_UNCATEGORIZED_SPEED_UNIT, IDC_UNCATEGORIZED_TIME},
    {IDC_TOTAL_MILEAGE, IDC_TOTAL_MILEAGE_UNIT, IDC_TOTAL_SPEED, IDC_TOTAL_SPEED_UNIT, IDC_TOTAL_TIME},
};

} // namespace

// The settings are kept by reference and read in OnInitDialog, so they must outlive the dialog.
CTotalsDlg::CTotalsDlg(const JourneySettings& settings, CTranslationsManager* translations, QWidget* parent)
    : CDialog(IDD, parent), m_settings(settings), m_pTranslations(translations) {}

std::string CTotalsDlg::Translation(DWORD id) const {
    std::string text;
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

BOOL CTotalsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const platform::ui::WaitCursor wait;
    // Without a document an empty list is totalled instead. Both branches yield a temporary vector
    // that lives only until this statement ends.
    const TotalsTexts totals =
        ComputeTotals(m_pDocument ? m_pDocument->m_journeys : std::vector<JourneyRecord>{}, m_settings);
    const std::string mileageUnit = Translation(MileageUnitTextId(m_settings.Units));
    const std::string speedUnit = Translation(SpeedUnitTextId(m_settings.Units));
    for (std::size_t row = 0; row < kTotalsRowCount; ++row) {
        const TotalsRowControls& controls = kRowControls[row];
        SetDlgItemText(controls.mileage, totals.mileage[row]);
        SetDlgItemText(controls.mileageUnit, mileageUnit);
        SetDlgItemText(controls.averageSpeed, totals.averageSpeed[row]);
        SetDlgItemText(controls.speedUnit, speedUnit);
        SetDlgItemText(controls.drivingTime, totals.drivingTime[row]);
    }
    return TRUE;
}
