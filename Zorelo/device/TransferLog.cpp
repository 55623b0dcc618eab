/*
 * Turns transfer directions, bytes and error codes into log text through shared helpers, and can
 * raise the suite's trace level.
 */
#include "Zorelo/device/TransferLog.h"

#include "Varlok/CUtilities.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

const char* DirectionText(TransferDirection direction) {
    return direction == TransferDirection::receive ? "rx" : "tx";
}

std::string ByteText(BYTE byte) {
    std::string text;
    CUtilities::bytep2string(text, &byte);
    return text;
}

std::string TransferHexDump(const char* title, const BYTE* bytes, DWORD count) {
    std::string dump;
    CUtilities::HexDump(title, bytes, static_cast<int>(count), dump, 4, 16, true);
    return dump;
}

std::string ErrorCodeText(DWORD code) {
    return platform::errorLine(code, platform::formatString("unknown error %u", code));
}

void RaiseTraceLevel(const std::string& reason) {
    // With an application object the change goes through it and carries the reason; without one
    // only the level is stored and the reason is dropped.
    if (SuiteApplication* application = GetSuiteApplication())
        application->SetTraceLevel(TRACE_DEBUG4, reason.c_str());
    else
        StoreTraceLevel(TRACE_DEBUG4);
}
