/*
 * Stores one device with its points and reports it connected before the program starts, so both
 * are in place when its frame comes up.
 */
#include "tests/desktop/JourneyProgramOnDesktop.h"

#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace journey_testing {
namespace {

// 'C' is 0x43, so this is 0x43010001; it has to name the same unit as the text given to addDevice.
constexpr DWORD kSerialC00100001 = (DWORD{'C'} << 24) | (1u << 16) | 1u;

} // namespace

CMainFrame* JourneyProgramOnDesktop::startWithPoints(const std::vector<Point>& points) {
    addPoints(addDevice("C00100001"), points);
    connectDevice(kSerialC00100001, 0);
    // Wherever an earlier test left the pointer, the frame shows with none of its buttons under it.
    desktop_testing::movePointer(QGuiApplication::primaryScreen()->geometry().bottomLeft());
    CLodrunApp* app = start();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // EXPECT, as ASSERT cannot stand in a function that returns a value; a null frame fails here
    // without being dereferenced.
    EXPECT_TRUE(frame && desktop_testing::waitUntilActive(*frame));
    return frame;
}

CMainFrame* JourneyProgramOnDesktop::startWithJourneys() {
    return startWithPoints({{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                            {"2024-05-01 08:20:00", 51.1, 0.0, 0, 1},
                            {"2024-05-02 09:00:00", 51.1, 0.0, 1, 2},
                            {"2024-05-02 09:30:00", 51.2, 0.1, 0, 2},
                            {"2024-05-03 10:00:00", 51.2, 0.1, 1, 0},
                            {"2024-05-03 10:40:00", 51.3, 0.2, 0, 0}});
}

} // namespace journey_testing
