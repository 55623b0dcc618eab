#pragma once
// The first page: the unit's serial number, its home and current country and
// its odometer; the top-speed log, default displays and vehicle at the
// database access levels.

#include "KT_SETTINGS/database/SerialNumberLoad.h"
#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "common/ui/CLabelCtrl.h"

#include <optional>
#include <string>

class CGeneralPage : public CQuorlanPage {
public:
    CGeneralPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CGeneralPage"; }
    void UpdateControls() override;
    void LoadFromSettings() override;
    // WM_USER+2: the same unit read again, the page set kept.
    LRESULT OnReload();

protected:
    void SetUpControls() override;
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnSelectionChanged(int id) override;
    void OnEditChanged(int id) override;

private:
    // Database mode: nine characters load the unit they name, any other text unloads.
    void OnSerialNumberChange();
    void TakeLoadedUnit();
    void UnloadUnit(SerialNumberLoad why);
    void UpdateAllControls();
    // The units the values were shown in: a record cleared since then keeps them readable.
    [[nodiscard]] bool ShownInMiles() const { return m_shownInMiles.value_or(InMiles()); }

    int m_nHomeCountry = -1;
    int m_nCurrentCountry = -1;
    int m_nVehicleProfile = -1;
    int m_nOnlineDisplay = -1;
    int m_nOfflineDisplay = -1;
    int m_nTopSpeedLog = 0;
    int m_nSticky = 0;
    float m_fTopSpeed = 0;
    float m_fOdometer = 0;
    float m_fHeight = 0;
    std::string m_strSerialNumber;
    std::string m_strSerialLabel;
    std::string m_strOdometerCaption;
    CLabelCtrl m_serialLabel;
    bool m_bReloading = false;
    std::optional<bool> m_shownInMiles;
};
