/*
 * Gathers the library's dialogs, menus, toolbar, bitmaps and icon groups into one constant module
 * and joins it to the application's resource chain. Templates are listed by address, while
 * pictures are listed as an id with the function that draws them, so building the tables draws
 * nothing. The module refers to the tables above it, and both public functions hand out that same
 * module.
 */
#include "Saplow/SaplowResources.h"

#include "Saplow/JourneyResources.h"
#include "Saplow/Pictures.h"
#include "Saplow/Templates.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/SettingsIds.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

namespace {

using namespace saplow;
using platform::ui::BitmapResource;
using platform::ui::IconGroupResource;
using platform::ui::ResourceModule;
using platform::ui::ToolbarTemplate;

// A dialog defined elsewhere does not belong to the module until its address stands here.
constexpr const DialogTemplate* kDialogs[] = {
    &kDialog100, &kDialog101, &kDialog103, &kDialog104, &kDialog105, &kDialog107, &kDialog109, &kDialog111,
    &kDialog113, &kDialog115, &kDialog117, &kDialog119, &kDialog124, &kDialog131, &kDialog133, &kDialog134,
    &kDialog135, &kDialog138, &kDialog139, &kDialog140, &kDialog141, &kDialog143, &kDialog234, &kDialog235,
    &kDialog255, &kDialog259, &kDialog260, &kDialog262, &kDialog263, &kDialog264, &kDialog267, &kDialog268,
    &kDialog269, &kDialog271, &kDialog272, &kDialog273, &kDialog274, &kDialog275, &kDialog276,
};

constexpr const MenuTemplate* kMenus[] = {
    &kMenu110, &kMenu113, &kMenu137, &kMenu145, &kMenu146, &kMenu150, &kMenu226, &kMenu227,
};

constexpr const ToolbarTemplate* kToolbars[] = {&kToolbar110};

// An id may recur in another table: IDR_LODRUN_MAINFRAME names a menu, a bitmap and an icon group.
constexpr BitmapResource kBitmaps[] = {
    {ids::IDR_LODRUN_MAINFRAME, drawJourneyToolbar},
    {ids::IDB_DEVICE, drawDevicePicture},
    {ids::IDB_JOURNEY_SMALL_IMAGES, drawJourneySmallImages},
    {ids::IDB_SPLASH, drawJourneyPicture},
    {ids::IDB_JOURNEY_LARGE_IMAGES, drawJourneyLargeImages},
    {ids::IDB_BANNER, drawBanner},
    {13008, drawEnvelope},
};

constexpr IconGroupResource kIconGroups[] = {
    {ids::IDR_LODRUN_MAINFRAME, drawJourneyProgramIcon},   {ids::IDI_SORT_ASCENDING, drawSortAscendingIcon},
    {ids::IDI_SORT_DESCENDING, drawSortDescendingIcon},    {ids::IDR_MAINFRAME_ZORELO, drawSyncProgramIcon},
    {ids::IDR_MAINFRAME_QUORLAN, drawSettingsProgramIcon},
};

constexpr ResourceModule kSaplow("Saplow", {kDialogs, kMenus, kToolbars, kBitmaps, kIconGroups});

} // namespace

const ResourceModule& SaplowResources() {
    return kSaplow;
}

std::optional<platform::ui::ResourceAttachment> AttachSaplow() {
    // The caller must keep the result, as dropping it ends the attachment.
    return platform::ui::ResourceAttachment::attach(kSaplow, platform::ui::ModuleRank::ResourceLibrary);
}
