#pragma once
// The factory values only the server holds: requests to the device, its
// mode, colours, flags and read-only statistics.

#include "KT_SETTINGS/windows/CQuorlanPage.h"

#include <array>
#include <string>

class CAdvancedPage : public CQuorlanPage {
public:
    CAdvancedPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CAdvancedPage"; }
    void UpdateControls() override;
    void LoadFromSettings() override;
    // The page shows the record afresh each time it becomes active.
    BOOL OnSetActive() override;
    // It reloads on becoming active, not on a change of units.
    [[nodiscard]] bool HandlesSettingsReload() const override { return false; }

protected:
    void SetUpControls() override;
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnSelectionChanged(int id) override;
    void OnEditChanged(int id) override;

private:
    // Marks the page changed and, unless the change is that box's own,
    // checks "Ignore device settings" so that the server's values win.
    void OnAdvancedSettingChanged(bool isIgnoreBox);
    void ShowStatistics();

    int m_nInitialized = 0;
    int m_nRewriteDatabase = 0;
    int m_nIgnoreDeviceSettings = 0;
    UINT m_nValidDays = 0;
    float m_fPreferredFirmware = 0;
    UINT m_nProtocolTimeout = 0;
    int m_nMode = -1;
    UINT m_nBacklightColour = 0;
    UINT m_nAlarmBacklightColour = 0;
    UINT m_nFreeBytes = 0;
    int m_nWarningSpeed = 0; // bound to no record field
    int m_nReserialize = 0;
    int m_nResetAverageSpeed = 0;
    std::array<int, 8> m_flags{};
    std::array<int, 8> m_debugFlags{};
    std::string m_strLocations;
    std::string m_strAverageSpeed;
    std::string m_strChip;
};
