// The values of the utilities settings key: their defaults, their
// validation and their report.

#include "Varlok/CUtilsRegistry.h"

#include "Varlok/CUtilities.h"
#include "Varlok/SettingsReport.h"
#include "Varlok/UtilsRegistryDefaults.h"

#include "platform/fs/Folders.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

// In the order the values are read, validated and written.
const CUtilsRegistry::TextValue CUtilsRegistry::kTextValues[kTextValueCount] = {
    {"KTProgramFiles", &CUtilsRegistry::m_strProgramFiles, nullptr, false},
    {"smtpPWD", &CUtilsRegistry::m_strSMTPPassword, "SMTPPassword must not be empty\n", true},
    {"smtpServer", &CUtilsRegistry::m_strSMTPServer, "SMTPServer must not be empty\n", false},
    {"smtpUID", &CUtilsRegistry::m_strSMTPUser, "SMTPUser must not be empty\n", false},
    {"smtpSender", &CUtilsRegistry::m_strSMTPSender, nullptr, false, true},
    {"MainLog", &CUtilsRegistry::m_strMainLog, "ServiceLog must not be empty\n", false},
    {"AlertEmailsList", &CUtilsRegistry::m_strAlertEmailsList, "AlertEmailsList must not be empty\n", false},
    {"productionServer", &CUtilsRegistry::m_strProductionServer, "ProductionServer must not be empty\n",
     false},
    {"productionServerEmail", &CUtilsRegistry::m_strProductionServerEmail, "ProdSrvEmail must not be empty\n",
     false},
};

// Runs through all checks instead of stopping at the first failure, so the status lists every
// problem at once. Text is appended to m_strStatus, so what SetDefaults or an earlier run wrote
// stays in front of it.
bool CUtilsRegistry::Validate(CUtilities* log) {
    constexpr const char* kFunction = "CUtilsRegistry::Validate";
    m_strStatus += "CUtilsRegistry::Validate {\n";
    Note(log, platform::formatString("%s - begin", kFunction));

    bool valid = true;
    std::string folderMessage;
    // An empty path fails without asking the file system, and folderMessage then stays empty in
    // the report.
    if (m_strProgramFiles.empty() || !CUtilities::DirectoryExists(m_strProgramFiles, folderMessage, false)) {
        platform::appendFormat(m_strStatus, "Program files directory does not exist:\n\t<%s>\n%s\n",
                               m_strProgramFiles.c_str(), folderMessage.c_str());
        valid = false;
    }
    for (const TextValue& value : kTextValues) {
        // A row without a message may be empty. That holds for the program files folder, which is
        // checked above, and for the sender. The password and user that SetDefaults clears do have
        // messages, so untouched defaults do not pass validation.
        if (value.emptyMessage != nullptr && (this->*value.member).empty()) {
            m_strStatus += value.emptyMessage;
            valid = false;
        }
    }
    std::string logMessage;
    if (!CUtilities::fileIsWriteable(m_strMainLog, logMessage, true)) {
        m_strStatus += logMessage;
        valid = false;
    }

    m_bValid = valid;
    // The host is compared only when the settings are valid; otherwise m_bIsProductionServer keeps
    // its earlier value.
    if (valid)
        m_bIsProductionServer = IsProductionServer();
    m_strStatus += valid ? "\nOK\n" : "\n*** FAIL ***\n";
    // The block is closed before the status is logged, so the log entry holds it complete.
    m_strStatus += "CUtilsRegistry::Validate }\n";
    Note(log, platform::formatString("%s - end, status:\n\n%s", kFunction, m_strStatus.c_str()));
    return valid;
}

// Case does not matter, but GetHostName yields only the first label, cut to 15 characters. The
// configured name has to be in that form: "mail.lan" does not match a host reported as "MAIL".
bool CUtilsRegistry::IsProductionServer() const {
    return upperCase(CUtilities::GetHostName()) == upperCase(m_strProductionServer);
}

// The suite's programs are installed together: their folder is the suite's
// program files folder.
bool CUtilsRegistry::SetDefaults() {
    // Shared by both failing exits; its brace closes the block opened in the status below.
    constexpr const char* kFailed = "\n*** CUtilsRegistry::SetDefaults FAILED **** }\n";
    m_strStatus += "CUtilsRegistry::SetDefaults {\n";
    // If no program folder is known, the current value stays and the remaining defaults are still
    // set.
    if (const std::string folder = platform::programFolder(); !folder.empty()) {
        m_strProgramFiles = folder;
        std::string message;
        if (!CUtilities::DirectoryExists(folder, message, false)) {
            platform::appendFormat(
                m_strStatus,
                "CUtilsRegistry::SetDefaults: blah:\\Program Files\\Corvantis does not exist?? "
                "(thought impossible)\n%s\n",
                message.c_str());
            m_strStatus += kFailed;
            // Leaves before the mail, server and log values are touched, so those keep their
            // previous contents.
            return false;
        }
    }

    m_strSMTPPassword.clear();
    m_strSMTPServer = kDefaultSmtpServer;
    m_strSMTPUser.clear();
    m_strSMTPSender.clear();
    m_strAlertEmailsList = kDefaultAlertEmails;
    m_strProductionServer = kDefaultProductionServer;
    // Copies the list assigned just above, so it must come after it; both addresses start out the
    // same.
    m_strProductionServerEmail = m_strAlertEmailsList;
    m_dwListenSocketPort = 0;

    // A preset default log wins. Otherwise a temporary file name is built from the host name.
    m_strMainLog = !m_strMainLogDefault.empty()
                       ? m_strMainLogDefault
                       : CUtilities::getTempFileName(CUtilities::GetHostName().c_str(), "txt");
    std::string message;
    // Only the log file decides the result here. Its message goes into the status on success as
    // well, and m_bValid is not touched: that is left to Validate.
    const bool writeable = CUtilities::fileIsWriteable(m_strMainLog, message, true);
    m_strStatus += message;
    m_strStatus += writeable ? "CUtilsRegistry::SetDefaults OK }\n" : kFailed;
    return writeable;
}

// Builds the report from the members as they stand and checks nothing again. Validity and the
// production server line therefore reflect what earlier calls stored.
std::string CUtilsRegistry::DumpString(const char* indent) const {
    // Fixes indent and both column widths, so that the text values line up.
    const auto line = [&](const char* prompt, const std::string& value) {
        return ReportLine(indent, m_iPromptWidth, prompt, m_iValueWidth, value.c_str());
    };
    std::string text = ReportRule(indent);
    // The indent goes before the first status line only; further lines inside m_strStatus start at
    // the margin.
    platform::appendFormat(text, "%sRegistry values on local machine - %s\n%sstatus: %s\n", indent,
                           m_bValid ? "valid" : "not valid", indent, m_strStatus.c_str());
    platform::appendFormat(text, "%s%s\n", indent,
                           m_bDefaultsCreated ? "Defaults were created in registry"
                                              : "All values read from registry (defaults not created)");
    text += ReportRule(indent);
    platform::appendFormat(text, "\n%sCUtilsRegistry:\n\n", indent);
    text += line("Designated production server is", m_strProductionServer);
    text += line("Delivery to (if NOT production server)", m_strProductionServerEmail);
    platform::appendFormat(text, "%s%s\n", indent,
                           m_bIsProductionServer ? "Host is production server"
                                                 : "Host is NOT production server");
    text += line("Path to Corvantis program files", m_strProgramFiles);
    text += line("Main log", m_strMainLog);
    text += line("Main log default", m_strMainLogDefault);
    text += line("Alert emails sent to", m_strAlertEmailsList);
    text += line("SMTP server name (email)", m_strSMTPServer);
    text += line("SMTP user account", m_strSMTPUser);
    // The mask is printed whatever the member holds, so the report does not even show whether a
    // password is set. Keep the real value out of this text.
    text += line("SMTP account password", kPasswordMask);
    text += line("SMTP sender address", m_strSMTPSender);
    // The port is a number, so it bypasses the text helper above and goes to ReportLine directly,
    // with the same widths.
    text += ReportLine(indent, m_iPromptWidth, "Listen Socket port (unimplemented)", m_iValueWidth,
                       static_cast<long>(m_dwListenSocketPort));
    return text + ReportRule(indent);
}
