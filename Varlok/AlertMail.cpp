// Alert mail: numbered mails through the outside mailer, typed
// notifications, and a process-wide rate limit beyond which a mail's
// content goes to the log instead.

#include "Varlok/CUtilities.h"

#include "Varlok/CUtilsRegistry.h"
#include "Varlok/MailAddress.h"
#include "Varlok/MailerCommand.h"

#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::time_t kRateWindowSeconds = 1800;
constexpr long kMailsPerWindow = 100;
constexpr std::chrono::seconds kMailerTimeLimit{60};

// Shared by every CUtilities of the process; SendEmail runs on one thread at a time.
long g_messageNumber = 0;
bool g_windowStarted = false;
std::time_t g_windowStart = 0;
long g_windowBaseNumber = 0;

struct NotificationWord {
    CUtilities::eNotificationType kind;
    const char* word;
};

constexpr NotificationWord kNotificationWords[] = {
    {CUtilities::eNoType, "** no type **"},
    {CUtilities::eInfo, "info"},
    {CUtilities::eProblem, "** PROBLEM **"},
    {CUtilities::eProblemResolved, "problem resolved"},
};

const char* notificationWord(CUtilities::eNotificationType kind) {
    const auto found = std::find_if(std::begin(kNotificationWords), std::end(kNotificationWords),
                                    [kind](const NotificationWord& entry) { return entry.kind == kind; });
    return found != std::end(kNotificationWords) ? found->word : "** unknown type **";
}

// A window admits the mail that opens it and the 99 after it.
bool isThrottled(long number, std::time_t now) {
    if (!g_windowStarted) {
        g_windowStarted = true;
        g_windowStart = now;
    }
    if (now - g_windowStart > kRateWindowSeconds) {
        g_windowStart = now;
        g_windowBaseNumber = number;
        return false;
    }
    return number - g_windowBaseNumber >= kMailsPerWindow;
}

std::string withSingleQuotes(std::string text) {
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
}

std::string localTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, CUtilities::szDATETIMEFORMAT(), &local));
}

// The first field that is no valid address list, or null.
const char* invalidAddressField(const MailerMessage& message) {
    if (!IsValidMailAddressList(message.to))
        return "To";
    if (message.copyRecipient != nullptr && !IsValidMailAddressList(message.copyRecipient))
        return "Cc";
    if (!IsValidMailAddress(message.sender))
        return "From";
    return nullptr;
}

bool wasEmptyBefore(std::string& member, const char* value) {
    const bool wasEmpty = member.empty();
    member = value ? value : "";
    return wasEmpty;
}

} // namespace

bool CUtilities::SendEmail(const char* subject, const char* recipient, const char* copyRecipient,
                           const char* body, const char* attachment) {
    const long number = ++g_messageNumber;
    WriteToLog(platform::formatString("Email diagnostic %04lx %s", number, subject ? subject : ""), true);
    const std::time_t now = platform::clock().now();
    const bool throttled = isThrottled(number, now);

    MailerMessage message;
    message.subject =
        withSingleQuotes(platform::formatString("%s%s: (%04lx) %s", throttled ? "*** THROTTLED ***" : "",
                                                m_strSubjectPrefix.c_str(), number, subject ? subject : ""));
    message.body = withSingleQuotes(platform::formatString(
        "%s%sMessage timed at sending host at %s local time; use this time to search in the log file.\n\n"
        "Alternatively, search for message ID: %04lx",
        body ? body : "", body ? "\n\n" : "", localTimeText(now).c_str(), number));
    message.to = recipient ? recipient : m_strAlertList;
    message.server = m_strSmtpServer;
    message.user = m_strSmtpUser;
    message.sender = m_strSenderAddress;
    message.attachment = attachment;
    message.copyRecipient = copyRecipient;
    const std::string content = platform::formatString(
        "email to: <%s> Cc: <%s>\nSubject: %s\nBody:\n%s", message.to.c_str(),
        copyRecipient ? copyRecipient : "none", message.subject.c_str(), message.body.c_str());

    std::string note;
    bool result = true;
    if (m_bMailOff) {
        note = "Email traffic disabled in program (not throttled) - must log email content:\n\n" + content;
    } else if (m_strProgramFolder.empty()) {
        WriteToLog("*** Registry problem or coding error (failed to setup utils). CUtilities::SendEmail : "
                   "KTProgFiles must be set, is blank, unable to SendEmail\n\n" +
                       content,
                   true);
        result = false;
    } else if (throttled) {
        note = "Email traffic throttled - must log email content:\n\n" + content;
    } else if (const char* field = invalidAddressField(message)) {
        note = platform::formatString("*** CUtilities::SendEmail : %s is no valid email address, unable to "
                                      "SendEmail\n\n%s",
                                      field, content.c_str());
        result = false;
    } else {
        result = doDOSCmd(MailerArguments(MailerPath(m_strProgramFolder), message),
                          MailerInput(m_strSmtpPassword), kMailerTimeLimit);
        if (result)
            note = platform::formatString("Email id %04lx to %s", number, message.to.c_str());
    }
    if (!note.empty())
        WriteToLog(note, true);
    return result;
}

bool CUtilities::Notify(eNotificationType kind, const char* text) {
    const std::string subject = platform::formatString("%s: %s", notificationWord(kind), text ? text : "");
    const std::string body = platform::formatString("see log for further details: %s", m_strLogFile.c_str());
    return SendEmail(subject.c_str(), m_strAlertList.c_str(), nullptr, body.c_str(), nullptr);
}

void CUtilities::Setup(const CUtilsRegistry& settings) {
    m_strAlertList = settings.GetAlertEmailsList();
    m_strProgramFolder = settings.GetKTProgramFiles();
    m_strSmtpServer = settings.GetSMTPServer();
    m_strSmtpUser = settings.GetSMTPUser();
    m_strSmtpPassword = settings.GetSMTPPassword();
    m_strSenderAddress = settings.GetSMTPSender();
}

void CUtilities::SetNotifications(const char* /*ignored*/, const char* alertList) {
    SetAlertEmails(alertList);
}

void CUtilities::SetAlertEmails(const char* alertList) {
    m_strAlertList = alertList ? alertList : "";
}

bool CUtilities::SetKTProgFiles(const char* folder) {
    return wasEmptyBefore(m_strProgramFolder, folder);
}

bool CUtilities::SetSMTPDetails(const char* server, const char* user, const char* password,
                                const char* sender) {
    const bool serverWasEmpty = wasEmptyBefore(m_strSmtpServer, server);
    m_strSmtpUser = user ? user : "";
    m_strSmtpPassword = password ? password : "";
    m_strSenderAddress = sender ? sender : "";
    return serverWasEmpty;
}

bool CUtilities::SetEmailSubjectPrefix(const char* prefix) {
    return wasEmptyBefore(m_strSubjectPrefix, prefix);
}
