#pragma once
// A named block of shared memory: all processes that open the same name see
// the same bytes. The block lasts while some process holds it; the opener
// that finds no other holder makes it anew, zero-filled ("created").

#include "platform/sync/HeldMapping.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class NamedBlock {
public:
    // Opens the block, making it with `size` zero bytes when nobody holds it;
    // later openers get the existing size whatever they ask. Nothing, with the
    // last error set, on failure; where a wait ran out, timedOutFile gets the file waited for.
    [[nodiscard]] static std::optional<NamedBlock> open(std::string_view name, std::size_t size,
                                                        std::string* timedOutFile = nullptr,
                                                        const WaitLimit& limit = kObjectGuardWaitMs);

    [[nodiscard]] std::span<BYTE> bytes() const { return m_mapping.bytes(); }
    [[nodiscard]] bool created() const { return m_mapping.created(); }
    [[nodiscard]] mode_t narrowedFrom() const { return m_mapping.narrowedFrom(); }
    [[nodiscard]] std::optional<ObjectSecurity> security() const { return m_mapping.security(); }
    [[nodiscard]] bool setSecurity(const ObjectSecurity& security) const {
        return m_mapping.setSecurity(security);
    }

private:
    explicit NamedBlock(HeldMapping mapping) : m_mapping(std::move(mapping)) {}

    HeldMapping m_mapping;
};

} // namespace platform
