#pragma once
// The scan of the Windows folder for leftovers of the vendor's USB-serial
// driver: its system folders for the driver files, its INF store for
// copies of the vendor's INF files. Both driver tools run it.

#include "tools/DriverTools/ReportSink.h"

#include <string>

// The driver install tool's scan, writing to its log.
void FTFiles(bool reportOnly, ReportSink& log, const std::string& label);
// The pre-install tool's scan, writing to the console.
void manualUninstall(bool reportOnly, ReportSink& out);
