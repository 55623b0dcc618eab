// The sync program: a hidden dialog behind an icon in the notification area.

#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/shell/SyncSwitches.h"
#include "common/ui/EndOnTermination.h"
#include "common/ui/ProgramApplication.h"
#include "common/ui/UnattendedMessageBoxes.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A request only tells the running program something: it needs no screen,
    // and a stop request never waits for one (a display named but not there).
    if (const SyncSwitches switches = EvaluateSyncSwitches(std::vector<std::string>(argv + 1, argv + argc));
        switches.stopRequest || (switches.startService && !DisplayNamed()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QApplication> qtApplication = MakeProgramApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvantis Sync"));
    QApplication::setQuitOnLastWindowClosed(false);
    const auto unattended = AnswerBoxesWhenUnattended();
    EndOnTermination endInOrder;

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CTorvaSyncApp application;
    switch (application.InitInstance(arguments)) {
    case StartOutcome::Failed:
    case StartOutcome::Refused:
    case StartOutcome::NotDone:
        return 1;
    case StartOutcome::Done:
        return 0;
    case StartOutcome::Run:
        break;
    }
    (void)endInOrder.runMainLoop();
    return application.ExitInstance();
}
