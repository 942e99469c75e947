// Safe saving: a file is written to a temporary file in its own folder and
// renamed over the old one only when every byte is down, so a failed or
// interrupted save leaves the previous file intact, never a truncated one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brolvex {

// Writes the bytes to path atomically; false (old file kept) on any failure.
bool Save_File_Atomic(const QString& path, const QByteArray& bytes);
// The same for CP932 lines, each ended by CR LF.
bool Save_Cp932_Lines(const QString& path, const QStringList& lines);

// For tests: the next saves fail after this many bytes were written
// (-1, the default, switches the injected failure off).
void Inject_Save_Failure_After(qint64 bytes);

}  // namespace brolvex
