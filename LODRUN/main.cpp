// The journey program: the journeys of a device, cut from the points the
// sync program downloaded, in a tree and a list.

#include "LODRUN/document/LocalTimes.h"
#include "LODRUN/windows/CLodrunApp.h"
#include "common/ui/EndOnTermination.h"
#include "common/ui/ProgramApplication.h"
#include "common/ui/UnattendedMessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv) {
    PinLocalZone(); // before any thread runs
    const std::unique_ptr<QApplication> qtApplication = MakeProgramApplication(argc, argv);
    const auto unattended = AnswerBoxesWhenUnattended();
    EndOnTermination endInOrder;
    CLodrunApp application;
    switch (application.InitInstance()) {
    case JourneyStart::Failed:
        return 1;
    case JourneyStart::Ended:
        return 0;
    case JourneyStart::Run:
        break;
    }
    return endInOrder.runMainLoop();
}
