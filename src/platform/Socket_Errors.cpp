/*
 * Turns a Qt socket error into a Winsock number, and such a number into the message shown to the
 * user. The number is the only link between the two steps, so a code changed in the first switch
 * must change in the second too, or its message falls back to the "ERROR (" form.
 */
#include "platform/Socket_Errors.h"

#include "platform/Messages.h"

namespace brolvex {

int Winsock_Error_Number(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10065;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::OperationError: return 10036;
    case QAbstractSocket::TemporaryError: return 10035;
    // An unmapped error still gets a message: -1 reaches the default of Socket_Error_Message and
    // reads "ERROR (-1) " with the description after it.
    default: return -1;
  }
}

QString Socket_Error_Message(int number, const QString& description) {
  switch (number) {
    case 10053:
    // The empty text is what keeps Show_Socket_Error from showing anything.
    case 10054: return QString();
    case 10060: return QStringLiteral("タイムアウトです。電波状態が良くありません。またはＩＰアドレスを確認してください。");
    case 10061: return QStringLiteral("手動で再接続してください。");
    case 10065: return QStringLiteral("無線ＬＡＮが見つかりません。");
    default: return QStringLiteral("ERROR (") + QString::number(number) + QStringLiteral(") ") + description;
  }
}

void Show_Socket_Error(int number, const QString& description) {
  const QString text = Socket_Error_Message(number, description);
  if (!text.isEmpty()) Show_Message(text);
}

}  // namespace brolvex
