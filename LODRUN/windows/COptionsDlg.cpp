/*
 * Lets the user pick miles or kilometres and type an odometer offset in that unit, while m_offset
 * itself stays in metres. Opening derives the shown number and unit from the stored pair and
 * remembers both, choosing another unit converts the typed number in place, and OK goes back to
 * metres only if number or unit differs from what was first shown. The caller sets m_units and
 * m_offset beforehand and should read them only after IDOK, because m_units already changes when a
 * unit is picked.
 */
#include "LODRUN/windows/COptionsDlg.h"

#include "LODRUN/document/TextFill.h"
#include "LODRUN/windows/OptionsOffset.h"
#include "Varlok/CTranslationsManager.h"
#include "resource_ids/JourneyIds.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace saplow::ids;

} // namespace

COptionsDlg::COptionsDlg(CTranslationsManager* translations, QWidget* parent)
    : CDialog(IDD, parent), m_pTranslations(translations) {}

std::string COptionsDlg::UnitName(int units) const {
    std::string text;
    if (m_pTranslations)
        m_pTranslations->GetTranslation(units == kUnitsMiles ? IDS_DISTANCE_MILES : IDS_DISTANCE_KM, text,
                                        eLangCurrent, false, false);
    return text;
}

BOOL COptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* units = GetDlgItemAs<QComboBox>(IDC_OPTIONS_UNITS);
    if (units) {
        // The insertion order matters: the combo index is used directly as the unit code, so miles
        // must be entry 0 and kilometres entry 1.
        units->addItem(QString::fromStdString(UnitName(kUnitsMiles)));
        units->addItem(QString::fromStdString(UnitName(1)));
        connect(units, &QComboBox::activated, this, [this](int index) { OnUnitsChosen(index); });
    }
    // Any code other than miles, the initial -1 included, is calculated as kilometres, though
    // ShowValues leaves the combo without a selection for a negative code.
    m_shownUnits = m_units == kUnitsMiles ? kUnitsMiles : 1;
    m_shownOffset = ShownOffset(m_offset, m_shownUnits);
    m_unitLabel = UnitName(m_shownUnits);
    SetDlgItemText(IDC_ODOMETER_OFFSET, std::to_string(m_shownOffset));
    ShowValues();
    return TRUE;
}

void COptionsDlg::ShowValues() {
    if (auto* units = GetDlgItemAs<QComboBox>(IDC_OPTIONS_UNITS))
        units->setCurrentIndex(m_units < 0 ? -1 : m_units);
    SetDlgItemText(IDC_OFFSET_UNIT, m_unitLabel);
}

void COptionsDlg::OnUnitsChosen(int units) {
    const int previous = m_units;
    // Must run before m_units changes, since TypedOffset checks the number against the limit of
    // the current unit. A refused number stays in the field unconverted, but the unit still
    // switches.
    const std::optional<DWORD> typed = TypedOffset();
    m_units = units;
    m_unitLabel = UnitName(units);
    if (typed && units != previous)
        SetDlgItemText(IDC_ODOMETER_OFFSET, std::to_string(ConvertShownOffset(*typed, previous, units)));
    ShowValues();
}

std::optional<DWORD> COptionsDlg::TypedOffset() {
    const std::optional<DWORD> typed = ParseWholeNumber(GetDlgItemText(IDC_ODOMETER_OFFSET));
    const int units = m_units == kUnitsMiles ? kUnitsMiles : 1;
    if (typed && *typed <= LargestShownOffset(units))
        return typed;
    std::string format = "Please enter a whole number from 0 to %u.";
    if (m_pTranslations)
        m_pTranslations->GetTranslation(IDS_WHOLE_NUMBER, format, eLangCurrent, false, false);
    platform::ui::messageBoxAbout(GetDlgItem(IDC_ODOMETER_OFFSET),
                                  FillPlaceholder(format, "%u", std::to_string(LargestShownOffset(units))),
                                  MB_ICONEXCLAMATION);
    return std::nullopt;
}

void COptionsDlg::OnOK() {
    const std::optional<DWORD> typed = TypedOffset();
    if (!typed)
        return;
    // If the conversion to metres yields nothing, value_or leaves the earlier offset in place.
    const int units = m_units == kUnitsMiles ? kUnitsMiles : 1;
    // OK on the values first shown keeps the stored metres: no drift from rounding.
    if (*typed != m_shownOffset || units != m_shownUnits)
        m_offset = OffsetMetres(*typed, units).value_or(m_offset);
    EndDialog(IDOK);
}
