/*
 * Holds the first link call of either form, whatever its paths; the 0 names no error.
 */
#include "tests/support/HeldLink.h"

#include "tests/support/FileCalls.h"

namespace testing_support {
namespace {

bool anyLink(const seccomp_notif&) {
    return true;
}

} // namespace

bool holdNextLink() {
    return holdFirstCall(linkCalls(kHandedOver), anyLink, 0);
}

} // namespace testing_support
