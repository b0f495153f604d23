#include "app/recoverystore.h"

#include "base/atomicfile.h"
#include "base/processstatus.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace recovery {

namespace {

const QString SideSuffix = QStringLiteral(".info");
const QString DamagedSuffix = QStringLiteral(".damaged");
// A copy an editor is offering: its map copy (or its side file, when it has no map copy)
// is renamed to end in ".claimed-<pid>-<start>" of that editor.
const QString ClaimTag = QStringLiteral(".claimed-");

QString textFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(64 * 1024));
}

std::string bootId() {
    return textFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed().toStdString();
}

// Whether the process named at the start of `name`, "<pid>-<start>...", still runs: the
// writer a copy's file name is for, or the editor a claim is for.
bool namedProcessRuns(const QString& name) {
    const QStringList parts = name.split(QLatin1Char('-'));
    bool pidOk = false;
    bool startOk = false;
    const qint64 pid = parts.value(0).toLongLong(&pidOk);
    const quint64 start = parts.value(1).section(QLatin1Char('.'), 0, 0).toULongLong(&startOk);
    const auto status = qx::processStatus(pidOk && startOk ? pid : 0);
    return status && !status->hasEnded() && status->startTicks == start;
}

// A file's name without the claim it may carry.
QString unclaimed(const QString& path) {
    const qsizetype claim = path.lastIndexOf(ClaimTag);
    return claim < 0 ? path : path.left(claim);
}

// The claim a file's name carries: "<pid>-<start>" of the editor that claimed it.
QString claimOf(const QString& path) {
    const qsizetype claim = path.lastIndexOf(ClaimTag);
    return claim < 0 ? QString() : path.mid(claim + ClaimTag.size());
}

bool renamed(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Whether the map copy is there, under its own name or a claim.
bool hasMapCopy(const QString& map) {
    const QFileInfo info(map);
    return info.exists() ||
           !info.dir()
                .entryList({info.fileName() + ClaimTag + QLatin1Char('*')}, QDir::Files)
                .isEmpty();
}

// Whether the copy is another editor's business: its writer is at work, or an editor that
// still runs has claimed it.
bool inUse(const FoundCopy& copy) {
    const QString claim = copy.hasMap ? claimOf(copy.files.map) : claimOf(copy.files.side);
    if (!claim.isEmpty())
        return namedProcessRuns(claim);
    return copy.record.ok() ? writerIsRunning(*copy.record)
                            : namedProcessRuns(QFileInfo(copy.files.map).fileName());
}

void readSideFile(FoundCopy& copy) {
    if (!copy.hasSide) {
        copy.record = qx::Failure{"The recovery copy has no side file."};
        return;
    }
    const auto bytes = qx::readWholeFile(QFile::encodeName(copy.files.side).toStdString());
    const std::string text = bytes.ok() ? std::string(bytes->text()) : std::string();
    copy.record = bytes.ok() ? qx::parseRecoveryRecord(text)
                             : qx::Expected<qx::RecoveryRecord>(qx::Failure{bytes.error()});
    copy.newer = qx::recoveryRecordFormat(text) > qx::RecoveryRecordFormat;
}

} // namespace

QString folder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is not to be used: it would name a different folder in every
    // working directory, so the default stands in for it.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quarrix-mapeditor/recovery");
}

ProcessIdentity thisProcess() {
    ProcessIdentity me;
    me.pid = ::getpid();
    if (const auto status = qx::processStatus(me.pid))
        me.start = status->startTicks;
    me.bootId = bootId();
    return me;
}

bool writerIsRunning(const qx::RecoveryRecord& record) {
    const auto status = qx::processStatus(record.pid);
    return status && !status->hasEnded() && status->startTicks == record.processStart &&
           record.bootId == bootId();
}

CopyFiles filesFor(const ProcessIdentity& process, const QString& token) {
    QString name = QStringLiteral("%1-%2").arg(process.pid).arg(process.start);
    if (!token.isEmpty())
        name += QLatin1Char('-') + token;
    const QString map = folder() + QLatin1Char('/') + name + QStringLiteral(".qxm");
    return {map, map + SideSuffix};
}

std::vector<FoundCopy> leftCopies() {
    const QDir dir(folder());
    // By the map copy's path, so that the order is the names' and the same in every editor.
    std::map<QString, FoundCopy> byMap;
    const QString map = QStringLiteral("*.qxm");
    const QString side = map + SideSuffix;
    for (const QString& name : dir.entryList(
             {map, side, map + ClaimTag + QLatin1Char('*'), side + ClaimTag + QLatin1Char('*')},
             QDir::Files)) {
        const QString path = dir.filePath(name);
        const QString proper = unclaimed(path);
        const bool isSide = proper.endsWith(SideSuffix);
        FoundCopy& copy = byMap[isSide ? proper.chopped(SideSuffix.size()) : proper];
        (isSide ? copy.files.side : copy.files.map) = path;
        (isSide ? copy.hasSide : copy.hasMap) = true;
    }
    std::vector<FoundCopy> found;
    for (auto& [mapPath, copy] : byMap) {
        if (!copy.hasMap)
            copy.files.map = mapPath;
        if (!copy.hasSide)
            copy.files.side = mapPath + SideSuffix;
        readSideFile(copy);
        if (copy.hasMap)
            copy.mapTime = QFileInfo(copy.files.map).lastModified().toSecsSinceEpoch();
        if (!inUse(copy))
            found.push_back(std::move(copy));
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
        return a.writtenAt() < b.writtenAt();
    });
    return found;
}

bool claim(FoundCopy& copy) {
    QString& held = copy.hasMap ? copy.files.map : copy.files.side;
    const ProcessIdentity me = thisProcess();
    const QString claimed =
        unclaimed(held) + ClaimTag + QStringLiteral("%1-%2").arg(me.pid).arg(me.start);
    // One rename, which only one of the editors trying it at once can carry out.
    if (!renamed(held, claimed))
        return false;
    // A folder read while another editor claimed the map copy may have shown neither of its
    // names: the side file is that editor's then, and goes back.
    if (!copy.hasMap && hasMapCopy(copy.files.map)) {
        renamed(claimed, held);
        return false;
    }
    held = claimed;
    readSideFile(copy); // as it is now that no one else acts on it
    return true;
}

QString setAside(const CopyFiles& files) {
    const QString map = unclaimed(files.map);
    const QString side = unclaimed(files.side);
    // A name no file has yet, so that nothing set aside before is replaced.
    QString suffix = DamagedSuffix;
    for (int n = 2; QFileInfo::exists(map + suffix) || QFileInfo::exists(side + suffix); ++n)
        suffix = DamagedSuffix + QString::number(n);
    // The side file first: a claimed map copy keeps the copy from other editors until the
    // side file is gone.
    const bool sideRenamed = QFile::rename(files.side, side + suffix);
    const bool mapRenamed = QFile::rename(files.map, map + suffix);
    return !mapRenamed && sideRenamed ? side + suffix : map + suffix;
}

void remove(const CopyFiles& files) {
    QFile::remove(files.side);
    QFile::remove(files.map);
}

} // namespace recovery
