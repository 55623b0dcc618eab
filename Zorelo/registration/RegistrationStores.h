#pragma once
// The wizard's records under "Registration" of the sync settings key, one
// value per unit named by the record's serial text.

#include "Zorelo/registration/RegistrationRecord.h"
#include "platform/WinTypes.h"

#include <string>

// Stores the 720 bytes; FALSE when the record has no serial text or the
// registry refused.
[[nodiscard]] BOOL WriteRegistrationRecord(const RegistrationRecord& record);
// Reads the serial text's record into the buffer; a missing record leaves the
// buffer as it was. Always 1: the caller tells by the buffer.
BOOL ReadRegistrationRecord(const std::string& serialText, RegistrationRecord& record);
