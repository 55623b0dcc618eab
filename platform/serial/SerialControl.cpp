#include "platform/serial/SerialControl.h"

#include <cerrno>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>

namespace platform::serial {
namespace {

bool lacksModemLines(int err) {
    return err == ENOTTY || err == EINVAL;
}

} // namespace

int takeExclusiveUse(int fd) {
    // TIOCEXCL alone does not stop a privileged opener; the lock does.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno;
    return ioctl(fd, TIOCEXCL) == 0 ? 0 : errno;
}

void releaseExclusiveUse(int fd) {
    // The terminal outlives this descriptor (a pseudo-terminal's master keeps it).
    (void)ioctl(fd, TIOCNXCL);
}

int applyModemLine(int fd, int line, ModemLine action) {
    if (action == ModemLine::asReported)
        return 0;
    const unsigned long request = action == ModemLine::raised ? TIOCMBIS : TIOCMBIC;
    if (ioctl(fd, request, &line) == 0)
        return 0;
    return lacksModemLines(errno) ? 0 : errno;
}

void requestLowLatency(int fd) {
    // USB-serial converters otherwise hold a short answer for up to 16 ms.
    serial_struct info{};
    if (ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    info.flags |= ASYNC_LOW_LATENCY;
    (void)ioctl(fd, TIOCSSERIAL, &info);
}

} // namespace platform::serial
