/*
 * Keeps the table of command forms and answers from it: a lookup by name, a view of all rows, and
 * a check of a reply against one row. The table is constant and lives as long as the program, so
 * the pointers and spans handed out stay valid.
 */
#include "sim/server/ServerCommands.h"

#include <algorithm>

namespace sim {

namespace {

using namespace std::string_view_literals;

// Each row gives name, body size, reply size, the two endings and whether the dialogue ends: MSG
// is followed by 272 bytes and awaits 2. The sv suffix in RIN keeps the closing zero, which a
// plain literal would lose.
constexpr std::array<CommandForm, 11> kCommands{{
    {"LOC", 0, 4, {"OK", "KO"}, false},
    {"VER", 275, 2, {"OK", ""}, false},
    {"NEW", 0, 2, {"KO", ""}, false},
    {"KTV", 0, 16, {"OK", ""}, false},
    {"REG", 258, 2, {"OK", ""}, false},
    {"SER", 0, 6, {"OK", "KO"}, false},
    {"WIZ", 0, 2, {"OK", ""}, true},
    {"FIR", 0, 11, {"OK", ""}, false},
    // A registration record ends "OK2"; none is 0xFF bytes, "KO" and a zero.
    {"RIN", 0, 723, {"OK2", "KO\0"sv}, false},
    {"MSG", 272, 2, {"OK", ""}, false},
    {"SYN", 0, 2, {"OK", ""}, true},
}};

} // namespace

// The match is exact and case-sensitive; an unknown name gives nullptr, which callers must check.
const CommandForm* findCommand(std::string_view name) {
    auto found = std::find_if(kCommands.begin(), kCommands.end(),
                              [name](const CommandForm& form) { return form.name == name; });
    return found == kCommands.end() ? nullptr : &*found;
}

std::span<const CommandForm> commandForms() {
    return kCommands;
}

bool endsAsExpected(const CommandForm& form, std::string_view reply) {
    if (reply.size() != form.replySize)
        return false;
    // The empty ending has to be skipped, because every text ends with the empty one: a VER reply
    // of "KO" would otherwise pass.
    return std::any_of(form.endings.begin(), form.endings.end(), [reply](std::string_view ending) {
        return !ending.empty() && reply.ends_with(ending);
    });
}

} // namespace sim
