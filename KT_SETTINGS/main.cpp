// The settings program: the connected unit's settings on a tabbed sheet,
// handed back to the sync program on OK.

#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/FaultReporter.h"
#include "common/ui/EndOnTermination.h"
#include "common/ui/ProgramApplication.h"
#include "common/ui/UnattendedMessageBoxes.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::unique_ptr<QApplication> qtApplication = MakeProgramApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlan"));
    const auto unattended = AnswerBoxesWhenUnattended();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (IsFaultReportRequest(arguments))
        return RunFaultReporter(arguments);
    EndOnTermination endInOrder;
    CQuorlanApp application;
    return application.InitInstance(arguments);
}
