#pragma once
// What a program says when the named objects by which the suite's programs
// meet cannot be used: what it cannot do, the object's file or folder, and
// the reason, each in a paragraph of its own.

#include <string>

[[nodiscard]] std::string UnusableObjectsText(const std::string& what, const std::string& where,
                                              const std::string& reason);
