#include "common/ui/EndOnTermination.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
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

TEST(EndOnTermination, SigtermAndSigintEndTheLoopAndAreLogged) {
    testing_support::TestApplication application;
    const EndOnTermination endInOrder;
    for (const int signal : {SIGTERM, SIGINT}) {
        EXPECT_EQ(loopAfterSignal(signal), 0) << signal;
        EXPECT_THAT(application.logText(),
                    testing::HasSubstr("Signal " + std::to_string(signal) + ": the program ends in order"));
    }
}

// Before the loop runs, the signal waits for it.
TEST(EndOnTermination, ASignalBeforeTheLoopEndsItOnceItRuns) {
    testing_support::TestApplication application;
    const EndOnTermination endInOrder;
    std::raise(SIGTERM);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
