#pragma once
// The Qt application of a windowed program, made so that a program with no
// display to draw on says so and ends instead of aborting.

#include <QApplication>

#include <memory>

// Whether the environment names somewhere to draw: DISPLAY, WAYLAND_DISPLAY
// or a Qt platform of its own (QT_QPA_PLATFORM).
[[nodiscard]] bool DisplayNamed();

// The program's application; from here on a write past the file-size
// limit fails with EFBIG instead of ending the program, the main thread's
// stack has a limit (MainThreadStack.h), and numbers follow the C locale
// (LC_NUMERIC) whatever the environment's. When no display
// can be opened, one line on standard error says so and the process ends
// with exit code 1; what Qt says on the way is shown only when the
// application was made.
[[nodiscard]] std::unique_ptr<QApplication> MakeProgramApplication(int& argc, char** argv);
