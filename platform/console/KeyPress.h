#pragma once
// Waiting for one key on the console, without echo.

namespace platform::console {

// Reads one key from the descriptor: from a terminal as soon as it is
// pressed, without echo and without waiting for Enter; from a pipe or file
// one byte. Returns false when the input has ended or cannot be read.
bool waitForKeyPress(int fd);

} // namespace platform::console
