#pragma once
// The events the device link reports, and the one way it reports them.

#include "platform/WinTypes.h"

#include <span>

enum DeviceEvent : DWORD {
    EVENT_WAIT_FAILED = 0xC0020033,        // waiting for an answer byte failed
    EVENT_NO_ANSWER = 0x80020034,          // no answer within the read time-out
    EVENT_ERROR_CHARACTER = 0x80020035,    // the device sent its error character
    EVENT_BODY_READ_FAILED = 0xC0020036,   // reading the body of an answer failed
    EVENT_WRITE_FAILED = 0xC0020037,       // writing the request frame failed
    EVENT_REQUEST_WRITTEN = 0x40020038,    // information
    EVENT_ANSWER_READ = 0x40020039,        // information
    EVENT_OVERALL_TIMEOUT = 0x8002003A,    // the overall time-out of a request passed
    EVENT_REFUSED_FD = 0xC002003B,         // the device answered FD FF
    EVENT_REFUSED_FE = 0xC002003C,         // the device answered FE FF
    EVENT_UNEXPECTED_ANSWER = 0x8002003E,  // wrong acknowledgement, length or start byte
    EVENT_CHECKSUM_MISMATCH = 0xC002003F,  // answer checksum mismatch
    EVENT_SOCKET_SEND_FAILED = 0xC002004D, // socket send failed
    EVENT_SOCKET_RECV_FAILED = 0xC0020051, // socket receive failed
};

// Reports through the event reporters under the program's own name, with
// the port name as message text and the request frame (if any) as data.
void ReportDeviceEvent(const char* logText, DeviceEvent event, int severity, WORD category,
                       const char* portName, DWORD errorCode = 0, std::span<const BYTE> frame = {});
