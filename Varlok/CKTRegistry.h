#pragma once
// Base of a program's settings kept in one registry key,
// "Software\Corvantis\<leaf>" below a root: opens the key (making it with
// default values when it is missing and that is allowed), reads and writes
// single values, validates them and reports them as aligned text.

#include "Varlok/CRegKey.h"

#include <memory>
#include <string>

class CKTRegistry {
public:
    // Valid when the leaf is not empty, the root is given and both widths are above 0.
    CKTRegistry(bool createIfMissing, HKEY root, const char* rootName, const char* leaf, int promptWidth,
                int valueWidth);
    virtual ~CKTRegistry();
    CKTRegistry(const CKTRegistry&) = delete;
    CKTRegistry& operator=(const CKTRegistry&) = delete;

    // The head of the report.
    [[nodiscard]] virtual std::string DumpString(const char* indent) const;

    // A value that cannot be read resets every value to its default and
    // writes them all back.
    bool ReadKey(std::string& value, const char* name);
    bool ReadKey(DWORD& value, const char* name);
    bool WriteKey(const std::string& value, const char* name);
    bool WriteKey(DWORD value, const char* name);

    [[nodiscard]] std::string DumpStringBegin(const char* indent, const char* section) const;
    [[nodiscard]] std::string DumpStringAppend(const char* indent, const char* prompt, const char* value,
                                               bool password) const;
    [[nodiscard]] std::string DumpStringAppend(const char* indent, const char* prompt, DWORD value) const;
    [[nodiscard]] std::string DumpStringEnd(const char* indent) const;
    [[nodiscard]] static const char* GetObscurePasswordString();

    void AppendStatus(const std::string& text);
    void ClearStatus(const char* caller);
    [[nodiscard]] std::string GetStatus() const { return m_strStatus; }
    [[nodiscard]] std::string GetValidationReport() const { return m_strValidationReport; }
    [[nodiscard]] bool IsValid() const { return m_bValid; }
    [[nodiscard]] bool DefaultsWereCreated() const { return m_bDefaultsCreated; }
    [[nodiscard]] int GetPromptWidth() const { return m_iPromptWidth; }
    [[nodiscard]] int GetValueWidth() const { return m_iValueWidth; }

protected:
    virtual bool Validate();
    virtual bool SetDefaults();
    virtual bool Read();
    virtual bool Write();

    // The key object with the key open for reading, or null.
    CRegKey* OpenKTKeyRead();
    // The key object; when the open failed it holds no key and the write that follows fails.
    CRegKey* OpenKTKeyWrite();
    bool CloseKTKey();
    [[nodiscard]] const std::string& getLeafKey() const { return m_strLeaf; }

    bool m_bValid = false;
    std::string m_strValidationReport;

private:
    int OpenKey();
    void ComputeLevels();
    bool CreateKeyWithDefaults();
    template <typename Value> bool ReadValue(Value& value, const char* name);
    template <typename Value> bool WriteValue(const Value& value, const char* name);

    std::string m_strStatus;
    std::unique_ptr<CRegKey> m_pKTKey;
    bool m_bCreateIfMissing = false;
    bool m_bDefaultsCreated = false;
    HKEY m_hRoot = nullptr;
    std::string m_strRootName;
    std::string m_strLeaf;
    std::string m_strKeyPath;
    int m_iLevels = -1;
    bool m_bKTKeyIsOpen = false;
    int m_iPromptWidth = 0;
    int m_iValueWidth = 0;
};
