/*
 * Runs a modal save dialog filled from the request and returns the first selected path as UTF-8,
 * or nothing when the dialog is not accepted.
 */
#include "platform/ui/FileChooser.h"

#include <QFileDialog>

namespace platform::ui {

std::optional<std::string> ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent, QString::fromStdString(request.title), QString(),
                       QString::fromStdString(request.filter));
    // The same dialog on every desktop, and one that tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without a suffix: with "txt", "notes" becomes "notes.txt" while
    // "notes.log" stays as it is.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace platform::ui
