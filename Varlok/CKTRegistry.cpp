/*
 * Keeps settings below one registry key, opening the key anew for each value read or written and
 * closing it afterwards. A read probes the path level by level; a key found only in part is
 * created, filled through the virtual SetDefaults and Write, and opened once more. Reads and
 * writes share a single key object, so one must be closed before the other starts, and
 * m_bKTKeyIsOpen keeps track of that. A failed access clears m_bValid, which this class does not
 * set again after construction.
 */
#include "Varlok/CKTRegistry.h"

#include "Varlok/SettingsKeyPath.h"
#include "Varlok/SettingsReport.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

using platform::ERROR_SUCCESS;

namespace {

constexpr const char* kKeyBase = "Software\\Corvantis";

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

} // namespace

// m_strKeyPath is built from m_strLeaf, which works because the header declares the leaf first;
// swapping the two members would read an unconstructed string. A leaf "Abc" gives
// "Software\Corvantis\Abc".
CKTRegistry::CKTRegistry(bool createIfMissing, HKEY root, const char* rootName, const char* leaf,
                         int promptWidth, int valueWidth)
    : m_pKTKey(std::make_unique<CRegKey>()), m_bCreateIfMissing(createIfMissing), m_hRoot(root),
      m_strRootName(rootName ? rootName : ""), m_strLeaf(leaf ? leaf : ""),
      m_strKeyPath(platform::formatString("%s\\%s", kKeyBase, m_strLeaf.c_str())),
      m_iPromptWidth(promptWidth), m_iValueWidth(valueWidth) {
    m_bValid = !m_strLeaf.empty() && m_pKTKey && m_hRoot != nullptr && promptWidth > 0 && valueWidth > 0;
}

// The roots are never closed by the store, so there is nothing to close here.
CKTRegistry::~CKTRegistry() {
    // Does nothing unless a key is still marked open.
    CloseKTKey();
}

// Starts the report afresh on each call, so an override has to call this first and then append its
// own findings.
bool CKTRegistry::Validate() {
    m_strValidationReport =
        platform::formatString("CKTRegistry::Validate: %s", m_bValid ? "OK" : "** FAIL **");
    return m_bValid;
}

// The base has no values and only records that defaults were used. An override must call it, or
// DumpString will say that all values were read from the registry.
bool CKTRegistry::SetDefaults() {
    m_bDefaultsCreated = true;
    return true;
}

bool CKTRegistry::Read() {
    return m_bValid;
}

bool CKTRegistry::Write() {
    return Validate();
}

void CKTRegistry::ComputeLevels() {
    m_iLevels = CountKeyLevels(m_strKeyPath);
}

// Returns -1 when the whole path is open, 0 when the path failed at its start, and otherwise the
// depth down to which it was found. Failures are described in the status.
int CKTRegistry::OpenKey() {
    constexpr const char* kFunction = "CKTRegistry::OpenKey";
    // The count starts at -1 and the path does not change after construction, so the levels are
    // counted just once.
    if (m_iLevels < 0)
        ComputeLevels();
    const KeyPathProbe probe = OpenDeepestKey(*m_pKTKey, m_hRoot, m_strKeyPath, m_iLevels);
    // A positive result counts as open too, since the key object may then hold a parent key; the
    // caller has to close it before going on.
    m_bKTKeyIsOpen = probe.result != 0;
    if (probe.outOfSync)
        platform::appendFormat(m_strStatus, "\n%s : logic error, levels and string out of sync", kFunction);
    if (probe.result == 0)
        m_strStatus +=
            platform::formatString(
                "\n%s : suspect level 1 key path in CKTRegistry subclass - not creating:\n\n\t", kFunction) +
            m_strKeyPath;
    else if (probe.result > 0)
        platform::appendFormat(
            m_strStatus, "\n%s\nRegistry key %s\\%s does not exist\n\nKey path was found down to %s\\%s",
            kFunction, m_strRootName.c_str(), m_strKeyPath.c_str(), m_strRootName.c_str(),
            probe.deepest.c_str());
    return probe.result;
}

bool CKTRegistry::CreateKeyWithDefaults() {
    if (!m_bCreateIfMissing || !CreateNewKey(m_hRoot, m_strKeyPath))
        return false;
    // The result is kept aside so that Write runs even when SetDefaults fails; both must succeed
    // for true.
    const bool defaults = SetDefaults();
    return Write() && defaults;
}

// Returns the open key, which the caller must close with CloseKTKey, or null with the reason
// usually in the status. A missing key costs an extra round: create it, write the defaults, then
// probe again.
CRegKey* CKTRegistry::OpenKTKeyRead() {
    // A second round follows only a key made with its defaults, which then opens whole.
    for (int round = 0; round < 2; ++round) {
        if (!m_pKTKey) {
            platform::appendFormat(m_strStatus, "\n%s : m_pKTKey is NULL", "CKTRegistry::OpenKTKeyRead");
            return nullptr;
        }
        // Opening is not nested: a second open without a close in between is refused.
        if (m_bKTKeyIsOpen) {
            platform::appendFormat(m_strStatus, "\n%s : KTKey already open", "CKTRegistry::OpenKTKeyRead");
            return nullptr;
        }
        const int result = OpenKey();
        if (result == -1)
            return m_pKTKey.get();
        if (result == 0)
            return nullptr;
        // A partly found path must be shorter than the full one. With m_iLevels at 3, results 1
        // and 2 lead on to creating the key, while 3 contradicts itself and is only reported.
        if (result >= m_iLevels) {
            platform::appendFormat(m_strStatus,
                                   "\n%s\nLogic error; OpenKey returned %d and m_bKTKeyIsOpen is %s",
                                   "CKTRegistry::OpenKTKeyRead", result, trueFalse(m_bKTKeyIsOpen));
            return nullptr;
        }
        // Releases the parent key first, because the Write inside CreateKeyWithDefaults opens the
        // same key object again.
        CloseKTKey();
        if (!CreateKeyWithDefaults())
            return nullptr;
    }
    return nullptr;
}

CRegKey* CKTRegistry::OpenKTKeyWrite() {
    if (!m_pKTKey)
        return nullptr;
    // Opens the full path directly and creates nothing. The flag is overwritten with the outcome,
    // so a key opened for reading must be closed before this call.
    m_bKTKeyIsOpen = m_pKTKey->Open(m_hRoot, m_strKeyPath.c_str(), KEY_WRITE) == ERROR_SUCCESS;
    return m_pKTKey.get();
}

bool CKTRegistry::CloseKTKey() {
    // False when nothing was open, which WriteValue relies on to notice a failed open.
    if (!m_bKTKeyIsOpen)
        return false;
    // Cleared before closing, so a failed close is not tried again.
    m_bKTKeyIsOpen = false;
    return m_pKTKey->Close() == ERROR_SUCCESS;
}

// True means that the value was read, or that the defaults were set and written back in its place.
// In the second case value holds the default only if it refers to a member that SetDefaults fills.
template <typename Value> bool CKTRegistry::ReadValue(Value& value, const char* name) {
    CRegKey* key = OpenKTKeyRead();
    if (key == nullptr) {
        m_bValid = false;
        return false;
    }
    if (key->QueryValue(value, name) == ERROR_SUCCESS) {
        const bool closed = CloseKTKey();
        m_bValid = m_bValid && closed;
        return closed;
    }
    // The members hold every value, so all of them go back to their defaults.
    const bool defaults = SetDefaults();
    // The read key has to be closed before Write, which reopens the same object for writing. Each
    // step runs whatever the one before returned, and the results are judged together.
    const bool closed = CloseKTKey();
    const bool written = Write();
    if (defaults && closed && written)
        return true;
    m_bValid = false;
    return false;
}

template <typename Value> bool CKTRegistry::WriteValue(const Value& value, const char* name) {
    CRegKey* key = OpenKTKeyWrite();
    const bool written = key != nullptr && key->SetValue(value, name) == ERROR_SUCCESS;
    // Closes even after a failed write, so the next access does not find the key still open.
    const bool closed = CloseKTKey();
    if (written && closed)
        return true;
    m_bValid = false;
    return false;
}

// The private templates are used only by these four overloads, which is why their definitions can
// stay out of the header.
bool CKTRegistry::ReadKey(std::string& value, const char* name) {
    return ReadValue(value, name);
}

bool CKTRegistry::ReadKey(DWORD& value, const char* name) {
    return ReadValue(value, name);
}

bool CKTRegistry::WriteKey(const std::string& value, const char* name) {
    return WriteValue(value, name);
}

bool CKTRegistry::WriteKey(DWORD value, const char* name) {
    return WriteValue(value, name);
}

std::string CKTRegistry::DumpString(const char* indent) const {
    std::string text = ReportRule(indent);
    platform::appendFormat(text, "%sRegistry values on local machine - %s\n%sstatus: <%s>\n", indent,
                           m_bValid ? "valid" : "not valid", indent,
                           m_strStatus.empty() ? "none" : m_strStatus.c_str());
    platform::appendFormat(text, "%s%s\n", indent,
                           m_bDefaultsCreated ? "Defaults were created in registry"
                                              : "All values read from registry (defaults not created)");
    platform::appendFormat(text, "%sSettings for %s\n", indent, m_strRootName.c_str());
    text += ReportRule(indent);
    platform::appendFormat(text, "\n%sCKTRegistry:\n\n", indent);
    return text + ReportRule(indent);
}

std::string CKTRegistry::DumpStringBegin(const char* indent, const char* section) const {
    return ReportRule(indent) + platform::formatString("\n%s%s:\n\n", indent, section);
}

std::string CKTRegistry::DumpStringAppend(const char* indent, const char* prompt, const char* value,
                                          bool password) const {
    // A password is replaced by the fixed mask, so the report shows neither its text nor its
    // length.
    return ReportLine(indent, m_iPromptWidth, prompt, m_iValueWidth, password ? kPasswordMask : value);
}

std::string CKTRegistry::DumpStringAppend(const char* indent, const char* prompt, DWORD value) const {
    return ReportLine(indent, m_iPromptWidth, prompt, m_iValueWidth, static_cast<long>(value));
}

std::string CKTRegistry::DumpStringEnd(const char* indent) const {
    return ReportRule(indent);
}

const char* CKTRegistry::GetObscurePasswordString() {
    return kPasswordMask;
}

void CKTRegistry::AppendStatus(const std::string& text) {
    m_strStatus += "\n" + text;
}

void CKTRegistry::ClearStatus(const char* caller) {
    // Leaves a note rather than an empty string, so DumpString prints that note instead of "none".
    m_strStatus = platform::formatString("Cleared: <%s>\n", caller ? caller : "");
}
