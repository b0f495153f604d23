#include "editor/qtprompter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

// "Quarrix Map|*.qxm" becomes Qt's "Quarrix Map (*.qxm)".
QString qtFilter(const QString& filter) {
    const auto parts = filter.split(QLatin1Char('|'));
    return parts.size() == 2 ? parts[0] + QStringLiteral(" (") + parts[1] + QLatin1Char(')')
                             : filter;
}

// Offers `fileName` in the dialog. A path whose folder does not exist (a save that failed
// for that reason) is offered from its nearest folder that does, so that taking it as it
// stands names the same path again; the dialog would otherwise cut it down to a name
// relative to the folder it shows.
void offerFile(QFileDialog& dialog, const QString& fileName) {
    const QFileInfo file(fileName);
    if (file.isRelative() || file.absoluteDir().exists()) {
        dialog.selectFile(fileName);
        return;
    }
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    dialog.setDirectory(folder);
    dialog.selectFile(QDir(folder).relativeFilePath(file.absoluteFilePath()));
}

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogSettings& settings,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, settings.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilter(settings.filter));
    dialog.setDefaultSuffix(settings.defaultSuffix);
    if (!settings.fileName.isEmpty())
        offerFile(dialog, settings.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

MessageAnswer QtPrompter::message(const QString& text, MessageButtons buttons, MessageIcon icon,
                                  int defaultButton, const QString& caption) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent_);
    // File names and typed texts in a message are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // Carriage returns alone separate the lines of the editor's messages.
    box.setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (buttons) {
    case MessageButtons::Ok:
        first = box.addButton(QMessageBox::Ok);
        box.setEscapeButton(first);
        break;
    case MessageButtons::OkCancel:
        first = box.addButton(QMessageBox::Ok);
        second = box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(second);
        break;
    case MessageButtons::YesNo:
        first = box.addButton(QMessageBox::Yes);
        second = box.addButton(QMessageBox::No);
        box.setEscapeButton(second);
        break;
    }
    box.setDefaultButton(defaultButton == 1 && second ? second : first);
    box.exec();
    const auto* clicked = box.clickedButton();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (buttons == MessageButtons::OkCancel)
        return clicked == first ? MessageAnswer::Ok : MessageAnswer::Cancel;
    return clicked == first ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& caption) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtPrompter::openFileName(const FileDialogSettings& settings) {
    return runFileDialog(parent_, settings, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompter::saveFileName(const FileDialogSettings& settings) {
    return runFileDialog(parent_, settings, QFileDialog::AcceptSave);
}
