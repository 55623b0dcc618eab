/*
 * Stands in for the server database in the device tests. A test sets the answer members before the
 * call; the overrides hand them back and add their arguments to lists the test reads afterwards.
 * Two flags make the storing calls fail, one by a false result and one by an exception. Lookups by
 * message or country go through one shared map search, while the other lookups ignore their
 * arguments and give the same answer for any unit or board.
 */
#pragma once
// A server database that answers from members the test fills, and remembers
// what it was asked to store.

#include "records/ServerDatabaseAccess.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace device_testing {

class DatabaseDouble : public ServerDatabaseAccess {
public:
    std::optional<LONG> CountryIdOfCode(DWORD) override { return std::nullopt; }

    // Keeps a copy, since the span does not own its bytes. The answer is listed even when the
    // result is false, so a test can see rejected updates too. True needs a second byte of 1 or 2,
    // and an answer of one byte or none is false.
    bool StoreUserUpdate(std::span<const BYTE> answer) override {
        storedUpdates.emplace_back(answer.begin(), answer.end());
        return answer.size() > 1 && (answer[1] == 1 || answer[1] == 2);
    }
    std::optional<std::vector<BYTE>> StoredMessage(DWORD messageId) override {
        askedMessages.push_back(messageId);
        return found(storedMessages, messageId);
    }
    std::optional<std::vector<BYTE>> DeviceMessage(DWORD) override { return deviceMessage; }
    std::optional<std::vector<BYTE>> CountryMessage(DWORD code) override {
        return found(countryMessages, code);
    }
    // The unit is noted before the failure flag is looked at, so failed attempts appear in the
    // list as well.
    bool SetForceToDeleteDatabase(DWORD unit) override {
        forcedDeletions.push_back(unit);
        return !failForceToDelete;
    }
    std::optional<LONG> CountryOfPcb(DWORD) override { return country; }
    std::optional<float> PreferredFirmwareOfPcb(DWORD) override { return preferredFirmware; }
    std::optional<float> FirmwareVersion(DWORD, LONG) override { return newestFirmware; }
    // Returns the same rows whatever is asked; a test that cares about the selection has to check
    // firmwareAsked.
    std::vector<FirmwareRow> FirmwareRows(float version, DWORD deviceType, LONG countryId) override {
        firmwareAsked.push_back({version, deviceType, countryId});
        return firmware;
    }
    // Throws before it records anything, so recordedFirmware holds successful calls alone.
    // UpdatePCBSerialNumber keeps the same order.
    std::string UpdateFirmwareInTorvaIISettings(DWORD unit, float version) override {
        if (failProcedures)
            throw std::runtime_error("procedure failed");
        recordedFirmware.push_back({unit, version});
        return "firmware recorded";
    }
    std::optional<DWORD> PcbSerialOfUnit(DWORD) override { return pcbOfUnit; }
    std::optional<DWORD> UnitSerialOfPcb(DWORD) override { return unitOfPcb; }
    void UpdatePCBSerialNumber(DWORD unit, DWORD pcb) override {
        if (failProcedures)
            throw std::runtime_error("procedure failed");
        storedPcbSerials.push_back({unit, pcb});
    }

    struct FirmwareQuestion {
        float version;
        DWORD deviceType;
        LONG countryId;
    };

    std::map<DWORD, std::vector<BYTE>> storedMessages;
    std::map<DWORD, std::vector<BYTE>> countryMessages;
    std::optional<std::vector<BYTE>> deviceMessage;
    std::optional<LONG> country;
    std::optional<float> preferredFirmware;
    std::optional<float> newestFirmware;
    std::vector<FirmwareRow> firmware;
    std::optional<DWORD> pcbOfUnit;
    std::optional<DWORD> unitOfPcb;
    bool failForceToDelete = false;
    bool failProcedures = false;

    std::vector<std::vector<BYTE>> storedUpdates;
    std::vector<DWORD> askedMessages;
    std::vector<DWORD> forcedDeletions;
    std::vector<FirmwareQuestion> firmwareAsked;
    std::vector<std::pair<DWORD, float>> recordedFirmware;
    std::vector<std::pair<DWORD, DWORD>> storedPcbSerials;

private:
    // An unknown key gives an empty optional, which differs from a stored message of no bytes.
    static std::optional<std::vector<BYTE>> found(const std::map<DWORD, std::vector<BYTE>>& table,
                                                  DWORD key) {
        const auto it = table.find(key);
        return it == table.end() ? std::nullopt : std::optional(it->second);
    }
};

} // namespace device_testing
