#pragma once
// The settings of the library's alert mail and logging, kept in one registry
// key: the program files folder, the mail account, the main log, the alert
// recipients, the production server and a listen port. A subclass gives the
// root and path and decides whether a missing key may be made with defaults.

#include "Varlok/CRegKey.h"

#include <memory>
#include <string>

class CUtilities;

class CUtilsRegistry {
public:
    CUtilsRegistry(HKEY root, const char* rootName, const char* keyPath, const char* leaf, int promptWidth,
                   int valueWidth);
    virtual ~CUtilsRegistry();
    CUtilsRegistry(const CUtilsRegistry&) = delete;
    CUtilsRegistry& operator=(const CUtilsRegistry&) = delete;

    virtual bool Read();
    virtual bool Read_diag(CUtilities* log);
    // Reads every value from the open key and validates them; log may be null.
    virtual bool ReadWithLog(CUtilities* log);
    // Writes every value; when no key is open, the key is opened for the write.
    virtual bool Write(bool skipValidation);
    // Whether the missing key may be made with the built-in defaults.
    virtual bool ConfirmCreateKey(const char* warning) = 0;
    [[nodiscard]] virtual bool IsValid() const { return m_bValid; }
    // The password always shows as the mask.
    [[nodiscard]] virtual std::string DumpString(const char* indent) const;

    bool WriteHelper();

    [[nodiscard]] std::string GetStatus() const { return m_strStatus; }
    void ClearStatus(const char* caller);
    [[nodiscard]] DWORD GetListenSocketPort() const { return m_dwListenSocketPort; }
    [[nodiscard]] bool KeyExists() const { return m_bKeyExists; }

    [[nodiscard]] const std::string& GetKTProgramFiles() const { return m_strProgramFiles; }
    [[nodiscard]] const std::string& GetSMTPPassword() const { return m_strSMTPPassword; }
    [[nodiscard]] const std::string& GetSMTPServer() const { return m_strSMTPServer; }
    [[nodiscard]] const std::string& GetSMTPUser() const { return m_strSMTPUser; }
    [[nodiscard]] const std::string& GetSMTPSender() const { return m_strSMTPSender; }
    [[nodiscard]] const std::string& GetMainLog() const { return m_strMainLog; }
    [[nodiscard]] const std::string& GetAlertEmailsList() const { return m_strAlertEmailsList; }
    [[nodiscard]] const std::string& GetProductionServer() const { return m_strProductionServer; }
    [[nodiscard]] const std::string& GetProductionServerEmail() const { return m_strProductionServerEmail; }
    [[nodiscard]] bool IsProductionServerHost() const { return m_bIsProductionServer; }

protected:
    virtual bool Validate(CUtilities* log);
    virtual bool SetDefaults();

    CRegKey* OpenKTKeyRead();
    CRegKey* OpenKTKeyWrite();
    bool CloseKTKey();
    void AppendStatus(const std::string& text) { m_strStatus += text; }
    [[nodiscard]] const std::string& GetSubKey() const { return m_strKeyPath; }
    [[nodiscard]] int GetPromptWidth() const { return m_iPromptWidth; }
    [[nodiscard]] int GetValueWidth() const { return m_iValueWidth; }
    void SetMainLogDefault(const std::string& path) { m_strMainLogDefault = path; }
    void SetDefaultsCreated(bool created) { m_bDefaultsCreated = created; }

private:
    struct TextValue {
        const char* name;
        std::string CUtilsRegistry::*member;
        const char* emptyMessage; // null: not checked for emptiness here
        bool isPassword;
        bool isOptional = false; // a missing value keeps its default and fails nothing
    };
    static constexpr int kTextValueCount = 9;
    static const TextValue kTextValues[kTextValueCount];

    int OpenKey();
    void ComputeLevels();
    bool CreateKeyWithDefaults();
    [[nodiscard]] bool IsProductionServer() const;
    bool ReadTextValues();
    bool ReadTextValue(const TextValue& value);
    void StorePasswordProtected();
    void Note(CUtilities* log, const std::string& text);

    std::unique_ptr<CRegKey> m_pKTKey;
    std::string m_strProgramFiles;
    std::string m_strSMTPPassword;
    std::string m_strSMTPServer;
    std::string m_strSMTPUser;
    std::string m_strSMTPSender;
    std::string m_strMainLog;
    std::string m_strAlertEmailsList;
    std::string m_strProductionServer;
    std::string m_strProductionServerEmail;
    bool m_bIsProductionServer = false;
    std::string m_strMainLogDefault;
    std::string m_strStatus;
    HKEY m_hRoot = nullptr;
    std::string m_strRootName;
    std::string m_strKeyPath;
    int m_iLevels = -1;
    bool m_bKTKeyIsOpen = false;
    int m_iPromptWidth = 0;
    int m_iValueWidth = 0;
    DWORD m_dwListenSocketPort = 0;
    bool m_bKeyExists = false;
    bool m_bValid = false;
    bool m_bDefaultsCreated = false;
};
