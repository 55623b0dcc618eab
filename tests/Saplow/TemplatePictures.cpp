// Writes a picture of every dialog template of the resource library, drawn
// offscreen, to the folder given: "template_pictures FOLDER" makes FOLDER/<id>.png.

#include "Saplow/SaplowResources.h"
#include "platform/console/HelpRequest.h"
#include "platform/ui/CDialog.h"
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kUsage = "usage: template_pictures FOLDER\n"
                               "  draws every dialog template of the resource library offscreen and\n"
                               "  writes FOLDER/<template id>.png, making FOLDER when missing\n";

} // namespace

int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    // A wrong argument count exits with 2 and the usage on stderr, apart from the 1 that a failed
    // attach or picture gives.
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Qt reads this variable while QApplication is constructed, so it has to be set first. The
    // last argument overwrites a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const auto saplow = AttachSaplow();
    if (!saplow) {
        std::fprintf(stderr, "the resource library could not be attached\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int failures = 0;
    // One bad template does not end the run: it is reported and counted, and the loop goes on to
    // the next.
    for (const platform::ui::DialogTemplate* t : SaplowResources().tables().dialogs) {
        const QString path = folder + QStringLiteral("/%1.png").arg(t->id);
        CDialog dialog(t->id);
        const bool made = dialog.Create();
        if (made)
            dialog.show();
        // The test of made comes first, so a dialog that was not created is never handed to the
        // picture writer.
        if (!made || !testing_support::saveFramedPicture(dialog, path)) {
            std::fprintf(stderr, "%s: not written\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
