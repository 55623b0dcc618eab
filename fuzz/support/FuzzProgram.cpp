/*
 * Builds one process-wide environment on first use and rewinds its log and clock before each
 * input. Construction order matters: TMPDIR is set before the temporary folder is made, and the
 * manual clock is installed before the application starts.
 */
#include "fuzz/support/FuzzProgram.h"

#include "common/Utility.h"

#include <cstdlib>
#include <unistd.h>

namespace fuzzing {
namespace {

constexpr std::time_t kStartTime = 1797318000;
constexpr const char* kMemoryFolder = "/dev/shm";

} // namespace

FuzzProgram::InMemoryTemp::InMemoryTemp() {
    if (::access(kMemoryFolder, W_OK) == 0)
        setenv("TMPDIR", kMemoryFolder, 1);
}

FuzzProgram& FuzzProgram::instance() {
    static FuzzProgram program;
    return program;
}

FuzzProgram::FuzzProgram() : m_clock(kStartTime) {
    // Before anything opens the store or a named object.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME"})
        setenv(variable, m_folder.path().c_str(), 1);
    m_application = std::make_unique<testing_support::TestApplication>();
    StoreTraceLevel(TRACE_DEBUG4);
}

void FuzzProgram::beginInput() {
    (void)::truncate(m_application->logPath().c_str(), 0);
    // Sleeps in the previous input moved the clock, so without this a result could depend on which
    // inputs ran earlier.
    m_clock.set(kStartTime);
}

} // namespace fuzzing
