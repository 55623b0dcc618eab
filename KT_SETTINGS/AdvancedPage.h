#pragma once
// The factory values only the server holds: requests to the device, its
// mode, colours, flags and read-only statistics.

#include "KT_SETTINGS/CQuorlanPage.h"

class CAdvancedPage : public CQuorlanPage {
public:
    CAdvancedPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CAdvancedPage"; }
    void UpdateControls() override { StandardUpdateControls(); }

protected:
    void ExchangeControls(CDataExchange* pDX) override;
};
