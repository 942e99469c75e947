/*
 * Opens and closes the transfer port and supplies the texts and index rules of the port dialogs.
 * The lists are fixed and their order matters, because the index functions turn a stored value
 * into a position in them. Presence of a device is judged by its resolved path, so a symbolic link
 * and the device behind it match.
 */
#include "instruments/Data_Port.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {

// The object is never deleted, so its destructor does not run among the static destructors at
// exit.
SerialPort& CommM() {
  static SerialPort* port = new SerialPort();  // lives as long as the process
  return *port;
}

// The stored fields are joined in the order baud, parity, data bits, stop bits, for example
// "9600,N,8,1".
Integer Open_Data_Port(SerialPort& comm) {
  DataReceiveMode = 0;
  const QString settings = Trim_At_Nul(TransferBaud) + QLatin1Char(',') + Trim_At_Nul(TransferParity) +
                           QLatin1Char(',') + Trim_At_Nul(TransferDataBits) + QLatin1Char(',') +
                           Trim_At_Nul(TransferStopBits);
  return Open_Comm_Port(comm, TransferComPort, settings, 1, TransferFlow);
}

void Close_Data_Port() {
  SerialPort& comm = CommM();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  comm.Clear_Error();
}

// A port matches a description by its listed path or by the target of its link. Only the first
// non-empty description is added; a port without one is listed by its path alone.
QStringList Present_Port_Texts() {
  QStringList out;
  const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
  for (const QString& path : SerialPort::Present_Devices()) {
    QString t = path;
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QSerialPortInfo& info : infos)
      if ((info.systemLocation() == path || info.systemLocation() == target) && !info.description().isEmpty()) {
        t += QStringLiteral("  ") + info.description();
        break;
      }
    out << t;
  }
  return out;
}

bool Device_Present(const QString& path, const QStringList& present) {
  if (present.contains(path)) return true;
  const QString target = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist. Without this return, two missing
  // devices would compare as equal.
  if (target.isEmpty()) return false;
  for (const QString& p : present)
    if (QFileInfo(p).canonicalFilePath() == target) return true;
  return false;
}

QString Port_List_Item(int port, const QStringList& present) {
  const QString path = SerialPort::Device_Path(port);
  QString t = QString::number(port) + QStringLiteral("  ") + path;
  if (Device_Present(path, present)) t += QStringLiteral(" (接続)");
  return t;
}

// The caller's device list serves all sixteen items, so the machine is not scanned again for each.
// The limit of 16 must agree with Port_List_Index.
QStringList Port_List_Items(const QStringList& present) {
  QStringList items;
  for (int n = 1; n <= 16; ++n) items << Port_List_Item(n, present);
  return items;
}

QStringList Port_List_Items() { return Port_List_Items(SerialPort::Present_Devices()); }

// Rates of four digits carry a leading space to align with those of five, so a stored rate has to
// be compared with the trimmed item.
const QStringList& Baud_List_Items() {
  static const QStringList l = {QStringLiteral(" 1200"), QStringLiteral(" 2400"), QStringLiteral(" 4800"),
                                QStringLiteral(" 9600"), QStringLiteral("14400"), QStringLiteral("19200"),
                                QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
  return l;
}
const QStringList& Flow_List_Items() {
  static const QStringList l = {QStringLiteral("なし"), QStringLiteral("XON/XOFF"), QStringLiteral("ﾊｰﾄﾞｳｴｱ")};
  return l;
}
const QStringList& Parity_List_Items() {
  static const QStringList l = {QStringLiteral("E"), QStringLiteral("O"), QStringLiteral("N")};
  return l;
}
const QStringList& Data_Bits_List_Items() {
  static const QStringList l = {QStringLiteral("7"), QStringLiteral("8")};
  return l;
}
const QStringList& Stop_Bits_List_Items() {
  static const QStringList l = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
  return l;
}

// Changes the caller's string as well as looking it up: "9600" gives 3, while an empty or unknown
// text gives 1.
int Baud_List_Index(QString& baud) {
  baud = Trim_At_Nul(baud);
  const QStringList& items = Baud_List_Items();
  for (int i = 0; i < items.size(); ++i)
    if (items[i].trimmed() == baud) return i;
  return 1;
}

// The match is exact and case-sensitive: in the parity list "N" gives 2 and "n" gives -1.
int Item_Index(const QStringList& items, const QString& text) {
  return static_cast<int>(items.indexOf(Trim_At_Nul(text)));
}

// Inverse of the numbering in Port_List_Items: port 1 gives 0, port 16 gives 15, and 0 or 17 gives
// -1.
int Port_List_Index(int port) { return port >= 1 && port <= 16 ? port - 1 : -1; }

}  // namespace brolvex
