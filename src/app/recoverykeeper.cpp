/*
 * Turns the document's change signals into timed writes of a recovery copy and tells the user when
 * one fails. Edits start two timers, and whichever runs out first leads to writeNow, which makes
 * the map's bytes on the calling thread and hands them to the writer's thread. Once the document
 * is clean, the timers stop and the copy is removed. Failures return from the writer's thread
 * through a queued call and end in report, which also arms another attempt.
 */
#include "app/recoverykeeper.h"

#include "document/mapfile.h"
#include "editor/editordocument.h"
#include "editor/prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <utility>

RecoveryKeeper::RecoveryKeeper(EditorDocument& document, Prompter& prompter, const QString& token,
                               QObject* parent)
    : QObject(parent), document_(document), prompter_(prompter), process_(recovery::thisProcess()),
      files_(recovery::filesFor(process_, token)) {
    writer_ = std::make_unique<RecoveryWriter>(
        RecoveryWriter::Files{QFile::encodeName(files_.map).toStdString(),
                              QFile::encodeName(files_.side).toStdString()},
        [this] {
            // The writer calls this on its own thread. The queued call moves the work to this
            // object's thread, where its timers may be started and the prompter used.
            QMetaObject::invokeMethod(this, &RecoveryKeeper::reportFailure, Qt::QueuedConnection);
        });
    pause_.setSingleShot(true);
    longest_.setSingleShot(true);
    setIntervals(PauseMs, LongestMs);
    connect(&pause_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&longest_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&document_, &EditorDocument::undoStateChanged, this, &RecoveryKeeper::onEdited);
    connect(&document_, &EditorDocument::dirtyFlagsChanged, this,
            &RecoveryKeeper::onDirtyFlagsChanged);
    connect(&document_, &EditorDocument::pathPlacementChanged, this,
            &RecoveryKeeper::onPathPlacementChanged);
    // While a path is being placed, the flags from before it are not known; 0 makes
    // onPathPlacementChanged skip its copy.
    flagsOutsidePath_ = document_.state().placingPath() ? 0 : document_.dirtyFlags();
}

RecoveryKeeper::~RecoveryKeeper() {
    writer_->remove();
    writer_.reset(); // carries out the removal before the thread ends
}

void RecoveryKeeper::setIntervals(int pauseMs, int longestMs) {
    pause_.setInterval(pauseMs);
    longest_.setInterval(longestMs);
}

void RecoveryKeeper::onEdited() {
    if (document_.state().placingPath() || document_.dirtyFlags() == 0)
        return;
    // Kept for onPathPlacementChanged, which needs the flags as they were before the path added
    // its own.
    flagsOutsidePath_ = document_.dirtyFlags();
    schedule();
}

void RecoveryKeeper::onDirtyFlagsChanged(std::uint16_t flags) {
    if (flags == 0) {
        // Saved, replaced, or undone back to the saved state: nothing is left to recover.
        flagsOutsidePath_ = 0;
        pause_.stop();
        longest_.stop();
        writer_->remove();
        return;
    }
    onEdited();
}

void RecoveryKeeper::onPathPlacementChanged(bool placing) {
    if (!placing) {
        onEdited();
        return;
    }
    // A half-placed path is no state to restore: the copy keeps the document as it was
    // before the path began, which is the document without the path's template.
    const bool pending = pause_.isActive() || longest_.isActive();
    pause_.stop();
    longest_.stop();
    // With neither timer running, no edit is waiting to be written.
    if (!pending || flagsOutsidePath_ == 0)
        return;
    const qx::Qxrked& state = document_.state();
    qx::MapDocument before = state.doc;
    // If the index is negative, the cast makes it huge and the size check leaves the map whole.
    // The template is removed from a copy, so the document keeps it.
    const auto open = static_cast<std::size_t>(state.EditingTemplate);
    if (open < before.SpriteTemplates.size())
        before.SpriteTemplates.remove(open);
    write(before, flagsOutsidePath_);
}

void RecoveryKeeper::schedule() {
    // Each edit restarts this timer but not the longer one. With an edit every second, the 2000 ms
    // pause never runs out, yet the copy is written 30000 ms after the first edit.
    pause_.start();
    if (!longest_.isActive())
        longest_.start();
}

void RecoveryKeeper::writeNow() {
    if (document_.state().placingPath() || document_.dirtyFlags() == 0)
        return;
    write(document_.map(), document_.dirtyFlags());
}

void RecoveryKeeper::write(const qx::MapDocument& map, std::uint16_t flags) {
    // This write covers the edits both timers were waiting for, so the next edit starts a fresh
    // half minute.
    pause_.stop();
    longest_.stop();
    auto bytes = qx::writeMapFile(map);
    if (!bytes.ok()) {
        // A map that Save refuses as well; the next edit may make it savable.
        if (!failureReported_) {
            failureReported_ = true;
            prompter_.tell(QStringLiteral("The recovery copy of the map could not be made: ") +
                               QString::fromStdString(bytes.error()),
                           MessageIcon::Warning);
        }
        return;
    }
    qx::RecoveryRecord record;
    const QString& path = document_.mapPath();
    // A relative path would name another file once the editor starts in a different folder, so the
    // record goes without one.
    if (!path.isEmpty() && QDir::isAbsolutePath(path))
        record.mapPath = QFile::encodeName(path).toStdString();
    record.writtenAt = QDateTime::currentSecsSinceEpoch();
    record.pid = process_.pid;
    record.processStart = process_.start;
    record.bootId = process_.bootId;
    record.dirtyFlags = flags;
    writer_->write(std::move(*bytes), record);
}

bool RecoveryKeeper::flush() {
    // The writer stores a failure before it ends the wait, so takeFailure sees it here. The queued
    // reportFailure then finds nothing and stays silent.
    writer_->flush();
    return !report(writer_->takeFailure());
}

void RecoveryKeeper::reportFailure() {
    report(writer_->takeFailure());
}

bool RecoveryKeeper::report(const std::optional<std::string>& failure) {
    if (!failure)
        return false;
    // Tried again after the next pause or half minute, without another word.
    if (!document_.state().placingPath() && document_.dirtyFlags() != 0 && !longest_.isActive())
        longest_.start();
    if (!failureReported_) {
        failureReported_ = true;
        prompter_.tell(
            QStringLiteral("The recovery copy of the map could not be written to %1: %2\n"
                           "Editing goes on; until a copy can be written, save often.")
                .arg(QDir::toNativeSeparators(recovery::folder()),
                     QString::fromStdString(*failure)),
            MessageIcon::Warning);
    }
    return true;
}
