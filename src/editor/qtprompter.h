#pragma once

#include "editor/prompter.h"

#include <QPointer>
#include <QWidget>

// The real dialogs: QMessageBox with the requested buttons, icon and default button,
// QInputDialog, and QFileDialog.
class QtPrompter : public Prompter {
public:
    void setParent(QWidget* parent) { parent_ = parent; }

    MessageAnswer message(const QString& text, MessageButtons buttons, MessageIcon icon,
                          int defaultButton, const QString& caption) override;
    std::optional<QString> input(const QString& prompt, const QString& caption) override;
    std::optional<QString> openFileName(const FileDialogSettings& settings) override;
    std::optional<QString> saveFileName(const FileDialogSettings& settings) override;

private:
    QPointer<QWidget> parent_;
};
