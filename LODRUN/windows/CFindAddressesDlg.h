#pragma once
// Find addresses: both ends of every journey of the device that lacks an
// address are looked up and stored. Without an address probe the Start button
// stays disabled.

#include "platform/ui/CDialog.h"
#include "resource_ids/JourneyIds.h"

#include <string>

class AddressProbe;
class CTranslationsManager;
class JourneyDatabase;
namespace platform::localdb {
struct DbStatus;
}

class CFindAddressesDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_FIND_ADDRESSES;

    CFindAddressesDlg(JourneyDatabase& database, std::string serial, AddressProbe* probe,
                      CTranslationsManager* translations, QWidget* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;

private:
    void OnStart();
    // Loads, looks up, then stores; the first failure ends the run.
    [[nodiscard]] platform::localdb::DbStatus Run();
    void ShowProgress(int percent);
    void EnableButtons(bool enabled);
    [[nodiscard]] std::string Translation(DWORD id) const;

    JourneyDatabase& m_database;
    std::string m_serial;
    AddressProbe* m_probe;
    CTranslationsManager* m_pTranslations;
};
