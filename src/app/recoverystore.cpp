#include "app/recoverystore.h"

#include "document/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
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

// Field 22 of /proc/<pid>/stat, after the command's name in parentheses, which may hold
// spaces and parentheses of its own.
std::optional<quint64> processStart(qint64 pid) {
    const QString stat = textFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(QLatin1Char(')'));
    if (close < 0)
        return std::nullopt;
    const QStringList fields = stat.mid(close + 2).split(QLatin1Char(' '));
    // Fields from the state (field 3) on; the start time is field 22.
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields[19].toULongLong(&ok);
    return ok ? std::optional(start) : std::nullopt;
}

std::string bootId() {
    return textFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed().toStdString();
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
    me.start = processStart(me.pid).value_or(0);
    me.bootId = bootId();
    return me;
}

bool writerIsRunning(const qx::RecoveryRecord& record) {
    if (record.pid <= 0)
        return false;
    const auto start = processStart(record.pid);
    return start && *start == record.processStart && record.bootId == bootId();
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
    std::vector<FoundCopy> found;
    for (const QString& name : dir.entryList({QStringLiteral("*.qxm") + SideSuffix}, QDir::Files)) {
        FoundCopy copy;
        copy.files.side = dir.filePath(name);
        copy.files.map = copy.files.side.chopped(SideSuffix.size());
        const auto bytes = qx::readWholeFile(QFile::encodeName(copy.files.side).toStdString());
        copy.record = bytes.ok() ? qx::parseRecoveryRecord(std::string(bytes->text()))
                                 : qx::Expected<qx::RecoveryRecord>(qx::Failure{bytes.error()});
        if (copy.record.ok() && writerIsRunning(*copy.record))
            continue; // another editor's copy, still in use
        found.push_back(std::move(copy));
    }
    const auto time = [](const FoundCopy& c) { return c.record.ok() ? c.record->writtenAt : 0; };
    std::stable_sort(found.begin(), found.end(),
                     [&](const FoundCopy& a, const FoundCopy& b) { return time(a) < time(b); });
    return found;
}

QString setAside(const CopyFiles& files) {
    // A name no file has yet, so that nothing set aside before is replaced.
    QString suffix = DamagedSuffix;
    for (int n = 2; QFileInfo::exists(files.map + suffix) || QFileInfo::exists(files.side + suffix);
         ++n)
        suffix = DamagedSuffix + QString::number(n);
    QFile::rename(files.map, files.map + suffix);
    QFile::rename(files.side, files.side + suffix);
    return files.map + suffix;
}

void remove(const CopyFiles& files) {
    QFile::remove(files.side);
    QFile::remove(files.map);
}

} // namespace recovery
