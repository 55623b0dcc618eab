/*
 * Posts a transfer's percentage to the main dialog, passing the number on as given.
 */
#include "Zorelo/device/ProgressReport.h"

#include "Zorelo/device/DeviceThreadPosts.h"
#include "common/WindowMessages.h"

void ReportProgress(int percent) {
    PostToDialog("ReportProgress", WM_UPDATE_PROGRESS, static_cast<WPARAM>(percent), 0);
}
