// The read and the write of a unit's settings row bind their parameters to
// the members they share: each parameter a member of its own, and a field
// both calls pass the same member in both.

#include "database/ReadTorvaIISettings.h"
#include "database/WriteTorvaIISettings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Each parameter's member as its offset from the shared members.
template <class Procedure> std::map<std::string, std::ptrdiff_t> MemberOffsets() {
    Procedure procedure(nullptr);
    const auto* shared = reinterpret_cast<const char*>(static_cast<const SettingsRowMembers*>(&procedure));
    std::map<std::string, std::ptrdiff_t> offsets;
    for (const auto& field : Procedure::Table().parameters) {
        offsets[field.name] = static_cast<const char*>(field.resolve(procedure).member) - shared;
    }
    offsets.erase("[@RETURN_VALUE]"); // each class's own
    return offsets;
}

void ExpectAMemberEach(const std::map<std::string, std::ptrdiff_t>& offsets) {
    std::set<std::ptrdiff_t> seen;
    for (const auto& [name, offset] : offsets) {
        EXPECT_TRUE(seen.insert(offset).second) << name << " binds another parameter's member";
    }
}

TEST(SettingsCalls, EachParameterBindsAMemberOfItsOwnAndBothCallsBindTheSameOne) {
    const std::map<std::string, std::ptrdiff_t> read = MemberOffsets<CCallReadTorvaIISettings>();
    const std::map<std::string, std::ptrdiff_t> write = MemberOffsets<CCallWriteTorvaIISettings>();
    ExpectAMemberEach(read);
    ExpectAMemberEach(write);
    for (const auto& [name, offset] : write) {
        ASSERT_TRUE(read.contains(name)) << name;
        EXPECT_EQ(read.at(name), offset) << name;
    }
}

// Only the read's one-character flags are declared Char.
template <class Procedure> std::vector<std::string> CharTexts() {
    std::vector<std::string> names;
    for (const auto& field : Procedure::Table().parameters) {
        if (field.textType == platform::odbc::TextType::Char) {
            names.emplace_back(field.name);
        }
    }
    return names;
}

TEST(SettingsCalls, TheReadDeclaresOnlyItsFlagsCharAndTheWriteNoText) {
    EXPECT_EQ(CharTexts<CCallReadTorvaIISettings>(), std::vector<std::string>{"[@Flags]"});
    EXPECT_TRUE(CharTexts<CCallWriteTorvaIISettings>().empty());
}

} // namespace
