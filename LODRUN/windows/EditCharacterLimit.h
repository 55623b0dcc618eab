#pragma once
// A limit on the characters an edit control holds, counted as the text is
// stored: an edit that passes it keeps only as much of what was typed or
// pasted as fits. A longer text the control already held stays, but does
// not grow.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

// The stored form of a control's UTF-8 text.
using StoredForm = std::function<std::string(std::string_view)>;

// For a line edit or a plain-text edit; no stored form: the text as it stands.
void LimitCharacters(QWidget* edit, std::size_t most, StoredForm stored = {});
