#pragma once
// Impersonation's questions put to the user in windows: the credentials
// dialog and the suite's message boxes, both modal on the GUI thread.

#include "Varlok/ImpersonationPrompts.h"

class WindowImpersonationPrompts final : public ImpersonationPrompts {
public:
    // notShown when there is no window to show it in or when asked from a
    // thread other than the GUI thread, which may make no windows.
    PromptAnswer showCredentials(CGetUserCredentials& dialog) override;
    // Asked from another thread, the box is shown later and the answer is
    // ok, or no for a question: a worker never waits on the user.
    PromptAnswer showMessage(const std::string& text, PromptButtons buttons) override;
};
