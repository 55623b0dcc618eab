#pragma once
// The progress callback of the long device transfers: each step goes to the
// main dialog as WM_UPDATE_PROGRESS(percent, 0).

void ReportProgress(int percent);
