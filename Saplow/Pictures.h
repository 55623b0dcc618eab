#pragma once
// The library's bitmaps and icon groups, drawn at the sizes and colour
// depths the templates expect.

#include <QIcon>
#include <QImage>

#include <vector>

namespace saplow {

[[nodiscard]] QImage drawDevicePicture();      // bitmap 130: the main window's picture
[[nodiscard]] QImage drawJourneyPicture();     // bitmap 142: the journey program's picture
[[nodiscard]] QImage drawBanner();             // bitmap 13003: About boxes and registration pages
[[nodiscard]] QImage drawEnvelope();           // bitmap 13008
[[nodiscard]] QIcon drawSyncProgramIcon();     // icon group 37019
[[nodiscard]] QIcon drawSettingsProgramIcon(); // icon group 37020
// The images of the icon groups, in the group's order.
[[nodiscard]] std::vector<QImage> drawSyncProgramIconImages();
[[nodiscard]] std::vector<QImage> drawSettingsProgramIconImages();

} // namespace saplow
