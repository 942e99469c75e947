// A program folder of its own for each test: AppFolder points into a
// temporary folder that the test fills with the files it needs, and the
// settings folder follows it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/ProgramLists.h"
#include "core/State.h"
#include "platform/FileSave.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {

class Program_Folder_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_app_ = AppFolder;
    AppFolder = dir_.path() + QLatin1Char('/');
    Reset_Settings_Folder();
  }
  void TearDown() override {
    Inject_Save_Failure_After(-1);
    AppFolder = saved_app_;
    Reset_Settings_Folder();
  }
  // Writes a file of the program folder (its sub-folders made as needed).
  void Write(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(AppFolder + name).path());
    QFile f(AppFolder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file of the program folder; empty when it cannot be read.
  QByteArray Read(const QString& name) {
    QFile f(AppFolder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  QString saved_app_;
  Scripted_Messages messages_;
};

}  // namespace brolvex::test
