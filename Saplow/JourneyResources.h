#pragma once
// The journey program's toolbar and images: toolbar 110 with its strip,
// the images of its tree and list (bitmaps 131 and 274), the sort marks of
// its list header (icons 148 and 149) and its program icon (110).

#include "platform/ui/MenuTemplate.h"

#include <QIcon>
#include <QImage>

namespace saplow {

extern const platform::ui::ToolbarTemplate kToolbar110;

[[nodiscard]] QImage drawJourneyToolbar();     // bitmap 110
[[nodiscard]] QImage drawJourneySmallImages(); // bitmap 131: 16-pixel images
[[nodiscard]] QImage drawJourneyLargeImages(); // bitmap 274: 32-pixel images
[[nodiscard]] QIcon drawSortAscendingIcon();   // icon group 148
[[nodiscard]] QIcon drawSortDescendingIcon();  // icon group 149
[[nodiscard]] QIcon drawJourneyProgramIcon();  // icon group 110

// Images of the strips: four for the rows of the types (the root shares the
// first), then a journey and a point.
inline constexpr int kJourneyImageCount = 6;

} // namespace saplow
