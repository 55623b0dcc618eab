#pragma once
// How the unit dials up: the prefix and the international and home
// country dialling codes.

#include "KT_SETTINGS/windows/CQuorlanPage.h"

#include <string>

class CDownloadsPage : public CQuorlanPage {
public:
    CDownloadsPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CDownloadsPage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;

protected:
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnEditChanged(int id) override;

private:
    // A prefix must start with a digit: anything else is refused and the previous prefix shown again.
    void OnPrefixChanged();

    std::string m_strPrefix;
    int m_nUseInternationalDial = 0;
    std::string m_strInternationalDialCode;
    std::string m_strHomeCountryDialCode;
    std::string m_strStatistics; // nothing sets these two
    std::string m_strLastUpdate;
};
