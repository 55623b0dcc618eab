#pragma once
// The travel manager's logging and its three mileage totals.

#include "KT_SETTINGS/windows/CQuorlanPage.h"

#include <array>

class CMileagePage : public CQuorlanPage {
public:
    CMileagePage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CMileagePage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;

protected:
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnEditChanged(int id) override;

private:
    void EnableTotals();

    int m_nLogging = 0;
    // Business, commute, private, in the shown units.
    std::array<float, 3> m_totals{};
};
