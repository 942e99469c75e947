// The data-transfer port: the serial control CommM of the main menu, over
// which the data panel sends coordinates and observations to another computer
// and receives them, opened with the transfer settings. Beside it, the lists
// that every port dialog offers (port numbers, baud rates, flow control,
// parity, data and stop bits) and the rules that select a stored value in them.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

class SerialPort;

// The main menu's serial control CommM, one for the life of the process.
SerialPort& CommM();

// Configures the control with TransferComPort, the transfer line settings and
// TransferFlow, DTR and RTS on, and opens it; every step runs even after one
// has failed. -1 open; 0 after "Open Comm: " and the error description.
Integer Open_Data_Port(SerialPort& comm);
// Closes CommM when it is open (the link's Close_Data_Port).
void Close_Data_Port();

// ---- The lists of the port dialogs.
// "1" to "16", each with the device the number stands for, and the note
// "(接続)" when that device is present on the machine (SerialPort's
// Present_Devices; a link and its target count as one device).
QStringList Port_List_Items();
QStringList Port_List_Items(const QStringList& present);
QString Port_List_Item(int port, const QStringList& present);
bool Device_Present(const QString& path, const QStringList& present);
// The serial devices present on the machine, with their descriptions.
QStringList Present_Port_Texts();
const QStringList& Baud_List_Items();      // " 1200" ... "115200"
const QStringList& Flow_List_Items();      // "なし", "XON/XOFF", "ﾊｰﾄﾞｳｴｱ"
const QStringList& Parity_List_Items();    // "E", "O", "N"
const QStringList& Data_Bits_List_Items(); // "7", "8"
const QStringList& Stop_Bits_List_Items(); // "1", "1.5", "2"

// The index of a baud text (trimmed in place first); a text not in the list
// selects 1 (" 2400").
int Baud_List_Index(QString& baud);
// The index of a text in a list of parity, data or stop bits; -1 when absent.
int Item_Index(const QStringList& items, const QString& text);
// A stored port number as a list index; outside 1 to 16 nothing is selected.
int Port_List_Index(int port);

}  // namespace brolvex
