#pragma once
// The journey program's toolbar and images: the main window's toolbar with
// its strip, the images of its tree and list, the sort marks of its list
// header and its program icon (ids in resource_ids/JourneyIds.h).

#include "platform/ui/MenuTemplate.h"

#include <QIcon>
#include <QImage>

namespace saplow {

extern const platform::ui::ToolbarTemplate kToolbar110;

[[nodiscard]] QImage drawJourneyToolbar();     // IDR_LODRUN_MAINFRAME
[[nodiscard]] QImage drawJourneySmallImages(); // IDB_JOURNEY_SMALL_IMAGES: 16-pixel images
[[nodiscard]] QImage drawJourneyLargeImages(); // IDB_JOURNEY_LARGE_IMAGES: 32-pixel images
[[nodiscard]] QIcon drawSortAscendingIcon();   // IDI_SORT_ASCENDING
[[nodiscard]] QIcon drawSortDescendingIcon();  // IDI_SORT_DESCENDING
[[nodiscard]] QIcon drawJourneyProgramIcon();  // IDR_LODRUN_MAINFRAME

// Images of the strips: four for the rows of the types (the root shares the
// first), then a journey and a point.
inline constexpr int kJourneyImageCount = 6;

} // namespace saplow
