#pragma once
// Select serial number (template 143): the device whose journeys are shown,
// from the devices of "Data.mdb". With one device it chooses by itself.

#include "platform/ui/CDialog.h"

#include <string>
#include <vector>

class CTranslationsManager;
class JourneyDatabase;

class CSelectSerialDlg : public CDialog {
public:
    static constexpr UINT IDD = 143;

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
