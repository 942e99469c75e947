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

// Where the bytes of every save go. Without a service set, Save_File_Atomic
// writes them to the disk as above; a service set here (tests use one to make
// a save fail part-way) writes them instead, and its answer is the save's.
class File_Save_Service {
 public:
  virtual ~File_Save_Service() = default;
  virtual bool Save(const QString& path, const QByteArray& bytes) = 0;
};
void Set_File_Save_Service(File_Save_Service* service);

}  // namespace brolvex
