#include "tests/support/HeldWrite.h"

#include "tests/support/SeccompFilter.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Writes to descriptors past standard error go to the supervisor.
constexpr FilteredCall kFileWrites[] = {{.number = __NR_write,
                                         .action = kHandedOver,
                                         .argument = 0,
                                         .test = FilteredCall::Test::AtLeast,
                                         .value = STDERR_FILENO + 1}};

// Whether the write goes to a regular file: a sanitizer probes memory with
// writes to a pipe of its own, which go through.
bool writesToARegularFile(const seccomp_notif& request) {
    struct stat target {};
    return stat(descriptorOf(request).c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

} // namespace

bool holdNextFileWrite() {
    return holdFirstCall(kFileWrites, writesToARegularFile, ENOSPC);
}

} // namespace testing_support
