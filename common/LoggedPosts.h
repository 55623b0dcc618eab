#pragma once
// The two roads by which every private message is posted: each writes one
// log line naming the message before it posts, so the line is there also
// when the post fails. A payload travels with its message and is freed by
// the message layer when the post fails.

#include "platform/WinTypes.h"
#include "platform/messages/Message.h"

#include <memory>

// Logged at level 5; the result of PostThreadMessage.
BOOL PostThreadMessageLogged(const char* caller, DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam,
                             std::unique_ptr<platform::MessagePayload> payload = nullptr);
// Logged at level 4; the result of PostMessage.
BOOL PostMessageLogged(const char* caller, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       std::unique_ptr<platform::MessagePayload> payload = nullptr);
