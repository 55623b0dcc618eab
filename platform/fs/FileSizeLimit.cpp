/*
 * Sets SIGXFSZ to be ignored throughout the process, in every thread.
 */
#include "platform/fs/FileSizeLimit.h"

#include <csignal>

namespace platform {

void failWritesPastFileSizeLimit() {
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
