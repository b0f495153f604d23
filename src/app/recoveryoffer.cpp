#include "app/recoveryoffer.h"

#include "app/frmmain.h"
#include "app/recoverykeeper.h"
#include "app/recoverystore.h"
#include "base/atomicfile.h"
#include "document/dirtyflags.h"
#include "document/mapfile.h"
#include "editor/prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <span>

namespace recovery {

namespace {

// Everything a map holds: what a copy without a side file has of unsaved changes.
constexpr std::uint16_t AllParts = qx::dirty::IconMap | qx::dirty::BlockShapes |
                                   qx::dirty::Functions | qx::dirty::Sprites | qx::dirty::Messages |
                                   qx::dirty::RobotStatistics;

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The map a copy holds, if it is the copy that was written: the side file's size and
// checksum match it, or, for a copy without them, it is a whole map file (what the writer
// makes of the map it reads is the copy again, byte for byte).
qx::Expected<qx::MapDocument> readCopy(const FoundCopy& copy, const qx::MapDocument& previous) {
    if (copy.hasSide && !copy.record.ok())
        return qx::Failure{copy.record.error()};
    if (!copy.hasMap)
        return qx::Failure{QStringLiteral("The map copy %1 is missing.")
                               .arg(nativePath(copy.files.map))
                               .toStdString()};
    const auto bytes = qx::readWholeFile(QFile::encodeName(copy.files.map).toStdString());
    if (!bytes.ok())
        return qx::Failure{bytes.error()};
    const auto check = copy.hasSide ? copy.record->copyCheck : std::nullopt;
    if (check && bytes->size() != check->size)
        return qx::Failure{"The copy has " + std::to_string(bytes->size()) + " bytes, not the " +
                           std::to_string(check->size) + " that were written."};
    if (check && qx::CopyCheck::of(bytes->bytes()) != *check)
        return qx::Failure{"The copy's bytes are not those that were written."};
    qx::MapReadOptions options;
    options.confirmNewerVersion = [] { return true; }; // written by this editor
    auto map = qx::readMapFile(bytes->bytes(), previous, options);
    if (!map.ok() || check)
        return map;
    const auto again = qx::writeMapFile(*map);
    if (!again.ok() || !sameBytes(*again, bytes->bytes()))
        return qx::Failure{"The copy is not a whole map file."};
    return map;
}

void reportDamaged(Prompter& prompter, const FoundCopy& copy, const std::string& failure) {
    const QString kept = setAside(copy.files);
    prompter.tell(QStringLiteral("A recovery copy could not be read: %1\nIt has been kept as %2.")
                      .arg(QString::fromStdString(failure), nativePath(kept)),
                  MessageIcon::Warning);
}

void reportNewer(Prompter& prompter, const FoundCopy& copy) {
    prompter.tell(QStringLiteral("The recovery copy %1 was written by a newer version of the "
                                 "editor. It is left as it is, for that version.")
                      .arg(nativePath(copy.files.map)),
                  MessageIcon::Information);
}

QString question(const QString& map, qint64 writtenAt) {
    const QString when =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(writtenAt), QLocale::ShortFormat);
    return QStringLiteral("Unsaved changes to %1 from %2 were found. Recover them?").arg(map, when);
}

QString mapPathOf(const qx::RecoveryRecord& record) {
    return record.mapPath ? QFile::decodeName(QByteArray::fromStdString(*record.mapPath))
                          : QString();
}

// What Open does with a map it has read, then the copy's changes and file name on top.
void restore(frmMain& main, qx::MapDocument map, const QString& mapPath, std::uint16_t flags) {
    EditorDocument& document = main.document();
    document.replaceMap(std::move(map), mapPath.isEmpty() ? document.mapPath() : mapPath);
    main.InitView();
    document.markClean(flags);
}

} // namespace

QString recoverQuestion(const QString& mapPath, qint64 writtenAt) {
    return question(mapPath.isEmpty() ? QStringLiteral("a new map") : QFileInfo(mapPath).fileName(),
                    writtenAt);
}

bool offerLeftCopies(frmMain& main, RecoveryKeeper& keeper) {
    Prompter& prompter = main.prompter();
    qx::removeLeftoverTemporaryFiles(QFile::encodeName(folder()).toStdString());
    for (FoundCopy& copy : leftCopies()) {
        if (copy.newer) {
            reportNewer(prompter, copy);
            continue;
        }
        if (!claim(copy))
            continue; // another editor offers it
        auto map = readCopy(copy, main.state().doc);
        if (!map.ok()) {
            reportDamaged(prompter, copy, map.error());
            continue;
        }
        // A copy without a side file tells neither its map's name nor what had changed.
        const bool known = copy.hasSide;
        const QString path = known ? mapPathOf(*copy.record) : QString();
        const QString asked = known ? recoverQuestion(path, copy.writtenAt())
                                    : question(QStringLiteral("an unknown map"), copy.writtenAt());
        if (!prompter.askYesNo(asked)) {
            remove(copy.files);
            continue;
        }
        restore(main, std::move(*map), path, known ? copy.record->dirtyFlags : AllParts);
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
