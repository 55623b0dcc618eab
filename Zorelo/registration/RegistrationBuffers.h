#pragma once
// The application's two registration buffers: the record the wizard fills
// and the older document that carries the unit's serial number to it.

#include "Zorelo/registration/RegistrationDocument.h"
#include "Zorelo/registration/RegistrationRecord.h"

struct RegistrationBuffers {
    RegistrationDocument document{};
    RegistrationRecord record{};

    // Both become all zero, so that a wizard run starts from an empty record.
    void ZeroRegDocs(const char* caller);
};
