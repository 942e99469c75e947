// Shared set-up of the fuzz targets: one Qt core application for the life of
// the fuzzer, a scratch program folder, site folder and settings store (on
// memory where the machine has /dev/shm), and the message, sound and clock
// seams answered so that no input can open a box or wait in real time.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/ProgramLists.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "support/Test_Doubles.h"

namespace brolvex::fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Made once, in LLVMFuzzerInitialize.
inline void Init() {
  static int argc = 1;
  static char name[] = "brolvex_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static QTemporaryDir scratch(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/brolvex_fuzz_XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/brolvex_fuzz_XXXXXX"));
  // The settings store (the peer link's port, the GPS socket's address) is
  // the scratch folder's, never the user's own.
  for (const QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, scratch.path() + QStringLiteral("/settings"));
  AppFolder = scratch.path() + QStringLiteral("/app/");
  GenbaFolder = scratch.path() + QStringLiteral("/site/");
  QDir().mkpath(AppFolder);
  QDir().mkpath(GenbaFolder);
  Reset_Settings_Folder();
}

// Writes one file of the scratch folders; false when it cannot be written.
inline bool Write_File(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

// The seams of one run: boxes answered with their first button, input
// boxes cancelled, sounds recorded, a clock that moves 50 ms a pass. Made
// afresh for each input so that nothing piles up between runs.
struct Quiet_Seams {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Manual_Clock clock{50};
  Quiet_Seams() { Set_Clock_Service(&clock); }
  ~Quiet_Seams() { Set_Clock_Service(nullptr); }
};

}  // namespace brolvex::fuzz
