/*
 * Defines the session's shared values and counts down the awaited answer bytes.
 */
#include "Zorelo/server/ServerSessionState.h"

std::atomic<DWORD> g_bUseLock{0};
std::atomic<BYTE> g_bWritingFirmware{0};
std::atomic<BYTE> g_bProgressEndsSync{1};
std::atomic<DWORD> g_dwExpectedAnswer{0};
std::mutex g_csServerLock;

DWORD CountDownExpectedAnswer(DWORD received) {
    DWORD expected = g_dwExpectedAnswer.load();
    DWORD left = 0;
    // A failed exchange reloads expected, so left is worked out afresh: 10 less 4 gives 6, less 12
    // gives 0.
    do {
        left = expected > received ? expected - received : 0;
    } while (!g_dwExpectedAnswer.compare_exchange_weak(expected, left));
    return left;
}
