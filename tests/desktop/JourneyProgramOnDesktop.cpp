#include "tests/desktop/JourneyProgramOnDesktop.h"

#include "tests/desktop/DesktopChecks.h"

#include <gtest/gtest.h>

namespace journey_testing {
namespace {

constexpr DWORD kSerialC00100001 = (DWORD{'C'} << 24) | (1u << 16) | 1u;

} // namespace

CMainFrame* JourneyProgramOnDesktop::startWithPoints(const std::vector<Point>& points) {
    addPoints(addDevice("C00100001"), points);
    connectDevice(kSerialC00100001, 0);
    CLodrunApp* app = start();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    EXPECT_TRUE(frame && desktop_testing::waitUntilActive(*frame));
    return frame;
}

} // namespace journey_testing
