#include "common/ui/EndOnTermination.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gmock/gmock.h>

#include <csignal>

namespace {

// The loop's result: 0 when the signal ended it, 99 when nothing did.
int loopAfterSignal(int signal) {
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
}

TEST(EndOnTermination, EachTerminationSignalEndsTheLoopAndIsLogged) {
    testing_support::TestApplication application;
    const EndOnTermination endInOrder;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EQ(loopAfterSignal(signal), 0) << signal;
        EXPECT_THAT(application.logText(),
                    testing::HasSubstr("Signal " + std::to_string(signal) + ": the program ends in order"));
    }
}

// A program started to ignore hang-ups (nohup) goes on ignoring them.
TEST(EndOnTermination, AnIgnoredHangUpStaysIgnored) {
    testing_support::TestApplication application;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    {
        const EndOnTermination endInOrder;
        struct sigaction current {};
        ASSERT_EQ(sigaction(SIGHUP, nullptr, &current), 0);
        EXPECT_EQ(current.sa_handler, SIG_IGN);
    }
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGHUP, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

// Before the loop runs, the signal waits for it.
TEST(EndOnTermination, ASignalBeforeTheLoopEndsItOnceItRuns) {
    testing_support::TestApplication application;
    const EndOnTermination endInOrder;
    std::raise(SIGTERM);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
}

// A start-up's dialog before the main loop runs: the signal closes it as
// cancelled, one shown afterwards ends at once, and the loop ends at once.
TEST(EndOnTermination, BeforeTheLoopASignalClosesEveryModalDialog) {
    testing_support::TestApplication application;
    EndOnTermination endInOrder;
    QDialog dialog;
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(99); });
    EXPECT_EQ(dialog.exec(), IDCANCEL);
    EXPECT_TRUE(endInOrder.requested());
    QDialog later;
    QTimer::singleShot(5000, &later, [&later] { later.done(99); });
    EXPECT_NE(later.exec(), 99);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(endInOrder.runMainLoop(), 0);
}

} // namespace
