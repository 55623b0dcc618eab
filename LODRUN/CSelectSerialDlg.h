#pragma once
// Select serial number: the device whose journeys are shown, from the devices
// of "Data.mdb". With one device it chooses by itself.

#include "Saplow/JourneyIds.h"
#include "platform/ui/CDialog.h"

#include <string>
#include <vector>

class CTranslationsManager;
class JourneyDatabase;

class CSelectSerialDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_SELECT_SERIAL;

    CSelectSerialDlg(JourneyDatabase& database, CTranslationsManager* translations,
                     QWidget* parent = nullptr);

    // IDOK at once, without showing, when the database knows one device.
    INT_PTR DoModal() override;

    std::string m_strSerial;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    JourneyDatabase& m_database;
    CTranslationsManager* m_pTranslations;
    std::vector<std::string> m_serials;
};
