#pragma once
// A unit's service data: stolen flag, odometer reset, reset to defaults,
// dial-up number, notes, firmware and fix-time statistics.

#include "KT_SETTINGS/CQuorlanPage.h"

class CFactoryPage : public CQuorlanPage {
public:
    CFactoryPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CFactoryPage"; }
    void UpdateControls() override { StandardUpdateControls(); }

protected:
    void ExchangeControls(CDataExchange* pDX) override;
};
