#pragma once

#include <QString>
#include <optional>

// Every modal question the editor asks goes through this interface, so that tests can
// answer it without a screen. The application's own implementation shows Qt's dialogs.

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Question, Warning };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct FileDialogSettings {
    QString title;         // "Open Map" or "Save Map"
    QString filter;        // "Quarrix Map|*.qxm": description and pattern
    QString defaultSuffix; // "qxm"
    QString fileName;      // offered at the start
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // `defaultButton` is 0 for the first button, 1 for the second. A box closed without
    // a choice answers as its last button (Cancel or No) would.
    virtual MessageAnswer message(const QString& text, MessageButtons buttons, MessageIcon icon,
                                  int defaultButton, const QString& caption) = 0;
    // One line of text; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& caption) = 0;
    // The chosen file's path; nullopt when cancelled.
    virtual std::optional<QString> openFileName(const FileDialogSettings& settings) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogSettings& settings) = 0;

    // What a box answers when its default button is taken.
    static MessageAnswer defaultAnswer(MessageButtons buttons, int defaultButton);

    // The program title, which captions message boxes that name no caption of their own.
    static QString programTitle();

    // Shorthands for the common boxes, captioned with the program title.
    void tell(const QString& text, MessageIcon icon = MessageIcon::None);
    bool askYesNo(const QString& text, MessageIcon icon = MessageIcon::Question);
};
