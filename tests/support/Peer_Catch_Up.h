// A pass of a test clock that lets the instrument on the far end of a
// pseudo-terminal catch up with the program before the clock moves on, so
// that a loaded machine cannot turn a late answer into a time-out: a marker
// the program's port writes after its own bytes shows that the instrument
// has read all of them; it then answers (by its rules, or a simulator
// polled here), and the pass waits until every answer has been written.
//
//   Peer_Catch_Up catch_up(peer);
//   clock.on_idle = [&] {
//     const QByteArray last = catch_up(port, [&] { return sim.Poll(); });
//     if (last.contains(silent_command)) clock.Advance(1800);   // nothing will come
//   };
#pragma once

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>

#include "platform/SerialPort.h"
#include "support/Hang_Fuse.h"
#include "support/Pty_Peer.h"

namespace brolvex {

class Peer_Catch_Up {
 public:
  // Bytes none of the instruments' commands holds.
  static inline const QByteArray Sync{"\xfe\xfd\xfe", 3};

  // With another marker where the test uses Sync for something else.
  explicit Peer_Catch_Up(Pty_Peer& peer, const QByteArray& marker = Sync) : peer_(peer), marker_(marker) {}

  // What the program sent, without the markers.
  QByteArray Sent() const { return Without_Markers(peer_.Received()); }
  QByteArray Without_Markers(QByteArray bytes) const { return bytes.replace(marker_, ""); }

  // Waits until the instrument has read all that a port now closed sent:
  // the marker goes in on the program's side of the terminal.
  void After_Close() {
    const qsizetype from = peer_.Received().size();
    peer_.Write_Program_Side(marker_);
    EXPECT_TRUE(peer_.Wait_For_Received_From(from, marker_));
  }

  // Writes the marker through the program's open `port` and waits until the
  // instrument has read it; then `answer` runs (a simulator answering what
  // it was sent, true when it answered). Waits until every answer is
  // written, and when `answer` answered, until the port holds its first
  // bytes. Gives the last line the program sent.
  QByteArray operator()(SerialPort& port, const std::function<bool()>& answer = {}) {
    if (port.PortOpen()) {
      const qsizetype from = peer_.Received().size();
      port.Output(marker_);
      EXPECT_TRUE(peer_.Wait_For_Received_From(from, marker_));
    }
    const bool answered = answer && answer();
    EXPECT_TRUE(peer_.Wait_Idle());
    if (answered) port.Wait_For_Input(Hang_Fuse_Ms);
    const QByteArray sent = Sent();
    const qsizetype end = sent.size() >= 3 ? sent.lastIndexOf("\r\n", sent.size() - 3) : -1;
    return sent.mid(end < 0 ? 0 : end + 2);
  }

 private:
  Pty_Peer& peer_;
  QByteArray marker_;
};

}  // namespace brolvex
