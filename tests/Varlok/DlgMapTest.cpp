/*
 * Looks up string ids in a dialog map by dialog and control and compares them with a table of
 * known answers. The table leans towards the odd cases: duplicates, rows without text and ids the
 * map lacks.
 */
#include "Varlok/CDlgMap.h"
#include "resource_ids/RegistrationIds.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

struct Lookup {
    int dialog;
    int control;
    DWORD expected;
    const char* why;
};

constexpr DWORD kNone = CDlgMap::kNotFound;

// Dialog 0 selects the caption rows, where the control column holds the dialog's id: {0, 115} asks
// for the caption of dialog 115. Where several rows match, the first one decides, so the order of
// the map's rows is part of what is tested.
constexpr Lookup kLookups[] = {
    {0, 115, 115, "a caption row"},
    {115, 1122, 34233, "a control sharing a string with others"},
    {115, 5125, 5125, "a control that is its own string"},
    {0, 105, 33675, "the first caption row wins over the later block's 113"},
    {IDD_TORVASYNC, IDC_VERSION, 386, "the first row wins over the later 522"},
    {IDD_TORVASYNC, IDC_SERIAL, 254, ""},
    {0, IDD_TORVASYNC, IDS_AUTO_CORVANTIS_SYNC, ""},
    {0, IDD_DOWNLOAD_PROGRESS, kNone, "a caption without text"},
    {135, 837, kNone, "a listed control without text"},
    {113, -1, 266, "statics without an id match the first row of their dialog only"},
    {131, 65535, kNone, "the plain form's statics match no row"},
    {IDD_ABOUT_GENERIC, IDC_GENERIC_APPLICATION_NAME, kNone, "the About box fills its own texts"},
    {IDD_REG_WELCOME, IDC_MANDATORY_NOTE, 489, "a control of a later block"},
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
