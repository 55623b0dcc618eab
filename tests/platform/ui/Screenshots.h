#pragma once
// Pictures of windows for people to look at: the window as the offscreen
// platform draws it, at the screen's pixel ratio, in a plain frame with its
// caption, written as PNG files to the build folder's "screenshots".

#include <QWidget>

#include <string>

namespace testing_support {

// Returns the file written, or an empty text when it could not be written.
std::string saveScreenshot(QWidget& window, const std::string& name);

// Writes the framed picture to the path given; false when it could not.
bool saveFramedPicture(QWidget& window, const QString& path);

} // namespace testing_support
