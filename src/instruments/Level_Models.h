// The digital levels: one table row per level model with its commands, its
// line end and its line parser, and the framing that cuts the received bytes
// into lines. A reading is the sight distance and the staff reading, metres.
//
//   NA2000, NA3000, ｽﾌﾟﾘﾝﾀｰ: GSI-8 words "32" (distance) and "330" (staff),
//                            the staff unit digit 0 mm, 6 0.1 mm, 8 0.01 mm
//   SDL30:                   "LM <staff>,<distance>"
//   DL-103:                  "DL1" data with the three-digit check before ETX
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

enum class Level_Outcome {
  Nothing,     // no reading in the line; the reply is still awaited
  Error,       // the level reported an error or the line failed its check
  Reading,
  End_Event,   // a malformed line: the handling of this receive ends quietly
};

// One parsed line and what the form must do for it, in this order: the
// model's cancel command (its bytes; the GSI clear "c" of the NA2000, NA3000
// and ｽﾌﾟﾘﾝﾀｰ), the acknowledgement twice with a 100 ms wait between,
// emptying the serial input, the end of the request (an error), the sound,
// the message.
struct Level_Line {
  Level_Outcome outcome = Level_Outcome::Nothing;
  Double distance = 0;
  Double reading = 0;
  bool cancel = false;
  bool acknowledge = false;
  bool flush_input = false;
  int sound = 0;
  QString message;
};

// One row per level model (LevelModel, the index of the level list): how
// its replies are framed and read, and what the program sends it. Every
// command is the bytes written, CR LF included; empty: nothing is sent.
struct Level_Model_Row {
  int code;
  const char* list_text;
  // Used when the buffer holds no CR LF: CR, ETX, or 0 for CR LF only.
  char short_terminator;
  Level_Line (*parse)(const QByteArray& line);
  // Sent once the port is open. A start the level answers (with the Topcon
  // acknowledgement, read by the sender, which acknowledges it in turn)
  // fails the opening when no answer comes.
  const char* start = "";
  bool start_answered = false;
  // One reading.
  const char* request = "";
  // Cancels a reading that got no answer in time; an acknowledged cancel is
  // followed by the Topcon acknowledgement twice.
  const char* cancel = "";
  bool cancel_acknowledged = false;
};

// The row of a level model; model 0 and unknown codes give the row of "なし",
// which reads nothing.
const Level_Model_Row& Find_Level_Model(int code);

// Whether the code names a level, not "なし" nor a code the table lacks: the
// screens offer their level keys only then.
bool Level_Model_Chosen(int code);

// The level list as レベル条件 shows it, one text per row in the order of the
// codes, and the place of a code in it (-1: a code the table lacks).
QStringList Level_Model_List_Texts();
int Level_Model_List_Index(int code);

// The most a receive buffer keeps while a line is incomplete; older bytes
// beyond it are dropped from the front.
inline constexpr int LevelBufferLimit = 4096;

// Cuts the next complete line off the front of the buffer (without its
// terminator); false, buffer unchanged, when no line is complete.
bool Cut_Level_Line(const Level_Model_Row& model, QByteArray& buffer, QByteArray& line);

// Keeps the buffer within LevelBufferLimit.
void Bound_Level_Buffer(QByteArray& buffer);

}  // namespace brolvex
