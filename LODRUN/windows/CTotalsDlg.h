#pragma once
// Totals: mileage, average speed and driving time of the journeys the
// document holds, by type and in total. Shows only.

#include "platform/ui/CDialog.h"
#include "resource_ids/JourneyIds.h"

class CLodrunDoc;
class CTranslationsManager;
class JourneySettings;

class CTotalsDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_TOTALS;

    CTotalsDlg(const JourneySettings& settings, CTranslationsManager* translations,
               QWidget* parent = nullptr);

    const CLodrunDoc* m_pDocument = nullptr;

protected:
    BOOL OnInitDialog() override;

private:
    [[nodiscard]] std::string Translation(DWORD id) const;

    const JourneySettings& m_settings;
    CTranslationsManager* m_pTranslations;
};
