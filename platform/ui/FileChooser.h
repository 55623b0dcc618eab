#pragma once
// The file dialog in its Save form: a default extension, an initial name,
// filters, a title; asks before a file is overwritten.

#include <QWidget>

#include <optional>
#include <string>

namespace platform::ui {

struct SaveFileRequest {
    std::string title;
    std::string defaultExtension; // without the dot
    std::string initialName;
    std::string filter; // "Text files (*.txt);;All files (*)"
};

// The chosen full path, or nothing when the user cancelled.
[[nodiscard]] std::optional<std::string> ChooseSaveFile(QWidget* parent, const SaveFileRequest& request);

} // namespace platform::ui
