#include "Varlok/CDlgMap.h"

#include <gtest/gtest.h>

namespace {

struct Lookup {
    int dialog;
    int control;
    DWORD expected;
    const char* why;
};

constexpr DWORD kNone = CDlgMap::kNotFound;

constexpr Lookup kLookups[] = {
    {0, 115, 115, "a caption row"},
    {115, 1122, 34233, "a control sharing a string with others"},
    {115, 5125, 5125, "a control that is its own string"},
    {0, 105, 33675, "the first caption row wins over the later block's 113"},
    {103, 386, 386, "the first row wins over the later 522"},
    {103, 385, 254, ""},
    {0, 103, 36015, ""},
    {0, 109, kNone, "a caption without text"},
    {135, 837, kNone, "a listed control without text"},
    {113, -1, 266, "statics without an id match the first row of their dialog only"},
    {131, 65535, kNone, "the plain form's statics match no row"},
    {276, 13006, kNone, "the About box fills its own texts"},
    {259, 37015, 489, "a control of a later block"},
    {111, 5160, 5160, "a later block of a dialog without a caption row"},
    {273, 37056, 354, ""},
    {999, 1, kNone, "an unknown dialog"},
    {115, 9999, kNone, "an unknown control"},
    {0, 141, kNone, "dialog 141's caption row has no text"},
};

TEST(DlgMap, GetIDSFindsTheFirstMatchingRow) {
    const CDlgMap map;
    for (const Lookup& lookup : kLookups)
        EXPECT_EQ(map.GetIDS(lookup.dialog, lookup.control), lookup.expected)
            << lookup.dialog << "/" << lookup.control << ": " << lookup.why;
}

} // namespace
