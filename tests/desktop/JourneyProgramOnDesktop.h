#pragma once
// The journey program started on the real X server for a connected unit of
// type 0, "C00100001", over the journeys a test gives it.

#include "LODRUN/windows/CMainFrame.h"
#include "tests/LODRUN/windows/ProgramFixture.h"

#include <vector>

namespace journey_testing {

class JourneyProgramOnDesktop : public ProgramFixture {
protected:
    // The unit's points stored, the program started and its frame the active
    // window; null (the test failed) when it is not.
    CMainFrame* startWithPoints(const std::vector<Point>& points);
    // The same with journeys of every type.
    CMainFrame* startWithJourneys();
};

} // namespace journey_testing
