#pragma once

// A temporary folder of map files for random use of the editor. Open meets a map written at
// the start, the files Save was offered (written or not), damaged copies of them (cut
// short, bytes changed, a chunk length changed, text put in, a newer version), a missing
// file, the folder itself and a text file; Save meets those maps, new names, the folder
// and a folder that does not exist. Every path the file dialogs answer lies inside the
// folder.

#include "document/mapfile.h"
#include "support/oddtext.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <random>

class MapFolder {
public:
    explicit MapFolder(std::mt19937& random) {
        const QString first = dir_.filePath(QStringLiteral("start.qxm"));
        const auto bytes = qx::writeMapFile(randomDocument(random));
        if (bytes.ok())
            writeFile(first, QByteArray(reinterpret_cast<const char*>(bytes->data()),
                                        static_cast<qsizetype>(bytes->size())));
        goodMaps_ << first;
    }

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // Every file a save was offered, whether or not the save went through.
    const QStringList& saveTargets() const { return saveTargets_; }

    QString pathToOpen(std::mt19937& random) {
        switch (randomBetween(random, 0, 9)) {
        case 0:
        case 1:
        case 2:
            return goodMaps_.at(randomBetween(random, 0, static_cast<int>(goodMaps_.size()) - 1));
        case 3:
            return dir_.filePath(QStringLiteral("missing.qxm"));
        case 4:
            return dir_.path(); // a folder
        case 5: {
            const QString text = dir_.filePath(QStringLiteral("notes.txt"));
            writeFile(text, oddText(random).toUtf8());
            return text;
        }
        default:
            return damagedCopy(random);
        }
    }

    QString pathToSave(std::mt19937& random) {
        QString target;
        switch (randomBetween(random, 0, 9)) {
        case 0:
            return dir_.filePath(QStringLiteral("no such folder/map.qxm"));
        case 1:
            return dir_.path();
        case 2:
        case 3:
            target = goodMaps_.at(randomBetween(random, 0, static_cast<int>(goodMaps_.size()) - 1));
            break;
        case 4:
            target = dir_.filePath(QStringLiteral("Kärte %1 ☃.qxm").arg(saveTargets_.size()));
            break;
        default:
            target = dir_.filePath(QStringLiteral("saved%1.qxm").arg(saveTargets_.size()));
            break;
        }
        if (!goodMaps_.contains(target))
            goodMaps_ << target;
        saveTargets_ << target;
        return target;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // A copy of one of the good maps (a save target that never got written reads as empty)
    // with one kind of damage.
    QString damagedCopy(std::mt19937& random) {
        QByteArray bytes = readFile(
            goodMaps_.at(randomBetween(random, 0, static_cast<int>(goodMaps_.size()) - 1)));
        const auto somewhere = [&] {
            return randomBetween(random, 0, std::max(0, int(bytes.size()) - 1));
        };
        switch (randomBetween(random, 0, 4)) {
        case 0:
            bytes.truncate(randomBetween(random, 0, static_cast<int>(bytes.size())));
            break;
        case 1:
            for (int i = randomBetween(random, 1, 8); i > 0 && !bytes.isEmpty(); --i)
                bytes[somewhere()] = static_cast<char>(randomBetween(random, 0, 255));
            break;
        case 2: {
            // A chunk length field (after a tag) made huge, negative or slightly wrong.
            const int at = bytes.indexOf(chunkTags[randomBetween(random, 0, 4)]);
            const qint32 lengths[] = {-1, 0x7FFFFFFF, int(0x80000000), 1, 100000};
            qint32 length = lengths[randomBetween(random, 0, 4)];
            if (at >= 0 && at + 8 <= bytes.size())
                for (int i = 0; i < 4; ++i, length >>= 8)
                    bytes[at + 4 + i] = static_cast<char>(length & 0xFF);
            break;
        }
        case 3:
            bytes.insert(somewhere(), oddText(random).toLatin1());
            break;
        default:
            // A newer version, which the user is asked about.
            if (bytes.size() >= 8)
                bytes.replace(4, 4, "0099");
            break;
        }
        const QString path = dir_.filePath(QStringLiteral("damaged%1.qxm").arg(damaged_++));
        writeFile(path, bytes);
        return path;
    }

    static qx::MapDocument randomDocument(std::mt19937& random) {
        qx::MapDocument doc;
        doc.makeNewMap(static_cast<std::uint8_t>(randomBetween(random, 20, 60)),
                       static_cast<std::uint8_t>(randomBetween(random, 20, 40)));
        for (qx::Block& block : doc.blocks) {
            block.icon = static_cast<std::uint8_t>(randomBetween(random, 0, 159));
            block.AttributeByte = static_cast<std::uint8_t>(randomBetween(random, 0, 255));
            block.FunctionByte = static_cast<std::uint8_t>(randomBetween(random, 0, 30));
            block.Param1 = static_cast<std::uint8_t>(randomBetween(random, 0, 255));
            block.Param2 = static_cast<std::uint8_t>(randomBetween(random, 0, 255));
        }
        for (int i = randomBetween(random, 0, 10); i > 0; --i)
            doc.MessageTable.set(randomBetween(random, 0, 255), "Find the key");
        for (qx::SpriteList* list : {&doc.SpriteTemplates, &doc.ActiveSprites})
            for (int i = randomBetween(random, 0, 12); i > 0; --i) {
                qx::SpriteRecord record;
                record.Kind = static_cast<std::uint8_t>(randomBetween(random, 1, 12));
                record.X = static_cast<std::int16_t>(randomBetween(random, -2, 70) * 16);
                record.Y = static_cast<std::int16_t>(randomBetween(random, -2, 50) * 16);
                std::vector<qx::PathNode> path;
                if (chance(random, 50)) {
                    record.hasNodeStorage = true;
                    for (int n = randomBetween(random, 0, 4); n > 0; --n)
                        path.push_back(
                            {static_cast<std::int16_t>(randomBetween(random, 0, 60) * 16),
                             static_cast<std::int16_t>(randomBetween(random, 0, 40) * 16)});
                }
                list->append(record, path);
            }
        return doc;
    }

    static constexpr const char* chunkTags[] = {"TMAP", "MSGS", "STPL", "SPRT", "ROBT"};

    QTemporaryDir dir_;
    QStringList goodMaps_;
    QStringList saveTargets_;
    int damaged_ = 0;
};
