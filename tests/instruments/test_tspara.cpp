/*
 * Checks how the instrument link parameters are saved to and loaded from one text file per number,
 * such as Ts_Set/Ts_Para_005.txt for 5. Each test sets the global link state and puts a file in
 * place or leaves it missing. State that should come from a file is first overwritten with other
 * values, so that a match afterwards proves the load. Both functions return -1 on success and 0 on
 * failure.
 */
#include "core/Services.h"
#include "instruments/TsPara.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "Program_Folder_Test.h"
#include "support/Test_Doubles.h"

using namespace brolvex;
using brolvex::test::Program_Folder_Test;

namespace {

// One byte fills all the flag fields, and the port number also becomes TsWaitMs, so a field that a
// load left alone can be told by these values. After Set_Link(0, 2, ...) an untouched TsWaitMs
// reads 2.
void Set_Link(Byte b, Integer port, const QString& baud) {
  TsChecksumOn = b;
  TsUseStakeoutOrOutput = b;
  TopconStakeoutTurn = b;
  TsSetTargetOrHideErrors = b;
  StakeoutServo5600dr = b;
  TsTimeoutIndex = b;
  TsCommPort = port;
  TsBaudRate = baud;
  TsHandshaking = b;
  TsParity = QStringLiteral("E");
  TsDataBits = QStringLiteral("7");
  TsStopBits = QStringLiteral("2");
  TsWaitMs = port;
  PinEnabled = b;
  TsNoContinuousMeasure = b;
  TsParaValue16 = b;
}

class TsPara : public Program_Folder_Test {
 protected:
  // The service slot outlives a single test, so the loader is removed here; otherwise a later
  // settings load in the same process would still call it.
  void TearDown() override {
    Services().Load_Ts_Para.Uninstall();
    Program_Folder_Test::TearDown();
  }
};

}  // namespace

TEST_F(TsPara, SavedFileHasEighteenLinesAndReadsBack) {
  Set_Link(1, 3, QStringLiteral("19200"));
  TsTimeoutIndex = 6;
  // A negative number shows the layout: its sign takes the place of the leading blank, giving "-5
  // " beside " 3 ", while text fields such as the baud rate are written without blanks.
  TsWaitMs = -5;
  EXPECT_EQ(Save_Ts_Para(5), -1);
  EXPECT_EQ(Read(QStringLiteral("Ts_Set/Ts_Para_005.txt")),
            QByteArray(" 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 6 \r\n 3 \r\n19200\r\n 1 \r\nE\r\n7\r\n2\r\n"
                       "-5 \r\n 1 \r\n 1 \r\n 1 \r\n0\r\n0\r\n"));

  Set_Link(0, 1, QStringLiteral("9600"));
  EXPECT_EQ(Load_Ts_Para(5), -1);
  EXPECT_EQ(TsChecksumOn, 1);
  EXPECT_EQ(TsTimeoutIndex, 6);
  EXPECT_EQ(TsCommPort, 3);
  EXPECT_EQ(TsBaudRate, QStringLiteral("19200"));
  EXPECT_EQ(TsParity, QStringLiteral("E"));
  EXPECT_EQ(TsWaitMs, -5);
  EXPECT_EQ(TsNoContinuousMeasure, 1);
  EXPECT_EQ(TsParaValue16, 1);
}

// The sixteenth value is reset even when the load fails, so a caller cannot rely on a 0 result
// meaning that nothing changed.
TEST_F(TsPara, MissingFileOnlyClearsTheSixteenthValue) {
  Set_Link(1, 4, QStringLiteral("4800"));
  EXPECT_EQ(Load_Ts_Para(7), 0);
  EXPECT_EQ(TsParaValue16, 0);
  EXPECT_EQ(TsChecksumOn, 1);
  EXPECT_EQ(TsCommPort, 4);
  EXPECT_EQ(TsBaudRate, QStringLiteral("4800"));
}

TEST_F(TsPara, LinesThatDoNotConvertOrAreMissingKeepTheirValues) {
  // A hand-edited file: blanks around values, bad numbers, ten lines only,
  // names in another case.
  Write(QStringLiteral("ts_set/TS_PARA_012.TXT"),
        QByteArray(" 300 \r\n1\r\nx\r\n 1 \r\n0\r\n 3 \r\nabc\r\n 9600 \r\n 2 \r\n O \r\n"));
  Set_Link(0, 2, QStringLiteral("1200"));
  TsParaValue16 = 9;
  EXPECT_EQ(Load_Ts_Para(12), -1);
  EXPECT_EQ(TsChecksumOn, 0);           // 300 is no Byte
  EXPECT_EQ(TsUseStakeoutOrOutput, 1);
  EXPECT_EQ(TopconStakeoutTurn, 0);     // "x"
  EXPECT_EQ(TsTimeoutIndex, 3);
  EXPECT_EQ(TsCommPort, 2);             // "abc"
  EXPECT_EQ(TsBaudRate, QStringLiteral("9600"));
  EXPECT_EQ(TsHandshaking, 2);
  EXPECT_EQ(TsParity, QStringLiteral("O"));
  EXPECT_EQ(TsDataBits, QStringLiteral("7"));  // past the end
  EXPECT_EQ(TsWaitMs, 2);
  EXPECT_EQ(TsParaValue16, 0);
}

TEST_F(TsPara, FailedSaveKeepsTheOldFileAndSaysSo) {
  Set_Link(1, 3, QStringLiteral("19200"));
  ASSERT_EQ(Save_Ts_Para(1), -1);
  const QByteArray old = Read(QStringLiteral("Ts_Set/Ts_Para_001.txt"));
  Set_Link(0, 1, QStringLiteral("9600"));
  // Armed only after the first save has succeeded, so there is an old file whose bytes must
  // survive.
  Inject_Save_Failure_After(10);
  EXPECT_EQ(Save_Ts_Para(1), 0);
  EXPECT_EQ(Read(QStringLiteral("Ts_Set/Ts_Para_001.txt")), old);
}

TEST_F(TsPara, SettingsLoadTakesTheModelsFile) {
  QFile fixture(QStringLiteral(BROLVEX_FIXTURES "/settings/BrolvexCe.ini"));  // TsModel 25
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  Write(QStringLiteral("BrolvexCe.ini"), fixture.readAll());
  Set_Link(1, 6, QStringLiteral("38400"));
  TsWaitMs = 0;  // stored as 0: the parameter file wins over the settings' 300
  ASSERT_EQ(Save_Ts_Para(25), -1);

  // Load_Settings_Ini reaches the parameter loader through this service, so it must be installed
  // before the settings are read.
  Services().Load_Ts_Para.Install(Load_Ts_Para);
  Set_Link(0, 1, QStringLiteral("9600"));
  Load_Settings_Ini();
  EXPECT_EQ(TsModel, 25);
  EXPECT_EQ(TsCommPort, 6);
  EXPECT_EQ(TsBaudRate, QStringLiteral("38400"));
  EXPECT_EQ(TsWaitMs, 0);
  EXPECT_EQ(TsParaValue16, 1);
  EXPECT_EQ(GpsBaud, QStringLiteral("9600"));  // the other lines as the file has them
}
