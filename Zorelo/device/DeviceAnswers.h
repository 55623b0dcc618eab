#pragma once
// Reading the device's answers: the wait for one character, and the reader
// that skips filler and error characters and reads the rest of an answer.

#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/WinTypes.h"

#include <ctime>

// Results of ReadDataFromDev.
enum : int {
    READ_OK = 0,
    READ_ERROR_BREAK = 1,    // give up
    READ_ERROR_CONTINUE = 2, // the request may be sent again
};

// Answers in percent of a transfer.
using ProgressCallback = void (*)(int percent);

// Polls the port for one character (any, or until the expected one comes).
// Returns -1 (WAIT_FAILED), 258 (WAIT_TIMEOUT) or the whole seconds left of
// the time-out (at most INT_MAX, and 257 for 258). lastByte gets the last
// byte read, 0 when none arrived. With a port name, an "RI" pair sets the
// ring flag.
int WaitForCharFromDev(int severity, const char* logText, const DevicePort& port, DWORD timeoutSeconds,
                       BYTE expected, const RunFlag& canRun, BYTE& lastByte, const char* portName = nullptr,
                       bool* ring = nullptr);

// What an answer read needs of the port and the calling thread.
struct ReadContext {
    int severity = 2; // TRACE_WARNING; of the event when waiting for the first byte fails
    const char* logText = "";
    DevicePort port;
    const char* portName = "none";
    DWORD timeout = 1; // T, seconds
    WORD category = 0;
    BYTE expectedFirst = 0; // 0: any
    const RunFlag* canRun = nullptr;
    ProgressCallback progress = nullptr;
};

// The state one answer read keeps, which the caller starts and may look at afterwards.
struct AnswerReadState {
    std::time_t startTime = 0;
    std::time_t lastByteTime = 0;
    int waitResult = 0;
    DWORD errorCharCount = 0;
    BYTE currentChar = 0;
};

// Reads one answer: its first byte (the expected one, or any) into
// buffer[0] and then toRead bytes from buffer[1]. bytesRead is toRead after a
// full read, 1 when the device gave a short answer. Returns READ_OK,
// READ_ERROR_BREAK or READ_ERROR_CONTINUE.
int ReadDataFromDev(const ReadContext& context, AnswerReadState& state, BYTE* buffer, DWORD toRead,
                    DWORD& bytesRead);

// Reads exactly count bytes into buffer, as the body of an answer whose start
// is already in hand: no byte has a meaning of its own, and neither has the
// context's expected byte. Ends when the device is silent for more than the time-out.
int ReadAnswerBody(const ReadContext& context, BYTE* buffer, DWORD count);
