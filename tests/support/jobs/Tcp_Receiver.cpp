/*
 * Drives the client end of one TCP socket, where connecting, sending and closing wait in
 * Job::Wait_Until and only a reset returns without waiting.
 */
#include "support/jobs/Tcp_Receiver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <sys/socket.h>

#include "support/jobs/Job_Steps.h"

namespace brolvex::job {

quint16 Tcp_Receiver::Free_Port() {
  QTcpServer probe;
  // Returns 0 when no port could be bound, so a caller must take 0 as failure.
  if (!probe.listen(QHostAddress::Any, 0)) return 0;
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

bool Tcp_Receiver::Connect(quint16 port) {
  socket_.connectToHost(QHostAddress::LocalHost, port);
  // A refused connection falls back to UnconnectedState, which ends the wait early instead of at
  // the fuse; Connected() then tells the two outcomes apart.
  return Job::Wait_Until([this] {
    return socket_.state() == QAbstractSocket::ConnectedState || socket_.state() == QAbstractSocket::UnconnectedState;
  }) && Connected();
}

bool Tcp_Receiver::Send(const QByteArray& bytes) {
  if (!Connected() || socket_.write(bytes) != bytes.size()) return false;
  // A drop ends the wait too, so bytes still queued then give false.
  return Job::Wait_Until([this] { return socket_.bytesToWrite() == 0 || !Connected(); }) && socket_.bytesToWrite() == 0;
}

void Tcp_Receiver::Close() {
  socket_.disconnectFromHost();
  Job::Wait_Until([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
}

void Tcp_Receiver::Reset() {
  // A linger of zero seconds makes the close send RST instead of FIN.
  const linger now{1, 0};
  ::setsockopt(int(socket_.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
  // The linger option must be set before this, while the descriptor is still open; abort also
  // discards unsent bytes.
  socket_.abort();
}

bool Tcp_Receiver::Wait_Dropped() {
  return Job::Wait_Until([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
}

}  // namespace brolvex::job
