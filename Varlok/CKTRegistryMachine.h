/*
 * Holds one folder setting in memory: the getter and setter touch only this copy, and exchanging
 * it with the registry is left to the Read and Write overrides that the CKTRegistry base calls
 * for.
 */
#pragma once
// Settings below HKEY_LOCAL_MACHINE: the suite's program files folder.

#include "Varlok/CKTRegistry.h"

class CKTRegistryMachine : public CKTRegistry {
public:
    CKTRegistryMachine(bool createIfMissing, const char* leaf, int promptWidth, int valueWidth);
    ~CKTRegistryMachine() override = default;

    [[nodiscard]] std::string DumpString(const char* indent) const override;
    bool Read() override;
    bool Write() override;

    [[nodiscard]] std::string GetKTProgramFiles() const { return m_strKTProgFiles; }
    void SetKTProgramFiles(const std::string& folder) { m_strKTProgFiles = folder; }

protected:
    bool Validate() override;
    bool SetDefaults() override;

private:
    std::string m_strKTProgFiles;
};
