#pragma once
// One journey program per user: the running one holds an exclusive lock on
// the file of "TorvaIILodrun" in the user's private folder of named objects.
// The kernel lets go of it when the process dies, so a killed program never
// blocks the next; the hand-over lets go of it while the program ends, so
// that the program the sync program starts again can take it.

#include "platform/fs/UniqueFd.h"

#include <optional>
#include <string>

class LodrunInstanceLock {
public:
    // Nothing while another journey program holds it, and nothing when the
    // lock cannot be tried at all: then `failure`, when given, says why.
    [[nodiscard]] static std::optional<LodrunInstanceLock> Acquire(std::string* failure = nullptr);

    void Release();
    // False when another program took it meanwhile.
    [[nodiscard]] bool Retake();
    [[nodiscard]] bool IsHeld() const { return m_held; }

private:
    explicit LodrunInstanceLock(platform::UniqueFd file) : m_file(std::move(file)) {}

    platform::UniqueFd m_file;
    bool m_held = true;
};
