// A simulated digital level that fails a reading: the ways it fails, and per
// level model a good reading and the error it answers instead of one, with
// the words the program tells that error in.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "instruments/Level_Link.h"
#include "platform/SerialPort.h"
#include "instruments/Level_Models.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {

enum class Level_Failure { Silent, Garbage, Error, Cut, Late, Gone };

inline const Level_Failure Level_Failures[] = {Level_Failure::Silent, Level_Failure::Garbage, Level_Failure::Error,
                                               Level_Failure::Cut,    Level_Failure::Late,    Level_Failure::Gone};

inline const char* Name(Level_Failure f) {
  switch (f) {
    case Level_Failure::Silent: return "silent";
    case Level_Failure::Garbage: return "garbage";
    case Level_Failure::Error: return "error reply";
    case Level_Failure::Cut: return "cut mid-reply";
    case Level_Failure::Late: return "slow past its wait";
    case Level_Failure::Gone: return "unplugged";
  }
  return "";
}

struct Level_Script {
  int model;
  QByteArray reading;
  QByteArray error;
  const char* error_words;
  // A warning the level may answer before its reading (empty: it has none).
  QByteArray warning;
};
inline const Level_Script Level_Scripts[] = {
    {1, "110001+00000001 32...0+00012345 330..6+00012345\r\n", "110001 @E158 x\r\n", "エラー @E158",
     "110001 @W427\r\n"},
    {2, "110001+00000001 32...0+00012345 330..8+00123450\r\n", "110001 @E139\r\n", "エラー @E139",
     "110001 @W427\r\n"},
    {3, "LM 1.2345,12.345\r\n", "LM E102\r\n", "レベルの測定エラーです（E102）。もう一度測定してください。", ""},
    {4, "DL1, 1.234500  25.678058\x03\r\n", "DLE\r\n", "レベルの測定エラーです（DLE）。もう一度測定してください。", ""},
    {5, "110001+00000001 32...0+00012345 330..0+00001234\r\n", "110001 @E158 x\r\n", "エラー @E158",
     "110001 @W427\r\n"},
};
inline const Level_Script* Level_Script_Of(int model) {
  for (const Level_Script& s : Level_Scripts)
    if (s.model == model) return &s;
  return nullptr;
}

// The level models of the level model table whose row `has` says yes to.
template <class Has>
std::vector<int> Level_Models_Where(Has has) {
  std::vector<int> models;
  for (int code = 0; code < 32; ++code)
    if (Find_Level_Model(code).code == code && has(Find_Level_Model(code))) models.push_back(code);
  return models;
}
// The level models that are asked for readings.
inline std::vector<int> Asked_Level_Models() {
  return Level_Models_Where([](const Level_Model_Row& row) { return *row.request != 0; });
}
// The level models that answer their start.
inline std::vector<int> Level_Models_Answering_Their_Start() {
  return Level_Models_Where([](const Level_Model_Row& row) { return row.start_answered; });
}
// A request that cannot go out: a level that answers its start leaving it
// unanswered, or no port for any level model that is asked for readings.
struct Level_Start_Case {
  int model;
  bool port_opens;  // false: no such device
  std::string Name() const {
    return "level model " + std::to_string(model) + (port_opens ? ", start unanswered" : ", no port");
  }
};
inline std::vector<Level_Start_Case> Level_Start_Cases() {
  std::vector<Level_Start_Case> cases;
  for (const int model : Level_Models_Answering_Their_Start()) cases.push_back({model, true});
  for (const int model : Asked_Level_Models()) cases.push_back({model, false});
  return cases;
}

// What the failing level answers to the request (nothing: silent, late, gone).
inline QByteArray Level_Answer_Of(Level_Failure f, const Level_Script& script) {
  switch (f) {
    case Level_Failure::Garbage: return "\x7f#GARBAGE?GARBAGE?GARBAGE%\r\n";
    case Level_Failure::Error: return script.error;
    case Level_Failure::Cut: return script.reading.left(script.reading.size() / 2);
    default: return {};
  }
}

// The acknowledgement a level that answers its start (the DL-103) sends.
inline QByteArray Level_Start_Ack() { return QByteArray("\x06" "006\x03\r\n"); }

// The simulated level takes its start as the model's row says: a start the
// model answers is answered once.
inline void Answer_Level_Start(Pty_Peer& level, int model) {
  const Level_Model_Row& row = Find_Level_Model(model);
  if (row.start_answered) level.On(row.start, {Level_Start_Ack()}, 1);
}

// The level's port settings, with port `port` on the device at `path`.
inline void Use_Level_Port(int port, const QString& path) {
  SerialPort::Set_Device_Path(port, path);
  LevelComPort = Byte(port);
  LevelBaud = QStringLiteral("9600");
  LevelParity = QStringLiteral("N");
  LevelDataBits = QStringLiteral("8");
  LevelStopBits = QStringLiteral("1");
  LevelFlow = 0;
}

// Ticks the screen's reply timer once a second of test time, letting the
// receive events take what came in between, until the request has ended or
// `deadline_ms` have passed; returns the test time it took.
template <class Screen>
std::int64_t Tick_Until_Ended(Screen& screen, Manual_Clock& clock, std::int64_t deadline_ms) {
  const std::int64_t started = clock.Tick_Ms();
  while (screen.Timer1().Enabled() && clock.Tick_Ms() - started <= deadline_ms) {
    for (int i = 0; i < 3; ++i) {
      if (screen.Comm().PortOpen()) screen.Comm().Wait_For_Input(1);
      QCoreApplication::processEvents();
    }
    clock.Advance(1000);
    screen.Timer1_Timer();
  }
  return clock.Tick_Ms() - started;
}

// What a level reading that ran out of time says.
inline const QString LevelTimeoutText = QStringLiteral("タイムアウトエラーです。 5");

}  // namespace brolvex::test
