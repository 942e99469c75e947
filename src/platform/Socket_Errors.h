// Socket errors as the Winsock numbers the program's messages are keyed by,
// and the message shown for each.
#pragma once

#include <QAbstractSocket>
#include <QString>

namespace brolvex {

// The Winsock number of a Qt socket error (10061 refused, 10060 timed out,
// 10065 no route to the host, 10054 reset or closed by the partner, ...);
// -1 for an error that has none.
int Winsock_Error_Number(QAbstractSocket::SocketError error);

// The message of a socket error: nothing for 10053 and 10054, the texts of
// 10060, 10061 and 10065, else "ERROR (" number ") " description.
QString Socket_Error_Message(int number, const QString& description);
// Shows that message when there is one.
void Show_Socket_Error(int number, const QString& description);

}  // namespace brolvex
