#pragma once
// The device's location database: its date and the date until which it
// stays valid, and the countries and location types the device downloads.

#include "KT_SETTINGS/CQuorlanPage.h"

#include <string>

class CDatabasePage : public CQuorlanPage {
public:
    CDatabasePage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CDatabasePage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;

protected:
    void SetUpControls() override;
    // The page shows the record and writes nothing back.
    void ExchangeControls(CDataExchange* pDX) override;

private:
    // Empty while the unit has no database.
    [[nodiscard]] std::string FormatDate(std::time_t when) const;

    std::string m_strDatabaseDate;
    std::string m_strValidUntil;
    std::string m_strNotice;
};
