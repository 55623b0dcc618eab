// Alert mail. Until a mailer is configured every mail is kept in the log.

#include "Varlok/CUtilities.h"

#include "platform/text/StringFormat.h"

#include <atomic>

namespace {

std::atomic<long> g_messageNumber{0};

} // namespace

bool CUtilities::SendEmail(const char* subject, const char* recipient, const char* copyRecipient, const char* body,
                           const char* /*attachment*/) {
    const long number = ++g_messageNumber;
    WriteToLog(platform::formatString("Email diagnostic %04lx %s", number, subject ? subject : ""), true);
    WriteToLog(platform::formatString("Email not sent (no mailer configured) - email content:\n\nemail to: <%s> "
                                      "Cc: <%s>\nSubject: %s\nBody:\n%s",
                                      recipient ? recipient : m_strAlertList.c_str(),
                                      copyRecipient ? copyRecipient : "none", subject ? subject : "",
                                      body ? body : ""),
               true);
    return false;
}

bool CUtilities::Notify(eNotificationType kind, const char* text) {
    const char* word = kind == eNoType             ? "** no type **"
                       : kind == eInfo             ? "info"
                       : kind == eProblem          ? "** PROBLEM **"
                       : kind == eProblemResolved ? "problem resolved"
                                                   : "** unknown type **";
    const std::string subject = platform::formatString("%s: %s", word, text ? text : "");
    const std::string body = platform::formatString("see log for further details: %s", m_strLogFile.c_str());
    return SendEmail(subject.c_str(), m_strAlertList.c_str(), nullptr, body.c_str(), nullptr);
}
