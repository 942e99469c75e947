// Appending records to a log that grows through a working day (the
// observation log and its backup, a record every 50 ms while tracking).
//
// Each append is a single write to the end of the file, so a process killed
// at any moment leaves the file ending with whole records. Waiting until the
// records are on the disk is left to a background writer: a busy disk then
// delays that writer, never the reading that is being registered. Appends to
// one file that come faster than the disk are synced together.
#pragma once

#include <QByteArray>
#include <QString>

namespace brolvex {

// Appends the bytes to the file at path (created when missing) with one
// write. False when the file could not be opened or the write fell short,
// and also when the disk refused an earlier append to the same file (the
// bytes are written even so).
bool Append_Log_Bytes(const QString& path, const QByteArray& bytes);

// The same for a file already open for appending (the descriptor is taken
// and closed); `path` names it for the background sync.
bool Append_Log_To(int fd, const QString& path, const QByteArray& bytes);

// Waits until every append made so far is on the disk; false when a sync
// failed since the last call.
bool Sync_Appended_Logs();

}  // namespace brolvex
