#include "app/recoveryoffer.h"

#include "app/frmmain.h"
#include "app/prompter.h"
#include "app/recoverykeeper.h"
#include "app/recoverystore.h"
#include "document/atomicfile.h"
#include "document/mapfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace recovery {

namespace {

qx::Expected<qx::MapDocument> readCopy(const FoundCopy& copy, const qx::MapDocument& previous) {
    if (!copy.record.ok())
        return qx::Failure{copy.record.error()};
    const auto bytes = qx::readWholeFile(QFile::encodeName(copy.files.map).toStdString());
    if (!bytes.ok())
        return qx::Failure{bytes.error()};
    qx::MapReadOptions options;
    options.confirmNewerVersion = [] { return true; }; // written by this editor
    return qx::readMapFile(bytes->bytes(), previous, options);
}

void reportDamaged(Prompter& prompter, const FoundCopy& copy, const std::string& failure) {
    const QString kept = setAside(copy.files);
    prompter.tell(QStringLiteral("A recovery copy could not be read: %1\nIt has been kept as %2.")
                      .arg(QString::fromStdString(failure), QDir::toNativeSeparators(kept)),
                  MessageIcon::Warning);
}

// What Open does with a map it has read, then the copy's changes and file name on top.
void restore(frmMain& main, qx::MapDocument map, const qx::RecoveryRecord& record) {
    EditorDocument& document = main.document();
    const QString path = record.mapPath
                             ? QFile::decodeName(QByteArray::fromStdString(*record.mapPath))
                             : document.mapPath();
    document.replaceMap(std::move(map), path);
    main.InitView();
    main.document().markClean(record.dirtyFlags);
}

} // namespace

QString recoverQuestion(const QString& mapPath, qint64 writtenAt) {
    const QString map =
        mapPath.isEmpty() ? QStringLiteral("a new map") : QFileInfo(mapPath).fileName();
    const QString when =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(writtenAt), QLocale::ShortFormat);
    return QStringLiteral("Unsaved changes to %1 from %2 were found. Recover them?").arg(map, when);
}

bool offerLeftCopies(frmMain& main, RecoveryKeeper& keeper) {
    Prompter& prompter = main.prompter();
    for (const FoundCopy& copy : leftCopies()) {
        auto map = readCopy(copy, main.state().doc);
        if (!map.ok()) {
            reportDamaged(prompter, copy, map.error());
            continue;
        }
        const qx::RecoveryRecord& record = *copy.record;
        const QString path = record.mapPath
                                 ? QFile::decodeName(QByteArray::fromStdString(*record.mapPath))
                                 : QString();
        if (!prompter.askYesNo(recoverQuestion(path, record.writtenAt))) {
            remove(copy.files);
            continue;
        }
        restore(main, std::move(*map), record);
        // This editor's own copy stands before the old one goes; if it cannot be written,
        // the old one stays for the next start.
        keeper.writeNow();
        if (keeper.flush())
            remove(copy.files);
        return true;
    }
    return false;
}

} // namespace recovery
