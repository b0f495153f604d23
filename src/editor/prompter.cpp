#include "editor/prompter.h"

#include "document/qxrked.h"

MessageAnswer Prompter::defaultAnswer(MessageButtons buttons, int defaultButton) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return defaultButton == 0 ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return defaultButton == 0 ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

QString Prompter::programTitle() {
    return QString::fromLatin1(qx::ProgramTitle);
}

void Prompter::tell(const QString& text, MessageIcon icon) {
    message(text, MessageButtons::Ok, icon, 0, programTitle());
}

bool Prompter::askYesNo(const QString& text, MessageIcon icon) {
    return message(text, MessageButtons::YesNo, icon, 0, programTitle()) == MessageAnswer::Yes;
}
