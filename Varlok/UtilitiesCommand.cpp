// Running an outside program to its end, on behalf of the log's owner.

#include "Varlok/CUtilities.h"

#include "platform/process/ProgramRun.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// An empty argument needs quotes or it would vanish between two spaces. The parameter is unsigned
// char because isalnum is undefined for negative values, which a plain char can hold for bytes
// above 127.
bool needsQuotes(const std::string& argument) {
    return argument.empty() || std::any_of(argument.begin(), argument.end(), [](unsigned char c) {
               return !std::isalnum(c) &&
                      std::string_view("-_./@:=,+").find(static_cast<char>(c)) == std::string_view::npos;
           });
}

// The command as a log shows it: one line, each argument readable on its own.
std::string commandText(const std::vector<std::string>& argv) {
    // The arguments cp, my file and an empty one give: cp "my file" "". Line feeds become spaces
    // to keep one line, so the text is for reading and may differ from what ran.
    std::string text;
    for (const std::string& argument : argv) {
        if (!text.empty())
            text += ' ';
        if (!needsQuotes(argument)) {
            text += argument;
            continue;
        }
        text += '"';
        for (char c : argument) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c == '\n' ? ' ' : c;
        }
        text += '"';
    }
    return text;
}

// The order matters where several fields are set: a start error comes before a time-out, and a
// time-out before a signal. The exit code is what remains; doDOSCmd asks only after a failure, so
// it is not 0 there.
std::string failureReason(const platform::process::ProgramOutcome& outcome, std::chrono::seconds timeLimit) {
    if (outcome.startError != 0)
        return platform::formatString("CreateProcess failed %d, GetLastError returned %d", 0,
                                      static_cast<int>(outcome.startError));
    if (outcome.timedOut)
        return platform::formatString("command did not end within %ld seconds and was stopped",
                                      static_cast<long>(timeLimit.count()));
    if (outcome.signal != 0)
        return platform::formatString("command was ended by signal %d", outcome.signal);
    return platform::formatString("command failed with exit code %d", outcome.exitCode);
}

} // namespace

bool CUtilities::doDOSCmd(const std::vector<std::string>& argv, const std::string& input,
                          std::chrono::seconds timeLimit) {
    // Calling front() on an empty vector is undefined, so no arguments give an empty path.
    const std::string path = argv.empty() ? std::string() : argv.front();
    const platform::process::ProgramOutcome outcome =
        platform::process::runProgram(path, argv, input, timeLimit);
    if (outcome.startError == 0 && !outcome.timedOut && outcome.signal == 0 && outcome.exitCode == 0)
        return true;
    // Success adds no entry here. A failure shows the arguments but not the input.
    WriteToLog(platform::formatString("*** CUtilities::doDOSCmd : %s; command was:\n%s\n",
                                      failureReason(outcome, timeLimit).c_str(), commandText(argv).c_str()),
               true);
    return false;
}
