#pragma once
// Whether a descriptor has something to read now.

#include <poll.h>

namespace testing_support {

inline bool readable(int descriptor) {
    pollfd entry{descriptor, POLLIN, 0};
    return poll(&entry, 1, 0) == 1;
}

} // namespace testing_support
