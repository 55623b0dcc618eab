#pragma once
// The driver install tool's steps on the two driver packages of the
// installation's drivers folder, each logged with its result.

#include "platform/driverstore/DriverStore.h"
#include "tools/DriverTools/ReportSink.h"

#include <string>

void UninstallOne(platform::driverstore::DriverStore& store, ReportSink& log, const std::string& infPath);
void UninstallDriverPackages(platform::driverstore::DriverStore& store, ReportSink& log,
                             const std::string& driversFolder);
void InstallOne(platform::driverstore::DriverStore& store, ReportSink& log, const std::string& infPath,
                const std::string& driversFolder);
// Registers the drivers folder as a source of driver files, then installs
// both packages; nothing is installed when the registration fails.
void testInstall(platform::driverstore::DriverStore& store, ReportSink& log,
                 const std::string& driversFolder);
