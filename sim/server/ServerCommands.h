#pragma once
// The server's three-letter commands: the body that follows each and the
// fixed reply it waits for, with the endings a reply may have.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace sim {

struct CommandForm {
    std::string_view name;
    std::size_t bodySize;
    std::size_t replySize;
    std::array<std::string_view, 2> endings; // an empty second one is unused
    // After the reply the client ends the dialogue itself (WIZ) or the
    // pass-through begins (SYN).
    bool endsDialogue;
};

[[nodiscard]] const CommandForm* findCommand(std::string_view name);
[[nodiscard]] std::span<const CommandForm> commandForms();

// Whether the reply has the form's length and one of its endings.
[[nodiscard]] bool endsAsExpected(const CommandForm& form, std::string_view reply);

} // namespace sim
