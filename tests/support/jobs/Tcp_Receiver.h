// A GPS receiver set to send its NMEA over TCP, for the whole jobs: like a
// real receiver in that mode it is the client, connecting to the address and
// port the program listens on and writing its sentences as they come. It
// can close its connection, reset it, or simply stop sending.
//
// Everything runs on the calling thread (the program's event loop), so the
// waits run that loop until the event they wait for: the connection made,
// the bytes handed to the system, the program's end of the connection gone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

namespace brolvex::job {

class Tcp_Receiver {
 public:
  // A port nothing listens on now: the system's choice for a socket bound to
  // port 0 on every address, released again for the program to listen on.
  static quint16 Free_Port();

  // Connects to 127.0.0.1 at `port`; true once the connection is made (the
  // program takes it from there, with whatever was written meanwhile).
  bool Connect(quint16 port);
  // Writes the bytes; true once the system has taken them all.
  bool Send(const QByteArray& bytes);
  // The receiver closes its connection in the ordinary way (FIN).
  void Close();
  // The receiver resets its connection (RST), as one that is switched off
  // or restarted mid-sentence does.
  void Reset();
  // True once the program's end of the connection has gone (it dropped the
  // receiver), waiting for it.
  bool Wait_Dropped();
  bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  QString Error() const { return socket_.errorString(); }

 private:
  QTcpSocket socket_;
};

}  // namespace brolvex::job
