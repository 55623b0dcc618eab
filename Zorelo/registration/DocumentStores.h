#pragma once
// The operations on older registration documents. Nothing in the suite calls
// them; they are kept working on the older layout.

#include "Zorelo/registration/RegistrationDocument.h"
#include "platform/WinTypes.h"
#include "records/SettingsRecord.h"

// The unit's document under the user's settings key fills the owner texts
// that are empty (a text starting with a blank counts as empty and is
// emptied first). FALSE, settings untouched, when there is no document.
[[nodiscard]] BOOL ReadDocUserDetails(TorvaIISettings& settings);
// The owner texts that are not empty (after emptying those starting with a
// blank) go into the unit's document, which is written back whole.
[[nodiscard]] BOOL WriteDocUserDetails(TorvaIISettings& settings);
// Marks the document with the status and stores it in the machine's settings
// key under its serial text.
[[nodiscard]] BOOL WriteRegistrationDocument(RegistrationDocument& document, BYTE status);
