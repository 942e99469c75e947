// A motorised total station of each family that the automatic sets drive
// (SRX command set, Leica TPS1100, Topcon GPT9000), simulated on the far end
// of a pseudo-terminal: it keeps the instrument's face and circle, answers
// every command as the instrument does (a GPT9000 frame with a wrong check is
// refused with NAK), logs every command, can refuse or ignore one command to
// show a fault, and can misread a sight by some seconds.
//
// The simulator answers when it is polled (Poll, from the test clock's idle
// hook), so the program's waits see the answer on their next pass; the
// markers of Peer_Catch_Up between the commands are passed over.
//
//   Pty_Peer peer;
//   Motor_Sim sim(peer, Motor_Family::Srx);
//   Peer_Catch_Up catch_up(peer);
//   clock.on_idle = [&] { catch_up(port, [&] { return sim.Poll(); }); ... };
#pragma once

#include <QByteArray>
#include <cmath>
#include <functional>
#include <vector>

#include "core/Types.h"
#include "instruments/Topcon.h"
#include "support/Peer_Catch_Up.h"
#include "support/Pty_Peer.h"

namespace brolvex {

enum class Motor_Family { Srx, Leica, Gpt9000 };

// ddd.mmss as the digits the instruments send: `width` digits of value × 10^decimals.
inline QByteArray Motor_Digits(Double dms, int decimals, int width) {
  return QByteArray::number(qlonglong(std::llround(dms * std::pow(10.0, decimals)))).rightJustified(width, '0');
}

// ddd.mmss as whole seconds of arc, and back (in [0, 360)).
inline long long Motor_Seconds(Double dms) {
  const long long whole = std::llround(dms * 10000);
  return whole / 10000 * 3600 + whole / 100 % 100 * 60 + whole % 100;
}
inline Double Motor_Dms(long long seconds) {
  const long long s = ((seconds % 1296000) + 1296000) % 1296000;
  return Double(s / 3600) + Double(s / 60 % 60) / 100 + Double(s % 60) / 10000;
}
// ddd.mmss with `seconds` of arc added.
inline Double Motor_Add_Seconds(Double dms, int seconds) {
  return seconds == 0 ? dms : Motor_Dms(Motor_Seconds(dms) + seconds);
}

class Motor_Sim {
 public:
  Motor_Sim(Pty_Peer& peer, Motor_Family family) : peer_(peer), family_(family) {}

  // Takes what the program sent since the last call and answers it; true
  // when something was answered.
  bool Poll() {
    const QByteArray all = peer_.Received();
    pending_ += all.mid(seen_);
    seen_ = all.size();
    // A test's markers between the commands are no commands.
    pending_.replace(Peer_Catch_Up::Sync, "");
    if (modem_on_line) Drop_Modem_Lines();
    bool answered = false;
    for (;;) {
      const qsizetype end = family_ == Motor_Family::Gpt9000 ? pending_.indexOf('\x03') : pending_.indexOf("\r\n");
      if (end < 0) return answered;
      QByteArray unit = pending_.left(end + 1);
      pending_.remove(0, end + (family_ == Motor_Family::Gpt9000 ? 1 : 2));
      if (family_ != Motor_Family::Gpt9000) unit.chop(1);
      answered |= Answer(unit);
    }
  }

  // A P-in modem shares the line: its AT commands, answered by a rule of
  // the peer's, are passed over.
  bool modem_on_line = false;
  bool face_right = false;
  Double h = 0, v = 90.1530;  // where the telescope points, ddd.mmss on face left
  std::vector<QByteArray> commands;
  // Returns true to leave the command unanswered, or fills its own answer.
  std::function<bool(const QByteArray& command, std::vector<QByteArray>& answer)> fault;
  // The readings given so far (angles, with or without distance), and the
  // error of the next one (an observer's pointing, a graduation error),
  // asked with `readings` still counting the readings before it.
  struct Error {
    int horizontal_s = 0, zenith_s = 0;   // seconds of arc
    int distance_mm = 0;
  };
  int readings = 0;
  std::function<Error(const Motor_Sim& sim)> misreading;

 private:
  // Drops the modem's lines: those starting with "AT" at the start of a line.
  void Drop_Modem_Lines() {
    for (qsizetype at = 0; (at = pending_.indexOf("AT", at)) >= 0;) {
      const bool line_start = at == 0 || pending_[at - 1] == '\n' || pending_[at - 1] == '\x03';
      const qsizetype end = pending_.indexOf("\r\n", at);
      if (!line_start || end < 0) {
        at += 2;
        continue;
      }
      pending_.remove(at, end + 2 - at);
    }
  }
  // Face right reads the zenith as 360° less face left's.
  Double True_Zenith() const { return face_right ? Motor_Dms(1296000 - Motor_Seconds(v)) : v; }
  Double True_Circle() const { return face_right ? std::fmod(h + 180, 360) : h; }
  Double Zenith() const { return Motor_Add_Seconds(True_Zenith(), error_.zenith_s); }
  Double Circle() const { return Motor_Add_Seconds(True_Circle(), error_.horizontal_s); }
  Double Distance(Double metres) const { return metres + error_.distance_mm / 1000.0; }
  // Takes the error of the reading about to be given.
  void Next_Reading() {
    error_ = misreading ? misreading(*this) : Error{};
    ++readings;
  }
  bool Answer(QByteArray unit) {
    std::vector<QByteArray> answer;
    if (family_ == Motor_Family::Gpt9000) {
      while (unit.startsWith('\r') || unit.startsWith('\n')) unit.remove(0, 1);
      if (unit.startsWith('\x06')) return false;  // the program's acknowledgement
      commands.push_back(unit);
      if (Check_Topcon_Bcc(unit) != -1) return Send({QByteArrayLiteral("\x15" "021\x03\r\n")});
      unit.chop(4);  // the check and ETX
    } else {
      commands.push_back(unit);
    }
    if (fault && fault(unit, answer)) return false;
    if (answer.empty()) answer = Normal_Answer(unit);
    return Send(answer);
  }
  bool Send(std::vector<QByteArray> answer) {
    if (answer.empty()) return false;
    peer_.Send(std::move(answer));
    return true;
  }
  // The reading the instrument would give now.
  std::vector<QByteArray> Normal_Answer(const QByteArray& c) {
    const QByteArray ack = "\x06";
    switch (family_) {
      case Motor_Family::Srx:
        if (c.startsWith("*DHA")) {
          Set_Circle(c.mid(4, 7).toDouble() / 10000);
          return {ack, "OK\r\n"};
        }
        if (c.startsWith("*DHF")) {
          face_right = !face_right;
          return {ack, "OK\r\n"};
        }
        if (c.startsWith("*SJ")) return {ack, "OK\r\n"};
        if (c.startsWith("/Dc ")) Set_Circle(c.mid(4).toDouble());
        if (c == "\x11" || c == QByteArray(1, '\0')) {
          Next_Reading();
          return {Motor_Digits(c == "\x11" ? Distance(123.456) : 0, 3, 8) + " " + Motor_Digits(Zenith(), 4, 7) + " " + Motor_Digits(Circle(), 4, 7) +
                  " 00\r\n"};
        }
        if (c == "c") return {};
        return {ack};
      case Motor_Family::Leica:
        if (c == "CFACE") face_right = !face_right;
        if (c.startsWith("POSIT/A/")) Set_Circle(c.mid(8).split('/')[0].toDouble());
        if (c.startsWith("PUT/21.004+")) Set_Circle(c.mid(11, 7).toDouble() / 10000);
        if (c.startsWith("GET/M/WI21/WI22")) {
          Next_Reading();
          QByteArray line = "21.324+" + Motor_Digits(Circle(), 5, 8) + " 22.324+" + Motor_Digits(Zenith(), 5, 8) + " ";
          if (c.endsWith("WI31")) line += "31..00+" + Motor_Digits(Distance(123.456), 3, 8) + " ";
          return {line + "\r\n"};
        }
        if (c == "c") return {};
        return {"?\r\n"};
      case Motor_Family::Gpt9000: {
        const QByteArray ok = "\x06" "006\x03\r\n";
        if (c.startsWith("TOV")) face_right = c == "TOV1" || c == "TOV5";
        if (c.startsWith("TCA") || c.startsWith("TLA")) Set_Circle(c.mid(12, 7).toDouble() / 10000);
        if (c.startsWith("J+")) Set_Circle(c.mid(2, 7).toDouble() / 10000);
        if (c.startsWith("Z34")) distance_mode_ = true;
        if (c.startsWith("Z10")) distance_mode_ = false;
        // The prism constant, in tenths of a millimetre with its sign ("PMS-300").
        if (c.startsWith("PMS") && c.size() == 7) prism_constant_ = c.mid(3);
        if (c == "PMR") return {ok, Topcon_Frame("PMR" + prism_constant_)};
        if (c.startsWith("TOV") || c.startsWith("TCA") || c.startsWith("TLA") || c == "TMS")
          return {ok, Topcon_Frame("TMS0000")};
        if (c == "C") {
          Next_Reading();
          const QByteArray angles = Motor_Digits(Zenith(), 4, 7) + "+" + Motor_Digits(Circle(), 4, 7);
          return {Topcon_Frame(distance_mode_ ? "?+" + Motor_Digits(Distance(123.456), 3, 8) + "m" + angles + "d" : angles)};
        }
        return {ok};
      }
    }
    return {};
  }
  // A circle reading set or turned to: the face-left direction it means.
  void Set_Circle(Double dms) { h = face_right ? std::fmod(dms + 180, 360) : dms; }

  Pty_Peer& peer_;
  Motor_Family family_;
  QByteArray pending_;
  qsizetype seen_ = 0;
  bool distance_mode_ = false;
  QByteArray prism_constant_ = "+000";
  Error error_;
};

}  // namespace brolvex
