// The GeoCOM ASCII protocol of the motorised Leica instrument (model 27):
// requests "%R1Q,<procedure>:<parameters>" CR LF, replies "%R1P,<comm
// code>,<transaction>:<return code>,<values>" CR LF with angles in radians
// and distances in metres. A table of command codes 1 to 52 gives each its
// request and how its reply is awaited: by the measurement cycle (mode 0),
// or synchronously within 2 s (1, 2, 3, 6), 10 s (5) or 20 s (the
// PowerSearch), with values handed back in modes 2 and 3.
//
// Also the prism list TPS1200Pr.txt (type, name, constant in mm per line),
// the auto-collimation and lock set-up by work mode, and the turn of the
// Leica instruments to a site point.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// The request line of a code without CR LF and its wait mode; false for the
// codes without a request. Codes 11 and 17 need the instrument's angles and
// are built by Send_GeoCom_Command itself (vertical passed in radians here).
bool GeoCom_Request(Byte code, const QString& text, QByteArray& request, Byte& mode, Double vertical_rad = 0);
// How a command ended: done (answered with return code 0, or sent for the
// measurement cycle to await, or nothing to send), failed with the reason
// told (a time-out, an error code, angles that could not be read), or
// failed untold (the port closed, a reply that is no GeoCOM reply, or a
// wait mode that tells nothing).
enum class GeoCom_End { Done, Told, Untold };
// Builds, sends and awaits the request of the code; nothing when the port is closed.
GeoCom_End Send_GeoCom_Command(InstrumentHost& host, Byte code, const QString& text);
// Writes one request by its wait mode; in modes 2 and 3 the text becomes the values.
GeoCom_End Send_Tps1200_Text(InstrumentHost& host, QString& text, Byte mode, Byte code);
// The synchronous wait: values of field 4 (mode 2) or 4 "," 5 (mode 3).
GeoCom_End Send_Tps1200_And_Wait(InstrumentHost& host, const QString& text, Byte mode, QString& values, Byte code);
// The cycle's parser of a reply line in CommRxBuffer: -1 a reply taken, 0 none.
Ts_Reading Parse_Tps1200_Reply(InstrumentHost& host, QByteArray& rx, int end);
// The present angles as ddd.mmss texts: -1 done, 0 time-out ("通信エラーです。").
Integer Get_Tps1200_Angles(InstrumentHost& host, QString& horizontal, QString& vertical);
// Auto-collimation and lock for the work mode; flag 0 right after connecting.
void Set_Tps1200_Tracking_Mode(InstrumentHost& host, Byte flag);
// The distance request of the reflective-sheet entry.
void Request_Tps1200_Distance(InstrumentHost& host);
// The list entries of the prism file: name and constant run together.
QStringList Load_Tps1200_Prism_List();
// Sets the prism of the entry-th line with a comma (1 the first).
void Select_Tps1200_Prism(InstrumentHost& host, Integer entry);
// Shows and records the prism read back (code 47 the prism in use, 48 after setting).
void Show_Tps1200_Prism(InstrumentHost& host, Byte code, const QString& type_and_name, const QString& corrections);
// The message text of a return code, and showing it.
QString Tps1200_Error_Text(Long return_code, Byte code);
void Show_Tps1200_Error(Long return_code, Byte code);
// Turns model 27 (GeoCOM) or model 6 (GSI) towards (x, y) and offers a search.
void Turn_Leica_To_Point(InstrumentHost& host, Double x, Double y);

}  // namespace brolvex
