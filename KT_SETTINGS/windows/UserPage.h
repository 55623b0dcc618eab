/*
 * A settings page that keeps one text per owner field between the controls and the device
 * settings.
 */
#pragma once
// The owner's name, address, telephone numbers and e-mail address.

#include "KT_SETTINGS/windows/CQuorlanPage.h"

#include <array>
#include <string>

class CUserPage : public CQuorlanPage {
public:
    CUserPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CUserPage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;

protected:
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnEditChanged(int id) override;

private:
    // Indexed like kOwnerFields in UserPage.cpp; the two sizes must stay equal.
    std::array<std::string, 8> m_texts;
};
