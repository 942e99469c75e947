// The command layer of the motorised Sokkia instrument (model 25, the SRX
// command set), which the other Sokkia models share for their distance-mode
// commands: one routine sends every command by its code 0 to 62, appends the
// optional two-hex-digit sum, waits for the answer the code calls for and,
// after a target command, reads the target back and reports it. Also the
// tracking on/off sequence and the reader of the tracking status lines.
//
// Answers: ACK accepts a command, ENQ or NAK refuses it (by reply mode),
// "OK" CR LF ends a long action (a turn).
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// The line of a code as it goes out, without CR LF: the command text with
// its sum field when the code carries one and TsChecksumOn is 1. A code
// outside 0 to 62 gives the empty line.
QByteArray Srx_Command_Line(int code, const QString& parameter);
// The reply mode of a code (0 to 10; -1 for the target read-back code 51).
int Srx_Reply_Mode(int code);

// Sends the command of the code on the host's Comm and waits as its reply
// mode says: -1 done, 0 refused, unanswered or port closed. Leaves the
// receive threshold at 1.
Integer Send_Srx_Command(InstrumentHost& host, int code, const QString& parameter = QString());
// Sends the text with CR LF and waits by reply mode (mode 3 hands the echo
// back in `text`); -1 or 0.
Integer Send_Srx_By_Reply_Mode(QByteArray& text, SerialPort& comm, int mode);
// The wait itself: an ACK within `first_seconds` (ACK flag), the echo of
// `expected` (echo flag), and for an expected "OK" a second wait of
// `second_seconds` for "OK" CR LF.
bool Send_Srx_Text_Wait(const QByteArray& text, SerialPort& comm, int first_seconds, Byte ack_flag,
                        Byte echo_flag, QByteArray& expected, int second_seconds);
// Asks "*PG" and reads the target reply into CommRxBuffer (up to 5 s).
Integer Read_Srx_Target(InstrumentHost& host);
// Reports the target read back: compares it with what was commanded, writes
// it to the record book and shows it.
void Report_Srx_Target(InstrumentHost& host, int expected_constant, int expected_diameter, int code,
                       const QByteArray& reply);
// Sends the tracking settings (code 57 with TrackModeRadial and TrackModeStakeout).
Integer Send_Srx_Tracking_Settings(InstrumentHost& host);
// Starts tracking with the settings (code 57, then "*TBON"): on only once
// the instrument has taken both; otherwise told, and the motion stopped
// after a start not taken.
bool Start_Srx_Tracking(InstrumentHost& host, const QString& settings);
// 2 tracking on, 1 tracking measurement, 0 stop; a start the instrument did
// not take is told and leaves tracking off.
void Control_Srx_Tracking(InstrumentHost& host, int mode);
// Reads the tracking status lines ("*ST2 ") that arrive while tracking
// measurement runs, handing each tracked reading to Handle_Tracking_Measurement.
void Parse_Srx_Tracking_Reply(InstrumentHost& host, const QByteArray& received);

// A ddd.mmss value as the digits of a turn field: rounded to the decimals,
// padded with "0" to 8 characters with its point, then the point dropped
// (123.4530 with 4 decimals gives "1234530").
QByteArray Format_Srx_Angle(Double dms, int decimals);
// Asks the instrument for a reading (NUL) and gives its vertical angle as a
// ddd.mmss value; 0 when none was read (after 5 s "通信エラーです。").
Double Read_Srx_Vertical_Angle(InstrumentHost& host);
// Turns the instrument (code 14) to the stake-out target (point mode 1) or a
// picked point (0): the circle reading of the point and the zenith from the
// heights, else the non-prism search zenith or the telescope's present
// elevation. A horizontal-only turn whose elevation cannot be read is not
// sent. A refused or unfinished turn is stopped with "*R".
void Turn_Srx_To_Point(InstrumentHost& host, Byte point_mode, Double x, Double y, Double target_h, Byte nonprism);

}  // namespace brolvex
