// The Leica GSI online command set (models 3 and 6, and the GSI lines of
// model 27): the command builder by code, the reply parser of
// acknowledgements, @E/@W codes and GSI8 or GSI16 data words, and the
// target name and height of a GSI output line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "core/Ts_Reading.h"
#include "core/Types.h"
#include "instruments/Ts_Models.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// The instrument's access word for the motor set-up (code 10), sent on its
// own before the automatic target recognition commands: a word of eight
// capital letters, the setting Leica/AccessWord when the user stores one;
// never written to a log.
inline const QString DefaultGsiAccessWord = QStringLiteral("ATRSETUP");
inline QString GsiAccessWord = DefaultGsiAccessWord;

// The text of a command (without CR LF); empty for codes that send nothing.
QByteArray Leica_Gsi_Command_Text(InstrumentHost& host, Byte code, const QString& value);
void Send_Leica_Gsi_Command(InstrumentHost& host, Byte code, const QString& value);
// How long the instrument may take to acknowledge a parameter command (SET/…).
inline constexpr int GsiAckMs = 500;
// Reads the port itself (receive events kept silent) for at most `ms` until
// the instrument's acknowledgement, the line "?", came: true. An error or
// warning line ("@E…", "@W…"), silence or a lost device is false, and
// nothing is told; other lines (noise) are passed over.
bool Wait_Gsi_Ack(SerialPort& comm, int ms);
// Sends a command the instrument answers with its acknowledgement alone (a
// switch of a parameter) and waits GsiAckMs for it: false when it was not
// taken (not told; the caller names what was switched). What waited on the
// port before is dropped first. A code that sends nothing is true.
bool Send_Gsi_Command_Taken(InstrumentHost& host, Byte code, const QString& value = QString());
// -1 complete measurement, 2 acknowledgement, 0 anything else.
Ts_Reading Parse_Leica_Gsi_Reply(InstrumentHost& host, QByteArray& rx, int end);
// The data digits of a GSI word: eight in a GSI8 word ("21.104+12345318"),
// sixteen in a GSI16 word ("21.104+0000000012345318", the words of a line
// that begins with "*"). Nothing when the word is not one of the kind
// asked for: cut off, too long, no sign where it belongs, or a data
// character that is no digit.
std::optional<QByteArray> Gsi_Data_Digits(const QByteArray& word, bool gsi16);
// Whether position 6 (the unit digit) of an angle word leaves it 360°
// sexagesimal: the digit 4, or no digit there.
bool Is_Sexagesimal_Gsi_Word(const QByteArray& word);
// The slope distance of a word 31 in metres by its unit digit: 6 tenths,
// 8 hundredths of a millimetre, any other millimetres. Nothing when the word
// is no whole data word or gives feet (unit digits 1 and 7).
std::optional<QString> Gsi_Distance_Text(const QByteArray& word, bool gsi16);
// The ddd.mmss text of a GSI8 or GSI16 angle word, rounded to whole
// seconds; false when the word is no whole data word or its unit digit is
// not sexagesimal.
bool Gsi_Angle_Text(const QByteArray& word, QString& text, bool gsi16 = false);
void Read_Gsi_Target_Height(InstrumentHost& host, const QByteArray& reply);

// The target-type code last read from the instrument (-1 none).
inline Integer LeicaTargetCode = -1;
// The name of a target-type code (the number itself for unknown codes).
QString Leica_Target_Name(Integer code);
// The names (second fields) of LicaTarget.txt in the program folder, CP932;
// CR, LF and commas never reach a command through them.
QStringList Load_Leica_Target_List();
// Sets the target of the list line `entry` (from 1, among lines with a comma).
void Set_Leica_Target_From_List(InstrumentHost& host, Integer entry);
// Sends the target code (its digits); false when the instrument did not
// acknowledge both commands, which is told. A code with no digits sends
// nothing and is true.
bool Send_Leica_Target_Code(InstrumentHost& host, const QString& codeText);
// Reads the instrument's target type into LeicaTargetCode: -1 read, 0 not
// read (LeicaTargetCode -1, told).
Integer Query_Leica_Target(InstrumentHost& host);
void Show_Leica_Target_Type(InstrumentHost& host);
// What a GSI command the instrument did not take says.
inline const QString GsiNotTakenText = QStringLiteral("通信エラーです。");
// Sends the commands in turn, TsWaitMs apart, each waiting for its
// acknowledgement (Send_Gsi_Command_Taken). The first one not taken ends
// the run: nothing after it goes out, and with `tell` it is told once
// (GsiNotTakenText, the port-lost words when the device went). True when
// every command was taken.
bool Send_Gsi_Commands_Taken(InstrumentHost& host, std::initializer_list<Byte> codes, bool tell = true);
// The motor set-up of model 6 (mode 3 distance mode first, 4 nothing first,
// else the access word; 2 switches auto-collimation off at the end).
// The commands go out on the host's Comm; `comm` is the port whose being
// open is required (the host's Comm as well). Each switch waits for its
// acknowledgement; one not taken ends the set-up, told: false. The
// distance mode's answer is left to the cycle.
bool Set_Tps1100_Mode(InstrumentHost& host, Integer mode);
bool Set_Tps1100_Mode(InstrumentHost& host, SerialPort& comm, Integer mode);
// Waits for the lock verdict after a search, at most limitSeconds.
void Wait_Leica_Lock(InstrumentHost& host, Integer limitSeconds);

// Installs the services row that loads the Leica target list; called once
// at start-up.
void Install_Leica_Target_List_Service();

// The angle setting by GSI command 6 with the seven digits (also the Wild's).
struct Angle_Preset_Texts;
// What a reading line too damaged to read is told with, followed by the line.
inline const QString GsiDataErrorText = QStringLiteral("測定データエラー =");
// The GSI answer to a circle set: ACK or the line "?" takes it, an error or
// warning line ("@E…", "@W…") refuses it with its code, any other line is no
// acknowledgement. The Wild speaks the same answers.
Ts_Set_Verdict Read_Gsi_Set_Reply(const QByteArray& reply);
Ts_Set_Answer Set_Gsi_Angle(InstrumentHost& host, SerialPort& comm, const Angle_Preset_Texts& texts);

}  // namespace brolvex
