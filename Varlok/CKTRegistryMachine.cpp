/*
 * Keeps one machine-wide setting, the program files folder, and plugs it into the base class's
 * read and write cycle. Read asks the base for the value; when it is missing, the base calls back
 * SetDefaults and then Write, which validates the folder before storing it.
 */
#include "Varlok/CKTRegistryMachine.h"

#include "Varlok/CUtilities.h"

#include "platform/fs/Folders.h"
#include "platform/text/StringFormat.h"

namespace {

constexpr const char* kProgramFilesValue = "KTProgFiles";

} // namespace

CKTRegistryMachine::CKTRegistryMachine(bool createIfMissing, const char* leaf, int promptWidth,
                                       int valueWidth)
    : CKTRegistry(createIfMissing, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", leaf, promptWidth, valueWidth) {}

// The suite's programs are installed together: their folder is the suite's
// program files folder.
bool CKTRegistryMachine::SetDefaults() {
    // Called first so that the use of defaults is recorded even if no folder is found below.
    CKTRegistry::SetDefaults();
    const std::string folder = platform::programFolder();
    std::string message;
    // On failure the member keeps its former value, and the false result makes the base's read
    // fail too.
    if (folder.empty() || !CUtilities::DirectoryExists(folder, message, false)) {
        if (!message.empty())
            AppendStatus(message);
        return false;
    }
    m_strKTProgFiles = folder;
    return true;
}

bool CKTRegistryMachine::Read() {
    // An invalid store does not touch the registry at all.
    return m_bValid && ReadKey(m_strKTProgFiles, kProgramFilesValue);
}

bool CKTRegistryMachine::Write() {
    const bool valid = Validate();
    // The value is written even when validation failed; the order of the operands ensures that,
    // and the result is still false.
    return WriteKey(m_strKTProgFiles, kProgramFilesValue) && valid;
}

bool CKTRegistryMachine::Validate() {
    // Once m_bValid is false the folder is not examined again, and the report ends with the base's
    // line.
    if (!CKTRegistry::Validate())
        return false;
    platform::appendFormat(m_strValidationReport, "\n\n%s : ", "CKTRegistryMachine::Validate");
    std::string message;
    // An empty path fails without asking for the directory, so the report shows just the final
    // verdict.
    if (m_strKTProgFiles.empty()) {
        m_bValid = false;
    } else if (!CUtilities::DirectoryExists(m_strKTProgFiles, message, false)) {
        m_strValidationReport += message;
        platform::appendFormat(m_strValidationReport,
                               "\n\nProgram files directory does not exist:\n\n\t<%s>\n\n",
                               m_strKTProgFiles.c_str());
        m_bValid = false;
    }
    m_strValidationReport += m_bValid ? "OK" : "** FAIL **";
    return m_bValid;
}

std::string CKTRegistryMachine::DumpString(const char* indent) const {
    return CKTRegistry::DumpString(indent) + DumpStringBegin(indent, "CKTRegistryMachine") +
           DumpStringAppend(indent, "Path to Corvantis program files", m_strKTProgFiles.c_str(), false) +
           DumpStringEnd(indent);
}
