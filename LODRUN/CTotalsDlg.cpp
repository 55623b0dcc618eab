/*
 * Fills the totals dialog once, when it opens. The document's journeys go through ComputeTotals
 * under the current settings, and the resulting texts are written row by row into the controls of
 * a fixed table.
 */
#include "LODRUN/CTotalsDlg.h"

#include "LODRUN/CLodrunDoc.h"
#include "LODRUN/JourneyTotals.h"
#include "Varlok/CTranslationsManager.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Controls by row (business, personal, commute, uncategorized, total).
struct TotalsRowControls {
    int mileage, mileageUnit, averageSpeed, speedUnit, drivingTime;
};
// Indexed by the same row number as the arrays in TotalsTexts, so the order here must follow the
// order ComputeTotals fills.
constexpr TotalsRowControls kRowControls[kTotalsRowCount] = {
    {805, 817, 809, 821, 813}, {806, 818, 810, 822, 814}, {807, 819, 811, 823, 815},
    {861, 825, 826, 827, 828}, {808, 820, 812, 824, 816},
};

} // namespace

CTotalsDlg::CTotalsDlg(const JourneySettings& settings, CTranslationsManager* translations, QWidget* parent)
    : CDialog(IDD, parent), m_settings(settings), m_pTranslations(translations) {}

// Gives an empty text when there is no translations manager, so the unit fields are then blank.
std::string CTotalsDlg::Translation(DWORD id) const {
    std::string text;
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

BOOL CTotalsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const platform::ui::WaitCursor wait;
    // Without a document an empty list is totalled, so every row still gets its texts.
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
