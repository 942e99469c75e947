// A pseudo-terminal pair with a scripted device on the far end, for tests of
// the serial links: the program opens the slave side as its serial port (give
// Slave_Path to SerialPort::Set_Device_Path), and a thread of the peer reads
// the master side and answers by its rules, like an instrument, a level or a
// GPS receiver on a cable.
//
// The program opens the terminal through a link of a name no other process
// can have (in a fresh temporary folder), not through /dev/pts/<n>: the
// serial port takes a lock file named after the device it is given, and a
// terminal number is handed to the next process the moment it is freed, so
// two test runs on one machine would otherwise refuse each other's locks.
//
// A rule says: when what the program sent holds `trigger`, use up the bytes
// through the trigger and send the answer's pieces, each piece as its own
// write, `gap_ms` apart (so one frame can be split across writes, or two
// frames sent in one piece). Rules are looked at in the order of their
// triggers in the received bytes; for the same trigger the first rule that
// still has uses left wins. Without a matching rule the peer stays silent.
//
//   Pty_Peer peer;
//   peer.On("\x11\r\n", {reply});            // answer every DC1
//   peer.On("C067", {ack}, 1);               // only the first time
//   SerialPort::Set_Device_Path(1, peer.Slave_Path());
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "support/Hang_Fuse.h"

namespace brolvex {

class Pty_Peer {
 public:
  Pty_Peer();
  ~Pty_Peer();
  Pty_Peer(const Pty_Peer&) = delete;
  Pty_Peer& operator=(const Pty_Peer&) = delete;

  // False when no pseudo-terminal could be had (Error says why).
  bool Is_Open() const { return master_ >= 0; }
  QString Error() const { return error_; }
  // The device the program opens (a link to the terminal's slave side).
  QString Slave_Path() const { return slave_path_; }
  // The terminal itself (/dev/pts/<n>).
  QString Terminal_Path() const { return terminal_path_; }

  // Adds a rule; `uses` below 0 means every time.
  void On(const QByteArray& trigger, std::vector<QByteArray> answer, int uses = -1);
  // Drops every rule and forgets the bytes no rule has used, those the
  // program wrote that the peer's thread had not read yet as well: the
  // device goes silent, and a new script starts afresh (a line the program
  // sent before is never answered by a later rule). Answers already given
  // are still written.
  void Clear_Rules();
  // Sends pieces at once, unasked (from the peer's thread, in order).
  void Send(std::vector<QByteArray> pieces);
  // Milliseconds between two pieces of one answer (real time; default 5).
  void Set_Gap_Ms(int ms) { gap_ms_ = ms; }

  // Pulls the cable: the device stops and the terminal's far side is closed,
  // so the program's side hangs up (reads end, polls report POLLHUP), and
  // the name Slave_Path() gave is gone. What was received stays readable.
  void Unplug();

  // Writes bytes on the program's side of the terminal, as if the program
  // had sent them (a test's marker once the program's port is closed).
  void Write_Program_Side(const QByteArray& bytes);
  // Writes bytes on the instrument's side at once, from the calling thread
  // rather than the peer's (a timed reading that starts at its write).
  void Write_Instrument_Side(const QByteArray& bytes);

  // Everything the program has sent so far, and forgetting it.
  QByteArray Received() const;
  void Clear_Received();
  // Waits (real time, at most `max_ms`, by default the hang fuse) until what
  // the program sent holds `needle`; true when it does.
  bool Wait_For_Received(const QByteArray& needle, int max_ms = Hang_Fuse_Ms) const;
  // The same for a `needle` that begins at `from` or later in what was sent
  // (a marker that was sent before does not count).
  bool Wait_For_Received_From(qsizetype from, const QByteArray& needle, int max_ms = Hang_Fuse_Ms) const;
  // Waits until every answer and every piece given to Send has been written
  // (returning the moment they have: there is no quiet period to sit out).
  // Bytes the program wrote that the peer's thread has not read yet are not
  // waited for; wait for them with Wait_For_Received first.
  bool Wait_Idle(int max_ms = Hang_Fuse_Ms) const;
  // Waits until the peer has read everything the program has written so far
  // and written every answer it gave to it: a test clock that moves on
  // afterwards cannot outrun an answer the device owes. True when it has;
  // a device unplugged has nothing more to read.
  bool Wait_Caught_Up(int max_ms = Hang_Fuse_Ms) const;

 private:
  struct Rule {
    QByteArray trigger;
    std::vector<QByteArray> answer;
    int uses;
  };
  void Run();
  void Match_Rules();  // with mutex_ held
  void Read_What_Was_Sent();  // with mutex_ held
  void Write_All(const QByteArray& bytes);
  bool Make_Link(const char* terminal);

  int master_ = -1;
  int slave_ = -1;       // kept open so the master never sees a hang-up
  int wake_[2] = {-1, -1};
  QString slave_path_;
  QString terminal_path_;
  QByteArray link_dir_;   // the temporary folder holding the link
  QString error_;
  std::atomic<int> gap_ms_{5};
  std::atomic<bool> stop_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Rule> rules_;
  QByteArray pending_;    // received bytes not yet used up by a rule
  QByteArray received_;   // everything received
  std::deque<std::vector<QByteArray>> outbox_;
  bool writing_ = false;
  std::thread thread_;
};

}  // namespace brolvex
