/*
 * Requests go to a simulated device whose answers are disturbed in chosen ways, and the bytes that
 * come back are compared with what each disturbance should leave of them. The table test keeps one
 * device and one host line for its whole run and swaps the fault plan between cases. The other
 * tests put a fault or pacing into the options, which has to happen before startDevice passes them
 * on.
 */
#include "tests/sim/DeviceFixture.h"

namespace sim_tests {
namespace {

struct FaultCase {
    const char* name;
    sim::FaultPlan plan;
    // Answers to three keep-alives in a row; "" for none.
    std::array<const char*, 3> answers;
};

// The callback edits a default plan, so a table row names just the fields it changes and can still
// be written as one expression in the initialiser list.
sim::FaultPlan plan(auto setUp) {
    sim::FaultPlan faults;
    setUp(faults);
    return faults;
}

std::vector<FaultCase> faultCases() {
    using sim::Countdown;
    return {
        {"silence once", plan([](auto& f) { f.silence = Countdown(1); }), {"", "BB FF", "BB FF"}},
        {"silence always", plan([](auto& f) { f.silence = Countdown(Countdown::kAlways); }), {"", "", ""}},
        {"FD FF twice", plan([](auto& f) { f.refuseResend = Countdown(2); }), {"FD FF", "FD FF", "BB FF"}},
        {"FE FF once", plan([](auto& f) { f.refuseCorrupt = Countdown(1); }), {"FE FF", "BB FF", "BB FF"}},
        {"leading FC",
         plan([](auto& f) { f.leadingErrorChar = Countdown(1); }),
         {"FC BB FF", "BB FF", "BB FF"}},
        {"garbage",
         plan([](auto& f) {
             f.garbage = Countdown(Countdown::kAlways);
             f.garbageBytes = {0x41, 0x54};
         }),
         {"41 54 BB FF", "41 54 BB FF", "41 54 BB FF"}},
        {"slow line", plan([](auto& f) { f.byteDelay = 5ms; }), {"BB FF", "BB FF", "BB FF"}},
    };
}

class DeviceFaultsTest : public DeviceFixture {};

TEST_F(DeviceFaultsTest, EachFaultShowsOnTheRequestsItIsMeantFor) {
    startDevice();
    for (const auto& c : faultCases()) {
        device->setFaults(c.plan);
        // The countdown runs down across these requests: with refuseResend at 2, the first two
        // answers are FD FF and the third is BB FF.
        for (const char* expected : c.answers) {
            host->sendHex(kKeepAlive);
            const auto want = hex(expected);
            // A missing answer is looked for a little longer than an answer takes to come.
            const auto got = want.empty() ? host->readFor(150ms) : host->read(want.size());
            EXPECT_EQ(sim::toHex(got), sim::toHex(want)) << c.name;
        }
    }
}

TEST_F(DeviceFaultsTest, BadChecksumSpoilsOnlyCheckedAnswers) {
    options.faults.badChecksum = sim::Countdown(1);
    startDevice();
    EXPECT_EQ(exchange(kKeepAlive, 2), hex("BB FF")) << "an acknowledgement has no checksum to spoil";
    // The keep-alive did not use up the count of 1, so this first checked answer is the spoiled
    // one. It keeps its full 18 bytes, and the next answer is good again.
    const auto spoiled = exchange(kGetDetails, 18);
    ASSERT_EQ(spoiled.size(), 18u);
    EXPECT_FALSE(checkedAnswerHolds(spoiled));
    EXPECT_TRUE(checkedAnswerHolds(exchange(kGetDetails, 18)));
}

TEST_F(DeviceFaultsTest, PacedOutputStillArrivesWhole) {
    options.paceOutput = true;
    options.lineRate = 57600;
    startDevice();
    EXPECT_TRUE(checkedAnswerHolds(exchange(kGetSettings, 1028)));
}

} // namespace
} // namespace sim_tests
