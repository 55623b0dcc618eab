/*
 * Each override appends its name and arguments to one list before it returns its own preset
 * result, so the list shows the order of calls across all four kinds. A test sets the fields
 * before the code under test runs and reads the list afterwards; a result stays in force until the
 * test changes it.
 */
#pragma once
// A driver store that answers every call with the result a test gives it,
// and records the calls.

#include "platform/driverstore/DriverStore.h"

#include <string>
#include <vector>

namespace testing_support {

class ScriptedDriverStore : public platform::driverstore::DriverStore {
public:
    DWORD installResult = 0;
    DWORD uninstallResult = 0;
    DWORD sourceListResult = 0;
    DWORD copyResult = 0;
    // Handed out by both InstallPackage and UninstallPackage, whatever result they return.
    bool needReboot = false;
    // One entry a call, failed ones included, such as "install a.inf 0".
    std::vector<std::string> calls;

    DWORD InstallPackage(const std::string& infPath, DWORD flags, bool& reboot) override {
        calls.push_back("install " + infPath + " " + std::to_string(flags));
        reboot = needReboot;
        return installResult;
    }
    DWORD UninstallPackage(const std::string& infPath, DWORD flags, bool& reboot) override {
        calls.push_back("uninstall " + infPath + " " + std::to_string(flags));
        reboot = needReboot;
        return uninstallResult;
    }
    DWORD AddToSourceList(DWORD flags, const std::string& folder) override {
        calls.push_back("source " + folder + " " + std::to_string(flags));
        return sourceListResult;
    }
    DWORD CopyOemInf(const std::string& infPath, const std::string& mediaLocation, DWORD mediaType,
                     DWORD copyStyle) override {
        calls.push_back("copy " + infPath + " " + mediaLocation + " " + std::to_string(mediaType) + " " +
                        std::to_string(copyStyle));
        return copyResult;
    }
};

} // namespace testing_support
