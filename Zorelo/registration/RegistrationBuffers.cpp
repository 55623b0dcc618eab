/*
 * Clears both registration buffers in place and logs their addresses, cut to an unsigned, with the
 * caller's name to tell who cleared them.
 */
#include "Zorelo/registration/RegistrationBuffers.h"

#include "common/Utility.h"

#include <cstdint>

void RegistrationBuffers::ZeroRegDocs(const char* caller) {
    document.fill(0);
    record.fill(0);
    LogFormat(TRACE_INFO, "%s:%s zeroed regdocs 0x%x and 0x%x", caller, "ZeroRegDocs",
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(document.data())),
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(record.data())));
}
