/*
 * Sends chosen points over a serial port, receives coordinate files from it and builds the control
 * lines of the protocols. Sending runs from Build_Transfer_Lines through the port to Finish_Send.
 * Receive_Coordinates gathers complete lines from Line_Splitter, has each judged, and saves the
 * result before reading it in as a coordinate file. Process_Received_Text serves a receive whose
 * caller supplies the bytes: it keeps an unfinished line in the shared CommRxBuffer between calls
 * and acts by DataReceiveMode through the caller's callbacks.
 */
#include "exchange/Serial_Transfer.h"

#include <QPoint>

#include "core/CheckChar.h"
#include "core/Genba.h"
#include "core/Kvt_Records.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Exchange_State.h"
#include "exchange/Sima_File.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

const QByteArray CrLf("\r\n");
constexpr char Stx = 2, Etx = 3, Eot = 4, Ack = 6, Nak = 21;
// Without a complete line for this long a receive gives up.
constexpr int Receive_Silence_Ms = 10000;
constexpr int Transfer_List_Entries = 10;

// A Kvt line whose check character is wrong; a line holding double-byte
// characters carries none (it closes with ",,") and passes.
bool Kvt_Line_Check_Fails(const QByteArray& line) {
  const QString text = From_Cp932(line);
  if (!Is_Check_Char_Bad(text + QStringLiteral("\r\n"))) return false;
  return !(line.endsWith(",,") && Count_Cp932_Double_Bytes(text) > 0);
}

// The control character is sent as a small record: the character, a comma, the check character
// over those two, a comma and the line end.
QByteArray Checked_Control_Line(char control) {
  const QString text = QString(QChar(control)) + u',';
  return To_Cp932(text + Calc_Check_Char(text) + u',') + CrLf;
}

// The small list of the observation screen that shows the lines passing.
struct Transfer_List {
  Main_Screen& screen;
  void Show() {
    screen.Show_List1({}, QPoint(38, 180));
  }
  void Add(const QString& line) {
    Screen_Control& list = screen.Control(u"List1");
    // At ten entries the list is emptied and begins again, so it shows the latest lines without
    // scrolling.
    if (list.ListCount() >= Transfer_List_Entries) list.Clear();
    list.AddItem(line);
  }
  void Hide() { screen.Control(u"List1").Set_Visible(false); }
};

}  // namespace

// Splits the file into opening, points and closing, so that the sender can pace or acknowledge the
// points alone. Indices outside 1 to PointCount are skipped in the Kvt and SIMA forms.
Transfer_Lines Build_Transfer_Lines(int format, std::span<const Long> indices, const QDateTime& now) {
  Transfer_Lines out;
  QStringList lines;
  // Used for Kvt, which carries three decimals; the SIMA lines below send the coordinates
  // unrounded.
  const auto rounded = [](Double v) { return General_Number_Text(Round_Decimals(v, 3)); };
  if (format == TransferKvt) {
    // The name goes as stored, blanks included.
    lines << Kvt_A_Line();
    for (Long i : indices)
      if (i >= 1 && i <= PointCount)
        lines << Close_Kvt_Line(QStringLiteral("G,") + PointName[i] + u',' + rounded(PointX[i]) + u',' +
                                rounded(PointY[i]) + u',' + rounded(PointH[i]) + u',');
    lines << Kvt_Z_Line();
  } else if (format == TransferCrd) {
    lines = Build_Crd_Selected_Lines(indices, now);
  } else {
    lines << QStringLiteral("G00,01,") + GenbaName + u',' << QStringLiteral("A00,");
    // The number sent is the point's place in the site's list, not a running count.
    for (Long i : indices)
      if (i >= 1 && i <= PointCount)
        lines << QStringLiteral("A01,") + QString::number(i) + u',' + PointName[i] + u',' +
                     General_Number_Text(PointX[i]) + u',' + General_Number_Text(PointY[i]) + u',' +
                     General_Number_Text(PointH[i]) + u',';
    lines << QStringLiteral("A99,");
  }
  // Kvt opens with one line, the other formats with two. Three SIMA points make 6 lines: 2
  // opening, mid(2, 3) for the points and 1 closing. A change to a format's opening lines must be
  // matched here.
  const int head = format == TransferKvt ? 1 : 2;
  out.start = lines.mid(0, head);
  out.points = lines.mid(head, lines.size() - head - 1);
  out.end = lines.last();
  return out;
}

QString Receive_File_Name(int format) {
  if (format == TransferKvt) return QStringLiteral("dummy.kvt");
  if (format == TransferCrd) return QStringLiteral("dummy.crd");
  return QStringLiteral("dummy.sim");
}

QByteArray Ack_Line() { return Checked_Control_Line(Ack); }
QByteArray Nak_Line() { return Checked_Control_Line(Nak); }

QByteArray Xyh_Start_Block() { return QByteArray(1, Stx) + "F00F000" + QByteArray(1, Etx) + CrLf; }

QString Xyh_Header_Text(const QString& site_name) {
  // Cut or filled to ten characters, so the fixed part begins at the same character whatever the
  // site's name.
  return site_name.left(10).leftJustified(10, u' ') + QStringLiteral("+00001.000000200010-200000S");
}

QByteArray Xyh_Header_Block(const QString& site_name) {
  const QByteArray text = To_Cp932(Xyh_Header_Text(site_name));
  Integer bcc = 0;
  Calc_Xor_Bcc(text, bcc);
  // Brings the check to three digits: 7 becomes "0007" and then "007", while 123 stays "123". It
  // covers the text alone, without the framing characters.
  const QByteArray check = ("000" + QByteArray::number(bcc)).right(3);
  return QByteArray(1, Stx) + text + check + QByteArray(1, Etx) + CrLf;
}

QByteArray Xyh_End_Block() { return QByteArray(1, Stx) + QByteArray(1, Eot) + QByteArray(1, Etx) + CrLf; }

// False means the unfinished line passed the cap; complete lines still waiting in the buffer are
// dropped with it.
bool Line_Splitter::Append(const QByteArray& bytes) {
  buffer_ += bytes;
  // Only the part after the last line end can grow without bound.
  const qsizetype last_end = buffer_.lastIndexOf(CrLf);
  // Bytes after the last line end: for "AB", CR LF, "CDE" the size is 7 and the line end stands at
  // 2, leaving 3.
  const qsizetype open = buffer_.size() - (last_end < 0 ? 0 : last_end + 2);
  if (open <= cap_) return true;
  buffer_.clear();
  return false;
}

// Gives the line without its CR LF. An unfinished line stays in the buffer for the next Append.
std::optional<QByteArray> Line_Splitter::Next_Line() {
  const qsizetype at = buffer_.indexOf(CrLf);
  if (at < 0) return std::nullopt;
  QByteArray line = buffer_.left(at);
  buffer_.remove(0, at + 2);
  return line;
}

QString Append_Transfer_Log(const QString& log, const QString& line) {
  // Keeps the last 128 characters, so the oldest text may be cut inside a line.
  return (log + line + QStringLiteral("\r\n")).right(128);
}

Receive_Verdict Process_Received_Text(const QByteArray& text, Panel_Receive_Io& io) {
  CommRxBuffer += text;
  {
    const qsizetype last_end = CommRxBuffer.lastIndexOf(CrLf);
    // The same bound on an unfinished line as in Line_Splitter, applied to the shared buffer.
    if (CommRxBuffer.size() - (last_end < 0 ? 0 : last_end + 2) > MaxTransferLineBytes) {
      CommRxBuffer.clear();
      return Receive_Verdict::Overflow;
    }
  }
  for (;;) {
    const qsizetype at = CommRxBuffer.indexOf(CrLf);
    if (at < 0) return Receive_Verdict::Going;
    const QByteArray line = CommRxBuffer.left(at);
    if (DataReceiveMode == 1) {
      if (Kvt_Line_Check_Fails(line)) {
        io.send(Nak_Line());
        // Whatever followed the bad line is dropped too, so that the repeat asked for by the NAK
        // starts on an empty buffer.
        CommRxBuffer.clear();
        return Receive_Verdict::Going;
      }
      CommRxBuffer.remove(0, at + 2);
      const bool written = io.write_line(line);
      io.log(line);
      // "Z" closes a Kvt transfer, so bytes after it are thrown away and cannot run into the next
      // one.
      if (line.startsWith('Z')) CommRxBuffer.clear();
      io.send(Ack_Line());
      if (!written) return Receive_Verdict::File_Full;
      if (line.startsWith('Z')) return Receive_Verdict::Going;
    } else if (DataReceiveMode == 2) {
      CommRxBuffer.remove(0, at + 2);
      const bool end_block = line == QByteArray(1, Stx) + QByteArray(1, Eot) + QByteArray(1, Etx);
      bool written = true;
      // The first two blocks opening with STX are counted but not written; writing starts with the
      // third. RxBlockCount is not reset here, so it must be zero before a new transfer. The end
      // block is tested first and is neither counted nor written.
      if (!end_block && line.startsWith(Stx) && ++RxBlockCount >= 3) written = io.write_line(line);
      io.log(line);
      io.pause(10);
      // This mode answers with a bare ACK and line end, without the check character of the Kvt
      // reply.
      io.send(QByteArray(1, Ack) + CrLf);
      if (!written) return Receive_Verdict::File_Full;
    } else {
      CommRxBuffer.remove(0, at + 2);
      const bool written = io.write_line(line);
      io.log(line);
      // No reply is sent in this mode; pending events are handled so that the screen keeps up.
      Pump_Events();
      if (!written) return Receive_Verdict::File_Full;
    }
  }
}

Coordinate_Line_Step Judge_Received_Coordinate_Line(int format, const QByteArray& line, bool ack_nak) {
  Coordinate_Line_Step step;
  if (format == TransferKvt) {
    // The check covers the line up to its last comma but one: data, check, ",".
    if (ack_nak && Kvt_Line_Check_Fails(line)) {
      // A bad line gets just the reply and is not marked to be kept; the sender's repeat takes its
      // place.
      step.reply = Nak_Line();
      return step;
    }
    step.keep = true;
    // The end mark differs by format: a leading "Z" for Kvt, ETX with "00000" for the CRD form,
    // and "A99," for SIMA. The end line itself is kept, as it belongs to the file.
    step.end = line.startsWith('Z');
    if (ack_nak) step.reply = Ack_Line();
  } else if (format == TransferCrd) {
    step.keep = true;
    step.end = line.contains(QByteArray(1, Etx) + "00000");
  } else {
    step.keep = true;
    step.end = line.contains("A99,");
  }
  return step;
}

void Finish_Send(SerialPort& comm, bool broken) {
  if (broken) {
    // The handshake has said so.
  } else if (comm.Has_Error()) {
    Ask_Message(QStringLiteral("送信: ") + comm.Error_Text(), MsgOk);
  } else {
    PlayBeep(29);
    Ask_Message(QStringLiteral("送信しました。受信完了を確認してください。"), MsgOk);
  }
  // The error text has been shown by now; clearing it earlier would lose it.
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
}

void Send_Coordinates(Main_Screen& screen) {
  const std::vector<Long> points = Services().Get_Selected_Points();
  if (points.empty()) {
    Tell_Refusal(QStringLiteral("送信する点が選択されていません。"));
    return;
  }
  // With nothing chosen the list index is -1, which the clamp turns into the first format.
  const int format = std::clamp(screen.CobTSSet().ListIndex(), 0, 2);
  Show_Message(QStringLiteral("受信側を待ち状態にしてください。"));
  SerialPort& comm = screen.Comm();
  // This call and Send_Line_Wait_Ack report success as -1, not 0.
  if (Open_Ts_Port(comm, 2) != -1) return;
  const Transfer_Lines lines = Build_Transfer_Lines(format, points, Clock().Now());
  for (const QString& l : lines.start) comm.Output(To_Cp932(l) + CrLf);
  Transfer_List list{screen};
  list.Show();
  bool broken = false;
  for (const QString& l : lines.points) {
    // With the handshake on, the receiver's answer sets the pace of a Kvt transfer; otherwise a
    // fixed wait after each line does.
    if (format == TransferKvt && TransferAckNak == 1) {
      broken = Send_Line_Wait_Ack(comm, To_Cp932(l)) != -1;
      if (broken) break;
    } else {
      comm.Output(To_Cp932(l) + CrLf);
      Wait_Ms(TransferWaitMs);
    }
    list.Add(l);
    Pump_Events();
  }
  // The end line goes out after a failed handshake too: the points stop,
  // and the receiving side closes its file on it instead of waiting on.
  comm.Output(To_Cp932(lines.end) + CrLf);
  Finish_Send(comm, broken);
  list.Hide();
}

// Reads until the end line, silence or an overflow. Everything is held in memory until then, so a
// refused or oversized transfer leaves the site's files and points alone.
void Receive_Coordinates(Main_Screen& screen) {
  const int format = std::clamp(screen.CobTSSet().ListIndex(), 0, 2);
  SerialPort& comm = screen.Comm();
  if (Open_Ts_Port(comm, 3) != -1) return;
  comm.Set_RThreshold(0);
  PlayBeep(31);
  Transfer_List list{screen};
  list.Show();
  const QString path = GenbaFolder + Receive_File_Name(format);

  QByteArray file;
  Line_Splitter splitter;
  bool ended = false, overflow = false;
  while (!ended && !overflow) {
    QByteArray collected;
    const int got = Read_Port_Until(
        comm, collected, Tick_Ms(), Receive_Silence_Ms,
        [&](const QByteArray& bytes) {
          if (!splitter.Append(bytes)) return 2;
          collected.clear();
          return splitter.Buffer().contains(CrLf) ? -1 : Keep_Reading;
        },
        0);
    if (got == 2) overflow = true;
    // Silence or a failure ends the loop with `ended` still false, which leads to the question
    // below.
    if (got != -1) break;
    // One read may bring several lines, so the splitter is drained before the port is read again.
    while (std::optional<QByteArray> line = splitter.Next_Line()) {
      const Coordinate_Line_Step step = Judge_Received_Coordinate_Line(format, *line, TransferAckNak == 1);
      if (!step.reply.isEmpty()) comm.Output(step.reply);
      if (!step.keep) continue;
      // The 2 is the CR LF put back behind the line.
      if (file.size() + line->size() + 2 > MaxReceivedFileBytes) {
        overflow = true;
        break;
      }
      file += *line + CrLf;
      list.Add(From_Cp932(*line));
      Pump_Events();
      if (step.end) {
        ended = true;
        break;
      }
    }
  }
  // The port is closed before any question, so it is not held while the user decides.
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  if (overflow) {
    // Nothing of an oversized transfer reaches the site.
    list.Hide();
    Show_Message(QStringLiteral("受信データが長すぎます。受信を中止しました。"));
    return;
  }
  if (!ended && !file.isEmpty() &&
      Ask_Message(QStringLiteral("受信が途中で止まりました。受信した分を読み込みますか。"), MsgYesNo) != AnsYes) {
    list.Hide();
    return;
  }
  if (!Site_Save(GenbaFolder, path, file)) {
    list.Hide();
    if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("受信: ") + QStringLiteral("保存できませんでした。\r\n") + path);
    return;
  }
  // Indexed by the format, so the order must match the list in CobTSSet.
  static constexpr Coordinate_File_Kind kinds[] = {Coordinate_File_Kind::Kvt, Coordinate_File_Kind::Sd,
                                                   Coordinate_File_Kind::Sima};
  // Holds the file's kind while the file is read, and goes back to 0 straight after.
  DataOperation = Byte(kinds[format]);
  Read_Sima_File(path, kinds[format]);
  DataOperation = 0;
  // The extents are worked out again before the plan is drawn, as the new points may lie outside
  // the old ones.
  Services().Calc_Data_Extents(0);
  Services().Draw_Rosen_Plan(screen.Plan(), 0);
  list.Hide();
}

}  // namespace brolvex
