#pragma once
// The outside mailer's command: its place under the program folder and its
// arguments. The password is never an argument, where every local user
// could read it: the mailer reads it from its standard input.

#include <string>
#include <vector>

struct MailerMessage {
    std::string to;
    std::string subject;
    std::string server;
    std::string user;
    std::string sender;
    std::string body;
    const char* attachment = nullptr;    // null: none
    const char* copyRecipient = nullptr; // null: none
};

// "<program folder>/utilities/blat".
[[nodiscard]] std::string MailerPath(const std::string& programFolder);
// argv[0] is the mailer's path.
[[nodiscard]] std::vector<std::string> MailerArguments(const std::string& mailerPath,
                                                       const MailerMessage& message);
// What the mailer reads from its standard input.
[[nodiscard]] std::string MailerInput(const std::string& password);
