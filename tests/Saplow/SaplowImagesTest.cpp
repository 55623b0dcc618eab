/*
 * Checks the pictures that the library hands out: bitmaps, icon images and toolbar strips. Size,
 * depth and colour table are compared with fixed expectations, and the bitmaps are sampled to see
 * that something is drawn in them. Ids that the library does not hold are asked for too, and must
 * give a null result.
 */
#include "Saplow/Pictures.h"
#include "Saplow/SaplowResources.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace saplow::ids;

struct Expected {
    int width;
    int height;
    int depth;   // bits per pixel as stored
    int colours; // most colours in its table, 0 for direct colour
};

// Zero colours asks for no colour table at all. Otherwise the number is an upper limit, so a
// picture that needs fewer colours still passes.
bool matches(const QImage& image, const Expected& e) {
    return image.width() == e.width && image.height() == e.height && image.depth() == e.depth &&
           (e.colours == 0 ? image.colorCount() == 0 : image.colorCount() <= e.colours);
}

struct BitmapCase {
    UINT id;
    Expected expected;
};

// 16 colours and transparency; 256 colours; monochrome.
constexpr int kSixteen = 17;
constexpr int kTwoFiftySix = 256;

// Strip widths are written as a count times the width of one image: 11 * 16 is 176 pixels.
constexpr BitmapCase kBitmaps[] = {
    {IDB_DEVICE, {260, 175, 24, 0}},
    {142, {450, 255, 24, 0}},
    {IDB_BANNER, {413, 70, 24, 0}},
    {13008, {48, 48, 8, kSixteen}},
    // The journey program's toolbar strip, tree and list images.
    {110, {11 * 16, 15, 8, kTwoFiftySix}},
    {131, {6 * 16, 16, 8, kTwoFiftySix}},
    {274, {6 * 32, 32, 8, kTwoFiftySix}},
};

TEST(SaplowImages, BitmapsHaveTheirSizesAndColourDepths) {
    for (const BitmapCase& bitmap : kBitmaps) {
        const QImage image = SaplowResources().findBitmap(bitmap.id);
        EXPECT_TRUE(matches(image, bitmap.expected))
            << bitmap.id << ": " << image.width() << "x" << image.height() << " depth " << image.depth()
            << " colours " << image.colorCount();
    }
    EXPECT_TRUE(SaplowResources().findBitmap(128).isNull());
    // The sync program asks for a toolbar that the library does not hold: its bar stays empty.
    EXPECT_TRUE(SaplowResources().findBitmap(IDR_SYNC_TOOLBAR).isNull());
    EXPECT_EQ(SaplowResources().findToolbar(IDR_SYNC_TOOLBAR), nullptr);
}

TEST(SaplowImages, IconGroupsHoldTheirImagesInOrder) {
    const std::vector<Expected> sync = {{50, 50, 8, kSixteen},     {32, 32, 8, kTwoFiftySix},
                                        {16, 16, 8, kSixteen},     {32, 32, 8, kSixteen},
                                        {48, 48, 8, kTwoFiftySix}, {32, 32, 1, 2}};
    const std::vector<QImage> syncImages = saplow::drawSyncProgramIconImages();
    // The loop below indexes both lists, so unequal lengths have to stop the test first.
    ASSERT_EQ(syncImages.size(), sync.size());
    for (std::size_t i = 0; i < sync.size(); ++i)
        EXPECT_TRUE(matches(syncImages[i], sync[i])) << "image " << i;
    const std::vector<QImage> settings = saplow::drawSettingsProgramIconImages();
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_TRUE(matches(settings[0], {32, 32, 8, kSixteen}));
    EXPECT_TRUE(matches(settings[1], {16, 16, 8, kSixteen}));
    EXPECT_FALSE(SaplowResources().findIconGroup(IDR_MAINFRAME_ZORELO).isNull());
    EXPECT_FALSE(SaplowResources().findIconGroup(37020).isNull());
    EXPECT_TRUE(SaplowResources().findIconGroup(128).isNull()) << "the library holds no icon 128";
    for (UINT journeyIcon : {110u, 148u, 149u})
        EXPECT_FALSE(SaplowResources().findIconGroup(journeyIcon).isNull()) << journeyIcon;
}

TEST(SaplowImages, EveryToolbarButtonHasItsImageInTheStrip) {
    for (const platform::ui::ToolbarTemplate* toolbar : SaplowResources().tables().toolbars) {
        int buttons = 0;
        // A separator stands among the commands but has no picture, so it adds 0. Eleven buttons
        // of 16 pixels need a strip of exactly 176, however many separators lie between them.
        for (UINT command : toolbar->commands)
            buttons += command != platform::ui::kToolbarSeparator;
        EXPECT_EQ(SaplowResources().findBitmap(toolbar->imageId).width(), buttons * toolbar->buttonWidth)
            << toolbar->id;
    }
}

TEST(SaplowImages, AreDrawnNotBlank) {
    for (const BitmapCase& bitmap : kBitmaps) {
        const QImage image = SaplowResources().findBitmap(bitmap.id).convertToFormat(QImage::Format_ARGB32);
        std::set<QRgb> colours;
        // Every third pixel each way is enough: a 260 x 175 picture gives 87 * 59 = 5133 samples.
        // At least four different colours must turn up, and a null image fails because it gives no
        // samples.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 3u) << bitmap.id;
    }
}

} // namespace
