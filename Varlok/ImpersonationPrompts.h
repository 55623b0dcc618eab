#pragma once
// The questions impersonation may put to the user, asked by the window layer.

#include <string>

class CGetUserCredentials;

enum class PromptButtons { ok, yesNo };
enum class PromptAnswer { ok, cancel, yes, no, notShown };

class ImpersonationPrompts {
public:
    virtual ~ImpersonationPrompts() = default;

    // Shows the credentials dialog modally: ok, cancel, or notShown.
    virtual PromptAnswer showCredentials(CGetUserCredentials& dialog) = 0;
    // A message box with the given buttons.
    virtual PromptAnswer showMessage(const std::string& text, PromptButtons buttons) = 0;
};
