#pragma once
// What the registration wizard's pages share: the application's translations
// and registration buffers, link labels, radio groups and edit limits.

#include "Zorelo/registration/RegistrationBuffers.h"
#include "common/ui/CLabelCtrl.h"
#include "platform/WinTypes.h"
#include "platform/ui/CDialog.h"

#include <cstddef>
#include <initializer_list>
#include <string>

class CTranslationsManager;

// Null when the program has none.
[[nodiscard]] CTranslationsManager* WizardTranslations();
// The text in the current language; empty without translations.
[[nodiscard]] std::string WizardText(UINT textId);
// Null outside the sync program.
[[nodiscard]] RegistrationBuffers* WizardBuffers();

// Underlined blue text with a link cursor that tells its page of a click
// instead of opening its own text.
void MakeLinkLabel(CLabelCtrl& label);
// The maker's addresses as the only links the desktop is asked to open.
[[nodiscard]] std::string WebLink(const std::string& address);
[[nodiscard]] std::string MailLink(const std::string& address);

// The index of the checked radio among the ids; -1 when none is.
[[nodiscard]] int CheckedRadio(const CDialog& page, std::initializer_list<int> ids);
// Checks the radio at the index, or none for -1.
void CheckRadio(CDialog& page, std::initializer_list<int> ids, int index);

// An edit takes no more characters than its record field has bytes.
void LimitToWidth(CDialog& page, int controlId, std::size_t width);
