#include "platform/Read_Limits.h"

#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace brolvex {

namespace {

constexpr qsizetype KiB = 1024, MiB = 1024 * KiB;

struct Read_Limit_Row {
  Read_Kind kind;
  qsizetype limit;
};

// One row a kind. The figures are what the largest whole file of its kind
// takes, with room to spare, not what memory allows.
constexpr Read_Limit_Row Read_Limits[] = {
    // 30,000 points (the list's capacity) of at most 1 KiB a line, with the
    // lots of a SIMA file beside them.
    {Read_Kind::Points, 32 * MiB},
    // A few hundred lines of settings or list entries.
    {Read_Kind::Settings, 512 * KiB},
    // A day's observations: a few hundred thousand lines.
    {Read_Kind::Observation_Log, 64 * MiB},
    // A receiver's log of days at ten sentences a second.
    {Read_Kind::Gps_Log, 256 * MiB},
    {Read_Kind::Dxf, 256 * MiB},
    {Read_Kind::Jw_Drawing, 64 * MiB},
    // Its 400-byte head and 32,767 records of at most 32 bytes.
    {Read_Kind::Jw_Figure, 400 + 32767 * 32},
    {Read_Kind::Picture, 128 * MiB},
    // Six numbers on six lines.
    {Read_Kind::World_File, 64 * KiB},
    // The grid of 8.7 MB; its reader checks its exact size.
    {Read_Kind::Geoid, 16 * MiB},
    {Read_Kind::Sound, 64 * MiB},
    {Read_Kind::Text, FileReadLimit},
};

QString Size_Text(qsizetype bytes) {
  if (bytes >= MiB && bytes % MiB == 0) return QStringLiteral("%1 MB").arg(bytes / MiB);
  if (bytes >= KiB) return QStringLiteral("%1 KB").arg(bytes / KiB);
  return QStringLiteral("%1 バイト").arg(bytes);
}

QString last_refusal;  // the words of the last read when it was refused, until taken

void Keep_Refusal(const QString& words, QString* why) {
  last_refusal = words;
  if (why) *why = words;
}

}  // namespace

QString Take_Read_Refusal() { return std::exchange(last_refusal, QString()); }

void Keep_Read_Refusal(const QString& words) { last_refusal = words; }

qsizetype Read_Limit(Read_Kind kind) {
  for (const Read_Limit_Row& row : Read_Limits)
    if (row.kind == kind) return row.limit;
  return FileReadLimit;
}

QString Read_Refusal_Text(const QString& path, int error, qsizetype limit) {
  const QString name = QDir::toNativeSeparators(path);
  switch (error) {
    case ENOENT: return name + QStringLiteral(" がありません。");
    case ELOOP: return name + QStringLiteral(" はリンクのため読み込みません。");
    case EINVAL: return name + QStringLiteral(" はファイルではありません。");
    case EFBIG: return name + QStringLiteral(" は大きすぎます。%1 までです。").arg(Size_Text(limit));
    case EIO: return name + QStringLiteral(" は読み込みの間に変わりました。もう一度読み込んでください。");
    case EACCES: return name + QStringLiteral(" を読む権限がありません。");
    default:
      return name + QStringLiteral(" を読み込めません。（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
  }
}

std::optional<QByteArray> Read_Outside_File(const QString& path, Read_Kind kind, QString* why) {
  int error = 0;
  const qsizetype limit = Read_Limit(kind);
  std::optional<QByteArray> bytes = Read_Plain_File(path, limit, &error);
  Keep_Refusal(bytes ? QString() : Read_Refusal_Text(path, error, limit), why);
  return bytes;
}

std::optional<QByteArray> Read_Told_File(const QString& path, Read_Kind kind) {
  int error = 0;
  const qsizetype limit = Read_Limit(kind);
  std::optional<QByteArray> bytes = Read_Plain_File(path, limit, &error);
  // Told here at once, the words are not kept for a caller to tell again.
  Keep_Refusal(QString(), nullptr);
  // There, but no file this reader can take: the user is told, whatever the
  // caller does with the nothing it gets.
  if (!bytes && error != ENOENT && error != ENOTDIR) Show_Message(Read_Refusal_Text(path, error, limit));
  return bytes;
}

QString Missing_File_Text(const QString& path, Read_Kind kind, const QString& missing) {
  const QString real = Resolve_Path_No_Case(Trim_Blanks(path));
  if (!Path_Taken(real)) return missing;
  int error = 0;
  const qsizetype limit = Read_Limit(kind);
  const int fd = Open_Plain_File(real, limit, &error);
  if (fd >= 0) {
    // A plain file the caller does not take as one (a hidden name).
    ::close(fd);
    return missing;
  }
  return Read_Refusal_Text(real, error, limit);
}

std::optional<QStringList> Read_Outside_Lines(const QString& path, Read_Kind kind, QString* why) {
  const std::optional<QByteArray> bytes = Read_Outside_File(path, kind, why);
  if (!bytes) return std::nullopt;
  // Text of another code page would read as other characters: names made up.
  if (Is_Utf8_Beyond_Ascii(*bytes)) {
    Keep_Refusal(QDir::toNativeSeparators(path) + Not_Cp932_Text, why);
    return std::nullopt;
  }
  return Split_Lines(From_Cp932(*bytes));
}

bool Open_Outside_File(QFile& file, const QString& path, Read_Kind kind, QString* why) {
  int error = 0;
  const qsizetype limit = Read_Limit(kind);
  const int fd = Open_Plain_File(path, limit, &error);
  if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    Keep_Refusal(QString(), why);
    return true;
  }
  if (fd >= 0) {
    error = errno;
    ::close(fd);
  }
  Keep_Refusal(Read_Refusal_Text(path, error, limit), why);
  return false;
}

}  // namespace brolvex
