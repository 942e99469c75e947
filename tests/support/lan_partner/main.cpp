// A second copy of the program's peer link in a process of its own, for the
// tests of two linked copies with the real observation screen: each copy
// keeps its own settings and measuring state, as on two machines. Its screen
// is a recording one; what arrives and what its routines are asked to do is
// written to standard output.
//
//   lan_partner <role> <port>      role: measure-prism, measure-instrument,
//                                  display-prism, display-instrument
// Commands on standard input, one a line:
//   set <control> <text>   the text of a control of the copy's screen
//   mode <n>               the copy's work mode
//   send <code> [text]     Send_Lan_Message; "sent <code> acked" when it
//                          returns with the partner's "OK,", "sent <code>
//                          unanswered" when the wait for it ran out
//   close                  Close_Lan_Link; "closed"
//   asking                 the keys the partner's requests press from now on
//                          leave a reading asked (the test relays it), so
//                          that the request is not answered as done
//   quit
// Lines on standard output:
//   ready [<port>]         the link is set up; a display-only copy listens,
//                          on the port it names (the given one, or with 0
//                          the one the system gave it)
//   received <message>     a message handed to the dispatcher
//   call <name> [numbers]  a screen routine the message ran, in order
//   key <routine>          a key it pressed (cmdTouroku_Click ...)
//   measurement <h>|<v>|<d> a reading handed to the measurement handler
//   shown <text>           a box or question the copy showed its user (line
//                          breaks as "|"), answered as one who only reads:
//                          OK, No or Cancel
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "measurement/Lan_Link.h"
#include "measurement/Lan_Messages.h"
#include "platform/Messages.h"
#include "support/Recording_Screen.h"

using namespace brolvex;

namespace {

void Print(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Reports what each message did, after handing it on.
class Reporting_Receiver final : public Lan_Receiver {
 public:
  Reporting_Receiver(Recording_Screen& screen, Lan_Peer& peer) : screen_(screen), peer_(peer) {}
  void Dispatch_Lan_Message(const QString& message) override {
    Print(QStringLiteral("received ") + message);
    peer_.Dispatch_Lan_Message(message);
    Report();
  }
  void Check_Owed_Answer(std::int64_t owed_ms) override { peer_.Check_Owed_Answer(owed_ms); }
  void Report() {
    for (; calls_ < screen_.calls.size(); ++calls_) {
      QString line = QStringLiteral("call ") + screen_.calls[calls_].name;
      for (Double v : screen_.calls[calls_].values) line += QLatin1Char(' ') + QString::number(v);
      Print(line);
    }
    for (; keys_ < screen_.routine_calls.size(); ++keys_) Print(QStringLiteral("key ") + screen_.routine_calls[keys_]);
  }

 private:
  Recording_Screen& screen_;
  Lan_Peer& peer_;
  std::size_t calls_ = 0;
  qsizetype keys_ = 0;
};

// What the copy shows its user is written out.
class Printing_Messages final : public Message_Service {
 public:
  int Box(const QString& text, int buttons, const QString&) override {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    Print(QStringLiteral("shown ") + line);
    const int set = buttons & 7;
    return set == MsgYesNo || set == MsgYesNoCancel ? AnsNo : set == MsgOkCancel ? AnsCancel : AnsOk;
  }
  std::optional<QString> Input(const QString&, const QString&, const QString&) override { return std::nullopt; }
  void Set_Pointer(bool) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  const QString role_name = QString::fromLatin1(argv[1]);
  LanEnabled = 1;
  LanMeasureSide = role_name.startsWith(QLatin1String("measure")) ? 1 : 0;
  LanMirrorSide = role_name.endsWith(QLatin1String("prism")) ? 1 : 0;
  LanServerAddress = QStringLiteral("127.0.0.1");
  // The longest wait for an acknowledgement the setting allows: the test's
  // screen is another process, which a busy machine may leave waiting.
  LanTimeout = 3.0f;
  WorkMode = ModeRadial;

  Printing_Messages messages;
  Set_Message_Service(&messages);
  Recording_Screen screen;
  Main_Screen_Registration registered(screen);
  Lan_Link link;
  link.Set_Port(quint16(QString::fromLatin1(argv[2]).toUInt()));
  link.Set_Timer1(&screen.timer);
  Lan_Peer peer(screen, link);
  Reporting_Receiver receiver(screen, peer);
  link.Set_Receiver(&receiver);
  screen.on_measurement = [](const QString& h, const QString& v, const QString& d) {
    Print(QStringLiteral("measurement ") + h + QLatin1Char('|') + v + QLatin1Char('|') + d);
  };
  if (LanMeasureSide == 0) link.Open_Lan_Link();

  QByteArray input;
  QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      QCoreApplication::quit();
      return;
    }
    input.append(buffer, n);
    for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
      const QString line = QString::fromUtf8(input.left(end));
      input.remove(0, end + 1);
      const QString command = line.section(QLatin1Char(' '), 0, 0);
      const QString rest = line.section(QLatin1Char(' '), 1);
      if (command == u"set") {
        screen.C(rest.section(QLatin1Char(' '), 0, 0)).text = rest.section(QLatin1Char(' '), 1);
      } else if (command == u"mode") {
        WorkMode = Integer(rest.toInt());
      } else if (command == u"send") {
        const int code = rest.section(QLatin1Char(' '), 0, 0).toInt();
        peer.Send_Lan_Message(Byte(code), rest.section(QLatin1Char(' '), 1));
        receiver.Report();
        Print(QStringLiteral("sent %1 %2").arg(code).arg(link.Ack_Received() ? u"acked" : u"unanswered"));
      } else if (command == u"asking") {
        TsRequestState = 1;
      } else if (command == u"close") {
        link.Close_Lan_Link();
        Print(QStringLiteral("closed"));
      } else if (command == u"quit") {
        QCoreApplication::quit();
      }
    }
  });
  Print(LanMeasureSide == 0 ? QStringLiteral("ready %1").arg(link.Local_Port()) : QStringLiteral("ready"));
  const int rc = app.exec();
  link.Shut_Lan_Link();
  Set_Message_Service(nullptr);
  return rc;
}
