#include "app/recoverystore.h"

#include "document/atomicfile.h"
#include "document/processstatus.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <map>
#include <string>
#include <unistd.h>

namespace recovery {

namespace {

const QString SideSuffix = QStringLiteral(".info");
const QString DamagedSuffix = QStringLiteral(".damaged");

QString textFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(64 * 1024));
}

std::string bootId() {
    return textFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed().toStdString();
}

// Whether the process a copy's name is for still runs; for a copy whose side file tells
// nothing.
bool nameWriterIsRunning(const CopyFiles& files) {
    const QStringList parts = QFileInfo(files.map).fileName().split(QLatin1Char('-'));
    bool pidOk = false;
    bool startOk = false;
    const qint64 pid = parts.value(0).toLongLong(&pidOk);
    const quint64 start = parts.value(1).section(QLatin1Char('.'), 0, 0).toULongLong(&startOk);
    const auto status = qx::processStatus(pidOk && startOk ? pid : 0);
    return status && !status->hasEnded() && status->startTicks == start;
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
    for (const QString& name : dir.entryList(
             {QStringLiteral("*.qxm"), QStringLiteral("*.qxm") + SideSuffix}, QDir::Files)) {
        const bool side = name.endsWith(SideSuffix);
        const QString map = dir.filePath(side ? name.chopped(SideSuffix.size()) : name);
        FoundCopy& copy = byMap[map];
        copy.files = {map, map + SideSuffix};
        (side ? copy.hasSide : copy.hasMap) = true;
    }
    std::vector<FoundCopy> found;
    for (auto& [map, copy] : byMap) {
        readSideFile(copy);
        if (copy.hasMap)
            copy.mapTime = QFileInfo(map).lastModified().toSecsSinceEpoch();
        if (copy.record.ok() ? writerIsRunning(*copy.record) : nameWriterIsRunning(copy.files))
            continue; // another editor's copy, still in use
        found.push_back(std::move(copy));
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
        return a.writtenAt() < b.writtenAt();
    });
    return found;
}

QString setAside(const CopyFiles& files) {
    // A name no file has yet, so that nothing set aside before is replaced.
    QString suffix = DamagedSuffix;
    for (int n = 2; QFileInfo::exists(files.map + suffix) || QFileInfo::exists(files.side + suffix);
         ++n)
        suffix = DamagedSuffix + QString::number(n);
    const bool sideRenamed = QFile::rename(files.side, files.side + suffix);
    const bool mapRenamed = QFile::rename(files.map, files.map + suffix);
    return !mapRenamed && sideRenamed ? files.side + suffix : files.map + suffix;
}

void remove(const CopyFiles& files) {
    QFile::remove(files.side);
    QFile::remove(files.map);
}

} // namespace recovery
