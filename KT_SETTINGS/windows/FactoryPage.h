#pragma once
// A unit's service data: stolen flag, odometer reset, reset to defaults,
// dial-up number, notes, firmware and fix-time statistics. The reset to
// defaults and the notes are requests that OK carries out on the server.

#include "KT_SETTINGS/windows/CQuorlanPage.h"

#include <string>

class CFactoryPage : public CQuorlanPage {
public:
    CFactoryPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CFactoryPage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;

protected:
    void SetUpControls() override;
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnEditChanged(int id) override;

private:
    int m_nStolen = 0;
    int m_nResetOdometer = 0;
    int m_nResetToDefaults = 0;
    int m_nResetTtff = 0;
    std::string m_strDialupNumber;
    std::string m_strNotes;
    // The unit's note as the last load read it.
    std::string m_strLoadedNotes;
    std::string m_strFirmware;
    std::string m_strLastUpdate;
    std::string m_strTtff;
};
