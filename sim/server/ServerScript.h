#pragma once
// What the server does in one session, step by step. As text, one step a
// line ('#' starts a comment):
//
//   LOC                          a command; its reply is read and checked
//   MSG text=Your device is up to date.
//   VER hex=34 2E 32             a body, zero-filled to the command's size
//   KTV split=1/200              sent in 1-byte pieces, 200 ms apart
//   raw text=XYZ                 bytes sent as they are; no reply is read
//   pause 500                    wait 500 ms before the next step
//   silent                       send nothing more; hold until the peer closes
//   reset                        drop the connection with a reset
//
// "text=" and "hex=" take the rest of the line, so they come last. The
// dialogue ends with SYN, WIZ, silent or reset; nothing may follow them.

#include "sim/common/HexText.h"

#include <chrono>
#include <string>
#include <variant>
#include <vector>

namespace sim {

struct SplitDelivery {
    std::size_t pieceSize = 0; // 0: in one piece
    std::chrono::milliseconds gap{0};
};

enum class StepKind { Command, Raw, Pause, Silent, Reset };

struct ScriptStep {
    StepKind kind = StepKind::Command;
    std::string command; // for Command steps
    Bytes bytes;         // what goes out: command and body, or the raw bytes
    SplitDelivery split;
    std::chrono::milliseconds pause{0};

    // The step as the records name it.
    [[nodiscard]] std::string label() const;
};

using ServerScript = std::vector<ScriptStep>;

// The script, or a text naming the line that is wrong.
[[nodiscard]] std::variant<ServerScript, std::string> parseServerScript(std::string_view text);

// LOC, VER, KTV, SER, FIR, RIN, MSG and SYN, as a synchronisation runs them.
[[nodiscard]] ServerScript defaultServerScript();

} // namespace sim
