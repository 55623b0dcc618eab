/*
 * Opens a HeldMapping with the block's file kinds and wraps it.
 */
#include "platform/sync/NamedBlock.h"

namespace platform {
namespace {

constexpr HeldFileKinds kBlockFiles{"block", "block-guard"};

} // namespace

std::optional<NamedBlock> NamedBlock::open(std::string_view name, std::size_t size, std::string* timedOutFile,
                                           const WaitLimit& limit) {
    // No initialiser, as a new block is complete once HeldMapping has zeroed it.
    auto mapping = HeldMapping::open(kBlockFiles, name, size, nullptr, timedOutFile, limit);
    if (!mapping)
        return std::nullopt;
    return NamedBlock(std::move(*mapping));
}

} // namespace platform
