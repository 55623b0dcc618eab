#pragma once
// The device's location database: its date and the date until which it
// stays valid, and the countries and location types the device downloads.
// In database mode at access level 2 the lists' context menus add, remove
// and edit those choices in the server database and in the record at once.

#include "KT_SETTINGS/document/DownloadSelection.h"
#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "platform/odbc/OdbcConnection.h"

#include <QPoint>

#include <optional>
#include <string>

class CDatabasePage : public CQuorlanPage {
public:
    CDatabasePage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CDatabasePage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;
    // A change of units leaves the page as it is: its notice is told once.
    [[nodiscard]] bool HandlesSettingsReload() const override { return false; }

    // Database mode: the program's open connection and its country and
    // location-type lists, which outlive the page.
    void UseServerDatabase(platform::odbc::OdbcConnection& database, const quorlan::CodeNames& countries,
                           const quorlan::CodeNames& locationTypes);

protected:
    void SetUpControls() override;
    // The page shows the record and writes nothing back.
    void ExchangeControls(CDataExchange* pDX) override;
    // The context menus' commands.
    void OnClicked(int id) override;

private:
    struct Row {
        std::string text;
        DWORD data; // the country code or the type slot
    };

    // Empty while the unit has no database.
    [[nodiscard]] std::string FormatDate(std::time_t when) const;
    [[nodiscard]] std::string CountryName(std::size_t code) const;
    [[nodiscard]] std::string LocationTypeName(std::size_t slot) const;
    void ListCountries();
    void ListLocationTypes();
    void OnListRightClick(int listId, QPoint position);
    [[nodiscard]] std::optional<Row> SelectedRow(int listId) const;
    [[nodiscard]] bool ServerEditable() const { return Mode() == 2 && m_pDatabase != nullptr; }

    void AddCountry();
    void EditCountry();
    void DeleteCountry();
    void AddLocationType();
    void EditLocationType();
    void DeleteLocationType();
    // The server's choice and the record's byte of a country or a type.
    void ChooseCountry(LONG code, bool maps, BYTE flags);
    void ChooseLocationType(LONG code, bool warn);
    [[nodiscard]] bool Confirmed(UINT formatId, const std::string& rowText) const;

    std::string m_strDatabaseDate;
    std::string m_strValidUntil;
    std::string m_strNotice;
    platform::odbc::OdbcConnection* m_pDatabase = nullptr;
    const quorlan::CodeNames* m_pCountries = nullptr;
    const quorlan::CodeNames* m_pLocationTypes = nullptr;
};
