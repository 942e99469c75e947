// Coordinate files over a serial line, to and from total stations, data
// collectors and computers. Every line on the wire ends with CR LF.
//
// The observation screen's transfer (work modes 59 and 60) speaks three
// formats, chosen by the index of CobTSSet: 0 Kvt lines closed by their
// check character (acknowledged with ACK or NAK lines when the handshake
// setting is on), 1 SD records framed by STX and ETX "00000", 2 SIMA records.
// The data panel of the main menu sends and receives whole files: plain text,
// Kvt lines with the handshake, or the block protocol of ".xyh" files
// (STX ... ETX blocks with an XOR check, each acknowledged).
//
// What comes in from the line is outside input: the line buffers hold at most
// MaxTransferLineBytes without a line end and a received file at most
// MaxReceivedFileBytes; beyond either the receive stops and says so.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;
class SerialPort;

inline constexpr qsizetype MaxTransferLineBytes = 64 * 1024;
inline constexpr qsizetype MaxReceivedFileBytes = 64 * 1024 * 1024;

// ---- Lines and blocks.
enum Transfer_Format : int { TransferKvt = 0, TransferCrd = 1, TransferSima = 2 };
struct Transfer_Lines {
  QStringList start;   // written before the points, plain
  QStringList points;  // one per point
  QString end;         // written after them, plain
};
// The lines of the listed points (indices into the site point list) in the format.
Transfer_Lines Build_Transfer_Lines(int format, std::span<const Long> indices, const QDateTime& now);
// The receive file of a format: "dummy.kvt", "dummy.crd", "dummy.sim".
QString Receive_File_Name(int format);
// ACK "," check "," CR LF and NAK "," check "," CR LF (checks "R" and "!").
QByteArray Ack_Line();
QByteArray Nak_Line();
// The blocks of the block protocol: start, the site's header, end.
QByteArray Xyh_Start_Block();
QString Xyh_Header_Text(const QString& site_name);
QByteArray Xyh_Header_Block(const QString& site_name);
QByteArray Xyh_End_Block();

// A receive buffer cut at CR LF, holding at most `cap` bytes without a line end.
class Line_Splitter {
 public:
  explicit Line_Splitter(qsizetype cap = MaxTransferLineBytes) : cap_(cap) {}
  // Appends; false (the buffer emptied) when a line grew past the cap.
  bool Append(const QByteArray& bytes);
  // The next complete line without its CR LF, taken from the buffer.
  std::optional<QByteArray> Next_Line();
  QByteArray& Buffer() { return buffer_; }

 private:
  qsizetype cap_;
  QByteArray buffer_;
};

// ---- The data panel's receive.
// What the panel receive does with what it handles.
struct Panel_Receive_Io {
  std::function<void(const QByteArray&)> send;        // to the port
  std::function<bool(const QByteArray&)> write_line;  // to the receive file (the line without CR LF); false: full
  std::function<void(const QByteArray&)> log;         // the line, for the transfer log
  std::function<void(int ms)> pause;
};
enum class Receive_Verdict { Going, Overflow, File_Full };
// Handles text from the port by DataReceiveMode (0 plain, 1 Kvt with ACK/NAK,
// 2 blocks) on CommRxBuffer, counting blocks in RxBlockCount.
Receive_Verdict Process_Received_Text(const QByteArray& text, Panel_Receive_Io& io);
// The transfer log: the last 128 characters of log & line & CR LF.
QString Append_Transfer_Log(const QString& log, const QString& line);

// ---- The observation screen's receive, line by line.
struct Coordinate_Line_Step {
  bool keep = false;    // the line goes to the file
  bool end = false;     // the last line of the transfer
  QByteArray reply;     // ACK or NAK line to send, or nothing
};
Coordinate_Line_Step Judge_Received_Coordinate_Line(int format, const QByteArray& line, bool ack_nak);

// ---- Whole transfers of the observation screen (F6 of modes 59 and 60).
// The end of a send: after a broken handshake nothing more (it has said so),
// else the port's error or "送信しました。…" with its sound; the port is closed.
void Finish_Send(SerialPort& comm, bool broken);
void Send_Coordinates(Main_Screen& screen);
void Receive_Coordinates(Main_Screen& screen);

}  // namespace brolvex
