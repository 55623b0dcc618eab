/*
 * Builds the mailer's path, its argument vector and its input text for a caller that starts it.
 * The "-pwstdin" argument and the line from MailerInput belong together: one announces the
 * password that the other carries.
 */
#include "Varlok/MailerCommand.h"

#include "platform/fs/PathPolicy.h"

std::string MailerPath(const std::string& programFolder) {
    return platform::joinPath(platform::joinPath(programFolder, "utilities"), "blat");
}

std::vector<std::string> MailerArguments(const std::string& mailerPath, const MailerMessage& message) {
    std::vector<std::string> argv = {
        mailerPath,      "-",       "-to",          message.to, "-subject",
        message.subject, "-server", message.server, "-u",       message.user,
        "-pwstdin",      "-f",      message.sender, "-body",    message.body,
    };
    // Only null leaves an option out; an empty string still adds the option, with an empty
    // argument after it.
    if (message.attachment != nullptr)
        argv.insert(argv.end(), {"-attach", message.attachment});
    if (message.copyRecipient != nullptr)
        argv.insert(argv.end(), {"-cc", message.copyRecipient});
    return argv;
}

std::string MailerInput(const std::string& password) {
    return password + "\n";
}
