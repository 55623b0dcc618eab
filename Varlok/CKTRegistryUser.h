#pragma once
// Settings below HKEY_CURRENT_USER: the application log file, and the
// user's data folder for the leaf.

#include "Varlok/CKTRegistry.h"

class CKTRegistryUser : public CKTRegistry {
public:
    // Valid only when the user's data folder for the leaf exists or can be made.
    CKTRegistryUser(bool createIfMissing, const char* leaf, int promptWidth, int valueWidth);
    ~CKTRegistryUser() override = default;

    [[nodiscard]] std::string DumpString(const char* indent) const override;
    bool Read() override;
    bool Write() override;

    [[nodiscard]] std::string GetAppLogFile() const { return m_strAppLogFile; }
    void SetAppLogFile(const std::string& path) { m_strAppLogFile = path; }
    [[nodiscard]] std::string GetAppDataFolder() const { return m_strDataFolder; }

protected:
    bool Validate() override;
    bool SetDefaults() override;

private:
    bool MakeDataFolder();

    std::string m_strAppLogFile;
    std::string m_strDataFolder;
};
