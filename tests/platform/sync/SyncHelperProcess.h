#pragma once
// Starts the tests' helper program for named objects (SyncObjectHelper.cpp).

#include "tests/support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

[[nodiscard]] inline std::unique_ptr<ChildProcess>
startSyncHelper(const std::vector<std::string>& arguments) {
    return std::make_unique<ChildProcess>(helperProgram("sync_object_helper"), arguments);
}

} // namespace testing_support
