/*
 * Parses a script's text into the steps of a session. The text is cut into lines, and the first
 * word of each picks the parser for the rest: four words are actions, and anything else is looked
 * up as a command. The parsers share a LineReader that uses the line up from the front, and each
 * returns nullopt or a problem. The first problem ends the parse, with its line number in front.
 */
#include "sim/server/ServerScript.h"

#include "sim/common/CommandLine.h"
#include "sim/server/ServerCommands.h"

namespace sim {

namespace {

constexpr std::string_view kDefaultScript = "LOC\n"
                                            "VER text=KT-SYNC 4.2.0\n"
                                            "KTV\n"
                                            "SER\n"
                                            "FIR\n"
                                            "RIN\n"
                                            "MSG text=Your device is up to date.\n"
                                            "SYN\n";

// Ten minutes; it bounds both the pause step and the gap of split=.
constexpr std::uint64_t kLongestPauseMs = 600'000;

// Uses up a line from the front. It holds only a view, as do the words it returns, so the text
// must outlive them.
struct LineReader {
    std::string_view rest;

    // The next blank-separated word; empty at the end of the line.
    std::string_view word() {
        // Only spaces separate words; a tab counts as part of a word.
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            rest = {};
            return {};
        }
        rest.remove_prefix(start);
        // For the last word find gives npos, which min turns into the length of what is left.
        const auto end = std::min(rest.find(' '), rest.size());
        const auto found = rest.substr(0, end);
        // The blank after the word stays in rest. That keeps bodies exact: "text=Your device"
        // yields the word "text=Your", then the remainder " device".
        rest.remove_prefix(end);
        return found;
    }

    std::string_view remainder() {
        const auto found = rest;
        rest = {};
        return found;
    }
};

using Problem = std::optional<std::string>;

// "1/200" gives pieces of 1 byte, 200 ms apart. A value without a slash has no gap and is refused,
// and so is size 0, which in SplitDelivery means no splitting at all.
Problem parseSplit(std::string_view value, SplitDelivery& split) {
    const auto slash = value.find('/');
    auto size = parseNumber(value.substr(0, slash), 65535);
    auto gap = slash == std::string_view::npos ? std::nullopt
                                               : parseNumber(value.substr(slash + 1), kLongestPauseMs);
    if (!size || *size == 0 || !gap)
        return "split=BYTES/MS, such as split=1/200";
    split = {static_cast<std::size_t>(*size), std::chrono::milliseconds(*gap)};
    return std::nullopt;
}

// The options after a command or "raw": split first, then text= or hex=.
Problem parseOptions(LineReader& line, ScriptStep& step, std::optional<Bytes>& body) {
    // text= and hex= swallow the remainder, so the next word is empty and the loop ends. A split=
    // written after text= thus becomes part of the body.
    for (auto word = line.word(); !word.empty(); word = line.word()) {
        if (word.starts_with("split=")) {
            if (auto problem = parseSplit(word.substr(6), step.split))
                return problem;
        } else if (word.starts_with("text=")) {
            std::string text(word.substr(5));
            text += line.remainder();
            body = bytesOf(text);
        } else if (word.starts_with("hex=")) {
            std::string hex(word.substr(4));
            hex += line.remainder();
            body = parseHex(hex);
            if (!body)
                return std::string("hex= needs pairs of hex digits");
        } else {
            return "unknown option " + std::string(word);
        }
    }
    return std::nullopt;
}

// Each name brings its own leading blank, which is why the message in commandStep has none after
// "commands:".
std::string knownCommands() {
    std::string names;
    for (const auto& form : commandForms())
        names += " " + std::string(form.name);
    return names;
}

Problem commandStep(std::string_view name, LineReader& line, ScriptStep& step) {
    const CommandForm* form = findCommand(name);
    if (form == nullptr)
        return "unknown step " + std::string(name) + " (commands:" + knownCommands() +
               "; actions: raw pause silent reset)";
    std::optional<Bytes> body;
    if (auto problem = parseOptions(line, step, body))
        return problem;
    // A shorter body is filled up below, but a longer one is refused rather than cut. LOC has body
    // size 0, so "LOC text=A" fails here.
    if (body && body->size() > form->bodySize)
        return std::string(name) + " takes a body of at most " + std::to_string(form->bodySize) + " bytes";
    step.kind = StepKind::Command;
    step.command = name;
    step.bytes = bytesOf(name);
    if (body)
        step.bytes.insert(step.bytes.end(), body->begin(), body->end());
    // Zero-fills to the fixed size the command needs: VER with the body "4.2" becomes 3 + 3 bytes
    // and 272 zeros, 278 in all.
    step.bytes.resize(name.size() + form->bodySize, 0);
    return std::nullopt;
}

Problem rawStep(LineReader& line, ScriptStep& step) {
    std::optional<Bytes> body;
    if (auto problem = parseOptions(line, step, body))
        return problem;
    // An empty body, as in "raw text=", is refused too, since the step would send nothing.
    if (!body || body->empty())
        return std::string("raw needs text= or hex=");
    step.kind = StepKind::Raw;
    step.bytes = std::move(*body);
    return std::nullopt;
}

Problem pauseStep(LineReader& line, ScriptStep& step) {
    auto ms = parseNumber(line.word(), kLongestPauseMs);
    // The second call to word() checks that nothing follows the number: "pause 500 ms" is refused.
    if (!ms || !line.word().empty())
        return std::string("pause MS");
    step.kind = StepKind::Pause;
    step.pause = std::chrono::milliseconds(*ms);
    return std::nullopt;
}

Problem bareStep(LineReader& line, ScriptStep& step, StepKind kind) {
    if (!line.word().empty())
        return std::string("silent and reset take nothing after them");
    step.kind = kind;
    return std::nullopt;
}

Problem parseStep(std::string_view text, ScriptStep& step) {
    LineReader line{text};
    const auto name = line.word();
    if (name == "raw")
        return rawStep(line, step);
    if (name == "pause")
        return pauseStep(line, step);
    if (name == "silent")
        return bareStep(line, step, StepKind::Silent);
    if (name == "reset")
        return bareStep(line, step, StepKind::Reset);
    return commandStep(name, line, step);
}

// Tells whether a step must be the last one. Raw and pause steps have no form and so never end the
// dialogue, whatever bytes a raw step sends.
bool endsDialogue(const ScriptStep& step) {
    if (step.kind == StepKind::Silent || step.kind == StepKind::Reset)
        return true;
    const CommandForm* form = step.kind == StepKind::Command ? findCommand(step.command) : nullptr;
    return form != nullptr && form->endsDialogue;
}

} // namespace

std::string ScriptStep::label() const {
    switch (kind) {
    case StepKind::Command:
        return command;
    case StepKind::Raw:
        return "raw";
    case StepKind::Pause:
        return "pause " + std::to_string(pause.count());
    case StepKind::Silent:
        return "silent";
    case StepKind::Reset:
        return "reset";
    }
    // Every named kind has returned by now; this covers a value outside the enum.
    return "?";
}

std::variant<ServerScript, std::string> parseServerScript(std::string_view text) {
    ServerScript script;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Steps over the newline as well, if there is one. For a last line "SYN" without it, end
        // is 3 and min keeps the cut at 3 instead of 4.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++lineNumber;
        // Accepts files with CR LF line ends; the CR would otherwise stick to the last word or
        // body.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // A comment needs its '#' in the first column. After leading blanks it is read as a step
        // name and refused.
        if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#')
            continue;
        // Looks at the step before, and only when another step turns up, so blank lines and
        // comments may still follow SYN.
        if (!script.empty() && endsDialogue(script.back()))
            return "line " + std::to_string(lineNumber) + ": nothing may follow " + script.back().label();
        ScriptStep step;
        if (auto problem = parseStep(line, step))
            return "line " + std::to_string(lineNumber) + ": " + *problem;
        script.push_back(std::move(step));
    }
    // Reached by empty text or by comments alone; a script that is returned has at least one step.
    if (script.empty())
        return std::string("the script has no steps");
    return script;
}

ServerScript defaultServerScript() {
    // std::get throws if the parse gave a problem, so kDefaultScript must stay valid under the
    // rules above.
    return std::get<ServerScript>(parseServerScript(kDefaultScript));
}

} // namespace sim
