#pragma once
// The registration wizard's owner details page: title, name, address,
// telephone numbers and e-mail address, checked in a fixed order when the
// owner presses Next.

#include "Zorelo/registration/OwnerEntries.h"
#include "platform/ui/CPropertyPage.h"
#include "resource_ids/RegistrationIds.h"

class CWizPersonal : public CPropertyPage {
public:
    static constexpr UINT IDD = saplow::ids::IDD_REG_PERSONAL;

    CWizPersonal();
    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CWizPersonal"; }

    // TRUE when every entry passed and went into the record; otherwise the
    // first failure was shown.
    BOOL ValidateAndStore();

    BYTE m_goingBack = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

private:
    void FillLists();
    void OnSelchangeTitle();
    [[nodiscard]] OwnerEntries ReadEntries() const;
    void ShowEntries(const OwnerEntries& entries);
};
