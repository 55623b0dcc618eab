#pragma once
// The settings program's handlers of the user's actions let no exception out
// to the event loop: its text is logged and shown, and the program goes on.

#include <functional>

void RunUserHandler(const char* handlerName, const std::function<void()>& handler);
