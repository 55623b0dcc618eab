#pragma once
// Options: the odometer offset of the device shown, in whole kilometres or
// miles, and the units. The caller gives and takes the offset in whole
// metres.

#include "platform/ui/CDialog.h"
#include "resource_ids/JourneyIds.h"

#include <string>

class CTranslationsManager;

class COptionsDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_OPTIONS;

    explicit COptionsDlg(CTranslationsManager* translations, QWidget* parent = nullptr);

    int m_units = -1;   // 0 miles, 1 kilometres
    DWORD m_offset = 0; // whole metres
    std::string m_unitLabel;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnUnitsChosen(int units);
    [[nodiscard]] std::string UnitName(int units) const;
    void ShowValues();
    // The number typed, or nothing after telling the user why it is refused.
    [[nodiscard]] std::optional<DWORD> TypedOffset();

    CTranslationsManager* m_pTranslations;
    int m_shownUnits = -1;
    DWORD m_shownOffset = 0; // the number as first shown
};
