#include "instruments/Level_Models.h"

#include <QList>
#include <iterator>
#include <optional>

#include "core/Numbers.h"
#include "instruments/Topcon.h"

namespace brolvex {
namespace {

constexpr char Etx = '\x03';

// A reading's figure as the level wrote it, blanks around it allowed; empty
// or any other character is no figure (a garbled digit must not become a
// staff reading).
std::optional<Double> Figure(const QByteArray& bytes) {
  const QByteArray t = bytes.trimmed();
  if (t.isEmpty()) return std::nullopt;
  return Parse_Double_Strict(QString::fromLatin1(t));
}

// A line that should hold a reading but does not read: told, the input
// emptied, the request ended.
Level_Line Unreadable(bool acknowledge) {
  Level_Line out;
  out.outcome = Level_Outcome::Error;
  out.acknowledge = acknowledge;
  out.flush_input = true;
  out.sound = 2;
  out.message = QStringLiteral("レベルから正しく読めないデータが届きました。もう一度測定してください。");
  return out;
}

// The line's reading from its two figures, or the unreadable line's outcome.
Level_Line Reading_Of(std::optional<Double> reading, std::optional<Double> distance, Double scale_reading,
                      Double scale_distance, bool acknowledge) {
  if (!reading || !distance) return Unreadable(acknowledge);
  Level_Line out;
  out.outcome = Level_Outcome::Reading;
  out.acknowledge = acknowledge;
  out.reading = *reading * scale_reading;
  out.distance = *distance * scale_distance;
  return out;
}

Level_Line Parse_Nothing(const QByteArray&) { return {}; }

Level_Line Parse_Gsi(const QByteArray& line) {
  Level_Line out;
  if (line.contains('?')) {
    out.outcome = Level_Outcome::End_Event;
    return out;
  }
  int at = line.indexOf("@E");
  if (at < 0) at = line.indexOf("@W");
  if (at >= 0) {
    // An error ends the request; a warning may still be followed by the reading.
    if (line.mid(at, 2) == "@E") out.outcome = Level_Outcome::Error;
    out.cancel = true;
    out.message = QStringLiteral("エラー ") + QString::fromLatin1(line.mid(at, 5));
    return out;
  }
  const QList<QByteArray> words = line.split(' ');
  if (words.size() < 3) {
    out.outcome = Level_Outcome::End_Event;
    return out;
  }
  const QByteArray& w2 = words[1];
  const QByteArray& w3 = words[2];
  // Both words need their 15 characters: the digits stand in 8 to 15.
  if (!w2.contains("32") || !w3.contains("330") || w2.size() < 15 || w3.size() < 15) return out;
  Double factor = 0;
  switch (Parse_Integer(QString::fromLatin1(w3.mid(5, 1)))) {
    case 0: factor = 0.001; break;
    case 6: factor = 0.0001; break;
    case 8: factor = 0.00001; break;
    default: return out;  // feet or another unit: no staff reading to take
  }
  return Reading_Of(Figure(w3.mid(7, 8)), Figure(w2.mid(7, 8)), factor, 0.001, false);
}

// An error the level reports instead of a reading, with its code.
QString Level_Error_Message(const QString& code) {
  return QStringLiteral("レベルの測定エラーです（%1）。もう一度測定してください。").arg(code);
}

Level_Line Parse_Sdl30(const QByteArray& line) {
  Level_Line out;
  const int at = line.indexOf("LM ");
  if (at < 0) return out;
  const QByteArray value = line.mid(at + 3);
  if (value.contains('E')) {
    out.outcome = Level_Outcome::Error;
    out.sound = 2;
    out.message = Level_Error_Message(QString::fromLatin1(value.trimmed()));
    out.cancel = true;
    return out;
  }
  const int comma = value.indexOf(',');
  if (comma < 0) {
    out.outcome = Level_Outcome::End_Event;
    return out;
  }
  return Reading_Of(Figure(value.left(comma)), Figure(value.mid(comma + 1).split(',').value(0)), 1, 1, false);
}

Level_Line Parse_Dl103(const QByteArray& line) {
  Level_Line out;
  if (line.contains("DLE")) {
    out.outcome = Level_Outcome::Error;
    out.cancel = true;
    out.acknowledge = true;
    out.sound = 2;
    out.message = Level_Error_Message(QStringLiteral("DLE"));
    return out;
  }
  const int at = line.indexOf("DL1");
  if (at < 0) return out;
  QByteArray data = line.mid(at);
  if (data.endsWith(Etx)) data.chop(1);
  if (data.size() < 21 || Check_Topcon_Bcc(data + Etx) == 0) return Unreadable(true);
  return Reading_Of(Figure(data.mid(4, 9)), Figure(data.mid(13, 8)), 1, 1, true);
}

// The DL-103 speaks Topcon frames: the command, its three-digit XOR check,
// ETX, CR LF ("ZB1041" is "ZB1" with its check 041). It answers its start
// frame with the Topcon acknowledgement.
const Level_Model_Row LevelModels[] = {
    {.code = 0, .list_text = "なし", .short_terminator = 0, .parse = Parse_Nothing},
    {.code = 1, .list_text = "NA2000", .short_terminator = '\r', .parse = Parse_Gsi,
     .start = "SET/468/0\r\n", .request = "GET/M/11/32/330\r\n", .cancel = "c\r\n"},
    {.code = 2, .list_text = "NA3000", .short_terminator = '\r', .parse = Parse_Gsi,
     .start = "SET/468/0\r\n", .request = "GET/M/11/32/330\r\n", .cancel = "c\r\n"},
    {.code = 3, .list_text = "SDL30", .short_terminator = 0, .parse = Parse_Sdl30,
     .start = "LXa\r\n", .request = "LM\r\n", .cancel = "LT\r\n"},
    {.code = 4, .list_text = "DL-103", .short_terminator = Etx, .parse = Parse_Dl103,
     .start = "ZB1041\x03\r\n", .start_answered = true, .request = "C067\x03\r\n",
     .cancel = "N078\x03\r\n", .cancel_acknowledged = true},
    {.code = 5, .list_text = "ｽﾌﾟﾘﾝﾀｰ 150M/250M", .short_terminator = '\r', .parse = Parse_Gsi,
     .request = "GET/M/WI11/WI32/WI330\r\n"},
};

}  // namespace

const Level_Model_Row& Find_Level_Model(int code) {
  for (const Level_Model_Row& row : LevelModels)
    if (row.code == code) return row;
  return LevelModels[0];
}

bool Level_Model_Chosen(int code) { return &Find_Level_Model(code) != &LevelModels[0]; }

QStringList Level_Model_List_Texts() {
  QStringList texts;
  for (const Level_Model_Row& row : LevelModels) texts << QString::fromUtf8(row.list_text);
  return texts;
}

int Level_Model_List_Index(int code) {
  for (int i = 0; i < int(std::size(LevelModels)); ++i)
    if (LevelModels[i].code == code) return i;
  return -1;
}

bool Cut_Level_Line(const Level_Model_Row& model, QByteArray& buffer, QByteArray& line) {
  int end = buffer.indexOf("\r\n");
  int length = 2;
  if (end < 0 && model.short_terminator != 0) {
    end = buffer.indexOf(model.short_terminator);
    length = 1;
  }
  if (end < 0) return false;
  line = buffer.left(end);
  buffer.remove(0, end + length);
  return true;
}

void Bound_Level_Buffer(QByteArray& buffer) {
  if (buffer.size() > LevelBufferLimit) buffer.remove(0, buffer.size() - LevelBufferLimit);
}

}  // namespace brolvex
