#pragma once
// What the store's tests share: a private folder for the named objects, a
// program log at the store's level, the block "SyncMemory" of 8120 bytes,
// and expected block images written out by hand.

#include "common/SharedMemory.h"
#include "common/Utility.h"
#include "platform/sync/NamedBlock.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using Bytes = std::vector<BYTE>;

// An expected block: header, entries in order, zeros elsewhere.
class BlockImage {
public:
    explicit BlockImage(DWORD size) : m_bytes(size) { put32(4, size); }

    BlockImage& entry(std::u16string_view name, const Bytes& data) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            m_bytes[m_end + 2 * i] = static_cast<BYTE>(name[i] & 0xFF);
            m_bytes[m_end + 2 * i + 1] = static_cast<BYTE>(name[i] >> 8);
        }
        put32(m_end + 80, static_cast<DWORD>(data.size()));
        std::copy(data.begin(), data.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_end + 84));
        m_end += 84 + data.size();
        put32(0, ++m_count);
        return *this;
    }
    BlockImage& raw(std::size_t offset, const Bytes& data) {
        std::copy(data.begin(), data.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(8 + offset));
        return *this;
    }
    [[nodiscard]] const Bytes& bytes() const { return m_bytes; }

private:
    void put32(std::size_t at, DWORD value) {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
    }

    Bytes m_bytes;
    std::size_t m_end = 8;
    DWORD m_count = 0;
};

// The bytes of an open block as another opener sees them.
inline Bytes blockBytes(const std::string& name) {
    const auto block = platform::NamedBlock::open(name, 1);
    if (!block || block->created())
        return {};
    return Bytes(block->bytes().begin(), block->bytes().end());
}

// Equal images, or the first offset where they differ.
inline testing::AssertionResult sameImage(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return testing::AssertionFailure()
                   << "offset " << i << ": " << int{actual[i]} << ", expected " << int{expected[i]};
    return testing::AssertionSuccess();
}

inline Bytes filled(std::size_t count, BYTE value) {
    return Bytes(count, value);
}

class TraceLevelScope {
public:
    explicit TraceLevelScope(int level) : m_previous(CurrentTraceLevel()) { StoreTraceLevel(level); }
    ~TraceLevelScope() { StoreTraceLevel(m_previous); }
    TraceLevelScope(const TraceLevelScope&) = delete;
    TraceLevelScope& operator=(const TraceLevelScope&) = delete;

private:
    int m_previous;
};

class SharedMemoryFixture : public testing::Test {
protected:
    static constexpr DWORD kSize = 8120;

    RuntimeFolder runtime;
    TestApplication application;
    TraceLevelScope level{TRACE_DEBUG4};
    CSharedMemory memory{"SyncMemory", kSize};

    [[nodiscard]] Bytes image() const { return blockBytes("SyncMemory"); }
};

} // namespace testing_support
