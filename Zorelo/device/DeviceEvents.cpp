/*
 * Passes device events on to the common event reporter, adding the current event level and giving
 * a null pointer when there is no frame.
 */
#include "Zorelo/device/DeviceEvents.h"

#include "common/EventReport.h"

void ReportDeviceEvent(const char* logText, DeviceEvent event, int severity, WORD category,
                       const char* portName, DWORD errorCode, std::span<const BYTE> frame) {
    ReportEventMsg(logText, 0, errorCode, portName, severity, category, event, CurrentEventLevel(),
                   static_cast<DWORD>(frame.size()), frame.empty() ? nullptr : frame.data(), true);
}
