// Refusals of the instrument link say why in words beside the alarm: a
// damaged or refused reply, and the turn panel's keys while a search runs.
#include <QApplication>
#include <QMouseEvent>

#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "instruments/Gpt800.h"
#include "instruments/Topcon.h"
#include "instruments/frmSerch.h"

namespace brolvex::test {
namespace {

struct Told_Replies : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
  }
};

// The one-man instrument's frames, which its own flow reads.
TEST_F(Told_Replies, DamagedOrRefusedFramesAreToldWithTheAlarm) {
  QByteArray frame(60, '0');
  frame[0] = 'Q';
  QByteArray broken = Topcon_Frame(frame);
  broken[5] = '9';  // the check no longer matches
  struct Row {
    const char* what;
    QByteArray reply;
    QString words;
  } rows[] = {
      {"GPT800 refusal", QByteArray("Q\x15" "021\x03"),
       QStringLiteral("器械が受け付けませんでした。もう一度測定してください。")},
      {"GPT800 check", broken, QStringLiteral("受信したデータが壊れています。もう一度測定してください。")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    msgs.boxes.clear();
    sounds.played.clear();
    CommRxBuffer = r.reply;
    Integer etx = 0;
    EXPECT_EQ(Parse_Gpt800_Reply(host, CommRxBuffer, etx).result, 0);
    EXPECT_EQ(msgs.Texts(), QStringList{r.words});
    EXPECT_EQ(Sounds_Played(), QStringList{QStringLiteral("Alarm.wav")});
  }
}

// The turn panel while a search or a stop runs: the page switch, 終了 and the
// close box are each refused, in words.
struct Told_Busy_Panel : Link_Fixture {
  Modal_Driver previous;
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
    TurnSpeed = 0;
  }
  void TearDown() override {
    Set_Modal_Driver(previous);
    TurnSpeed = 0;
    Link_Fixture::TearDown();
  }
};

TEST_F(Told_Busy_Panel, KeysWhileSearchingAreRefusedInWords) {
  peer.On("\r\n", {"\x06"});
  const std::function<void(frmSerch&)> keys[] = {
      [](frmSerch& f) {
        QWidget* w = Get<QWidget>(f, "Label4");
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
      },
      [](frmSerch& f) { Click(f, "cmdOK"); },
      [](frmSerch& f) { f.reject(); },
  };
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(i);
    TsModel = 25;
    bool stayed = false;
    previous = Set_Modal_Driver([&](Form_Dialog& d) {
      auto& f = static_cast<frmSerch&>(d);
      f.Panel().PanelBusy = 1;
      msgs.boxes.clear();
      sounds.played.clear();
      keys[i](f);
      stayed = f.isVisible();
      EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("サーチ中です。終わるまでお待ちください。")});
      EXPECT_EQ(Sounds_Played(), QStringList{QStringLiteral("Alarm.wav")});
      f.Panel().PanelBusy = 0;
      f.reject();
    });
    Show_frmSerch(host);
    Set_Modal_Driver(previous);
    EXPECT_TRUE(stayed);
  }
}

}  // namespace
}  // namespace brolvex::test
