#pragma once
// The device's settings block, kept in a file when one is named, so that
// what the link writes survives the simulator and tests can look at it.

#include "sim/common/HexText.h"

#include <optional>
#include <string>

namespace sim {

class SettingsStore {
public:
    // Loads the block from path, which must hold exactly the block's size,
    // or writes factoryBlock there when the file does not exist. An empty
    // path keeps the block in memory only.
    [[nodiscard]] static std::optional<SettingsStore> open(std::string path, Bytes factoryBlock,
                                                           std::string& error);

    [[nodiscard]] const Bytes& block() const { return m_block; }
    // Replaces the block, on disk first: when saving fails, the old block stays.
    [[nodiscard]] bool replace(Bytes block, std::string& error);

private:
    SettingsStore(std::string path, Bytes block) : m_path(std::move(path)), m_block(std::move(block)) {}

    std::string m_path;
    Bytes m_block;
};

} // namespace sim
