// The utilities settings key: opening it (made with defaults when the
// subclass agrees), reading and writing its values.

#include "Varlok/CUtilsRegistry.h"

#include "Varlok/CUtilities.h"
#include "Varlok/ProtectedPassword.h"
#include "Varlok/SettingsKeyPath.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

using platform::ERROR_ACCESS_DENIED;
using platform::ERROR_SUCCESS;

namespace {

constexpr const char* kListenPortValue = "ListenSocketPort";
// The first number past the valid ports: 65535 is kept, 65536 is not.
constexpr DWORD kPortLimit = 65536;

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

} // namespace

// Joins path and leaf with one backslash, so "A\B" and "C" give "A\B\C". No key is opened here;
// the level count stays at -1 until OpenKey needs it.
CUtilsRegistry::CUtilsRegistry(HKEY root, const char* rootName, const char* keyPath, const char* leaf,
                               int promptWidth, int valueWidth)
    : m_pKTKey(std::make_unique<CRegKey>()), m_hRoot(root), m_strRootName(rootName ? rootName : ""),
      m_strKeyPath(platform::formatString("%s\\%s", keyPath ? keyPath : "", leaf ? leaf : "")),
      m_iPromptWidth(promptWidth), m_iValueWidth(valueWidth) {}

// The roots are never closed by the store, so there is nothing to close here.
CUtilsRegistry::~CUtilsRegistry() {
    CloseKTKey();
}

// The status is not left empty: it restarts with a line naming the caller, and later messages are
// appended to that.
void CUtilsRegistry::ClearStatus(const char* caller) {
    m_strStatus =
        platform::formatString("CUtilsRegistry::ClearStatus: status cleared by <%s>\n", caller ? caller : "");
}

void CUtilsRegistry::Note(CUtilities* log, const std::string& text) {
    if (log != nullptr)
        log->WriteToLog(text, true);
}

bool CUtilsRegistry::Read() {
    return ReadWithLog(nullptr);
}

bool CUtilsRegistry::Read_diag(CUtilities* log) {
    return ReadWithLog(log);
}

// Works on a key that is already open and does not open one itself. With no key open nothing is
// read, and the object is marked invalid. Progress goes to the status text as well as to the log,
// so a caller without a log can still follow it.
bool CUtilsRegistry::ReadWithLog(CUtilities* log) {
    constexpr const char* kFunction = "CUtilsRegistry::ReadWithLog";
    const std::string begin = platform::formatString("%s - begin { \n", kFunction);
    Note(log, begin);
    m_strStatus += begin;

    bool result = false;
    if (m_bKTKeyIsOpen) {
        Note(log, platform::formatString("%s - key is open", kFunction));
        platform::appendFormat(m_strStatus, "key <%s> open, reading values...\n", m_strKeyPath.c_str());
        const bool allRead = ReadTextValues();
        // Reset first, so that a missing or out-of-range port does not leave the value of an
        // earlier read: 70000 in the registry gives 0 here.
        m_dwListenSocketPort = 0;
        DWORD port = 0;
        const bool portRead = m_pKTKey->QueryValue(port, kListenPortValue) == ERROR_SUCCESS;
        if (portRead && port < kPortLimit)
            m_dwListenSocketPort = port;
        Note(log, platform::formatString("%s - about to validate", kFunction));
        // Without a readable port, validation is skipped and the read fails, even when the text
        // values were all read.
        if (portRead) {
            const bool valid = Validate(log);
            result = allRead && valid;
        }
        m_strStatus += m_pKTKey->GetTraceText();
    }

    m_bValid = result;
    const std::string end = platform::formatString("%s - end: %s }\n", kFunction, result ? "OK" : "FAILED");
    Note(log, end);
    m_strStatus += end;
    return result;
}

// The call stands before allRead in the condition, so one failed value does not keep the later
// rows from being read.
bool CUtilsRegistry::ReadTextValues() {
    bool allRead = true;
    for (const TextValue& value : kTextValues)
        allRead = ReadTextValue(value) && allRead;
    return allRead;
}

bool CUtilsRegistry::ReadTextValue(const TextValue& value) {
    // A value that cannot be read leaves its member as it was.
    std::string text;
    bool wasPlainText = false;
    const LONG rc = value.isPassword ? ReadProtectedPassword(*m_pKTKey, value.name, text, wasPlainText)
                                     : m_pKTKey->QueryValue(text, value.name);
    if (rc != ERROR_SUCCESS) {
        // The exception to the rule above: an optional value that does not exist empties its
        // member and counts as read. With another error code an optional value fails like the
        // rest.
        if (value.isOptional && rc == platform::ERROR_FILE_NOT_FOUND) {
            (this->*value.member).clear();
            return true;
        }
        if (value.isPassword)
            platform::appendFormat(m_strStatus, "%s could not be read, error %ld\n", value.name,
                                   static_cast<long>(rc));
        return false;
    }
    // The member must be set before StorePasswordProtected runs, because that method writes the
    // password from the member and is not given the text.
    this->*value.member = std::move(text);
    if (wasPlainText)
        StorePasswordProtected();
    return true;
}

// A password found in the clear is read this once and then kept sealed.
void CUtilsRegistry::StorePasswordProtected() {
    // The search result is used without a test for the end of the table. That holds because the
    // call comes only after a password row was read, so such a row exists.
    const TextValue& password = *std::find_if(std::begin(kTextValues), std::end(kTextValues),
                                              [](const TextValue& value) { return value.isPassword; });
    // A separate handle is opened for writing, so the one in use for the read stays open and
    // unchanged. A failure here goes into the status only; the password has been read and the read
    // still succeeds.
    CRegKey writer;
    LONG rc = writer.Open(m_hRoot, m_strKeyPath.c_str(), KEY_WRITE);
    if (rc == ERROR_SUCCESS)
        rc = WriteProtectedPassword(writer, password.name, this->*password.member);
    if (rc == ERROR_SUCCESS)
        platform::appendFormat(m_strStatus, "%s was stored in plain text; it is stored protected now\n",
                               password.name);
    else
        platform::appendFormat(m_strStatus,
                               "%s is stored in plain text and could not be protected, error %ld\n",
                               password.name, static_cast<long>(rc));
}

// Validation does not hold back the write: invalid values are still written, and the result is
// then false. With skipValidation the result depends on the write alone.
bool CUtilsRegistry::Write(bool skipValidation) {
    const bool valid = skipValidation || Validate(nullptr);
    // Remembers whether this call opened the key, so that a key the caller had open stays open
    // afterwards. If opening fails, WriteHelper finds no open key and returns false.
    const bool openedHere = !m_bKTKeyIsOpen && OpenKTKeyWrite() != nullptr;
    const bool written = WriteHelper();
    if (openedHere)
        CloseKTKey();
    return valid && written;
}

bool CUtilsRegistry::WriteHelper() {
    if (!m_bKTKeyIsOpen)
        return false;
    bool written = true;
    for (const TextValue& value : kTextValues) {
        const std::string& member = this->*value.member;
        const LONG rc = value.isPassword ? WriteProtectedPassword(*m_pKTKey, value.name, member)
                                         : m_pKTKey->SetValue(member, value.name);
        written = rc == ERROR_SUCCESS && written;
    }
    // The port is written even when a text value failed, as SetValue is evaluated before written.
    return m_pKTKey->SetValue(m_dwListenSocketPort, kListenPortValue) == ERROR_SUCCESS && written;
}

void CUtilsRegistry::ComputeLevels() {
    m_iLevels = CountKeyLevels(m_strKeyPath);
}

// Returns -1 when the whole path was opened, 0 when the path is suspect and nothing is open, and
// otherwise a positive level down to which the path was found.
int CUtilsRegistry::OpenKey() {
    constexpr const char* kFunction = "CUtilsRegistry::OpenKey";
    if (m_iLevels < 0)
        ComputeLevels();
    const KeyPathProbe probe = OpenDeepestKey(*m_pKTKey, m_hRoot, m_strKeyPath, m_iLevels);
    // A partly found path also counts as open, with the handle on an ancestor of the wanted key.
    // Such a handle must be closed before values are written.
    m_bKTKeyIsOpen = probe.result != 0;
    if (probe.outOfSync)
        platform::appendFormat(m_strStatus, "\n%s: logic error, levels and string out of sync", kFunction);
    if (probe.result == 0)
        m_strStatus += platform::formatString(
                           "\n%s: suspect level 1 key path in CUtilsRegistry subclass - not creating:\n\n\t",
                           kFunction) +
                       m_strKeyPath;
    else if (probe.result > 0)
        platform::appendFormat(
            m_strStatus, "\nRegistry key %s\\%s does not exist\n\nKey path was found down to %s\\%s",
            m_strRootName.c_str(), m_strKeyPath.c_str(), m_strRootName.c_str(), probe.deepest.c_str());
    return probe.result;
}

// Returns the key, still owned by this object, or null with the cause added to the status in most
// cases. The caller closes it with CloseKTKey; a key that is already open is refused.
CRegKey* CUtilsRegistry::OpenKTKeyRead() {
    // A second round follows only a key made with its defaults, which then opens whole.
    for (int round = 0; round < 2; ++round) {
        if (!m_pKTKey) {
            m_strStatus += "\nCUtilsRegistry::OpenKTKeyRead : m_pKTKey is NULL";
            return nullptr;
        }
        if (m_bKTKeyIsOpen) {
            m_strStatus += "\nCUtilsRegistry::OpenKTKeyRead : KTKey already open";
            return nullptr;
        }
        const int result = OpenKey();
        if (result == -1) {
            m_bKeyExists = true;
            return m_pKTKey.get();
        }
        if (result == 0)
            return nullptr;
        // A partial find must stop short of the full depth: with four levels, 2 leads on to
        // creating the key, while 4 is a contradiction.
        if (result >= m_iLevels) {
            platform::appendFormat(m_strStatus, "\nLogic error; OpenKey returned %d and m_bKTKeyIsOpen is %s",
                                   result, trueFalse(m_bKTKeyIsOpen));
            return nullptr;
        }
        // The ancestor has to be closed first. Otherwise Write would take it for the settings key
        // and put the defaults there.
        if (!CloseKTKey() || !CreateKeyWithDefaults())
            return nullptr;
    }
    return nullptr;
}

bool CUtilsRegistry::CreateKeyWithDefaults() {
    const std::string warning = platform::formatString(
        "Registry key <%s\\%s> not found, confirm OK to create and set defaults\n\nWARNING: defaults were "
        "hard-coded into the software and may no longer be appropriate. Registry values MUST be carefully "
        "checked "
        "before production use.",
        m_strRootName.c_str(), m_strKeyPath.c_str());
    if (!ConfirmCreateKey(warning.c_str())) {
        m_strStatus += "\nCreation of Registry Key with Defaults was disallowed";
        return false;
    }
    const bool created = CreateNewKey(m_hRoot, m_strKeyPath);
    // Set even if the defaults then fail to be written, since the key itself is there by now.
    m_bKeyExists = m_bKeyExists || created;
    // Each step runs only if the one before succeeded. Write opens and closes the key itself,
    // which lets the next round in OpenKTKeyRead start with no key open.
    const bool written = created && SetDefaults() && Write(false);
    m_strStatus += written ? "\nRegistry Key Created with Defaults"
                           : "\n*** Registry Key Creation with Defaults - FAILED ***\n";
    return written;
}

// Opens the full path only; unlike OpenKTKeyRead, it neither looks for ancestors nor creates a
// missing key.
CRegKey* CUtilsRegistry::OpenKTKeyWrite() {
    if (!m_pKTKey)
        return nullptr;
    const LONG rc = m_pKTKey->Open(m_hRoot, m_strKeyPath.c_str(), KEY_WRITE);
    if (rc != ERROR_SUCCESS) {
        m_strStatus += rc == ERROR_ACCESS_DENIED
                           ? "Failed to open registry key for writing, access denied"
                           : "Failed to open registry key for writing, reason unexpected";
        return nullptr;
    }
    m_bKTKeyIsOpen = true;
    return m_pKTKey.get();
}

bool CUtilsRegistry::CloseKTKey() {
    if (!m_bKTKeyIsOpen)
        return false;
    // Cleared before the close, so a close that fails is not tried again, by the destructor for
    // instance.
    m_bKTKeyIsOpen = false;
    if (m_pKTKey->Close() == ERROR_SUCCESS)
        return true;
    m_strStatus += "Failed to close registry key";
    return false;
}
