// The levelling form on the offscreen platform: readings typed into the
// panel become rows with heights, F7 books and saves the route, and a stored
// route reads back into the grid.
#include <QApplication>
#include <QMouseEvent>
#include <QListWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <vector>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/PointNames.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Observation_State.h"
#include "platform/Cp932.h"
#include "platform/Flex_Grid_gui.h"
#include "sections/Sections_Install_gui.h"
#include "sections/frmOudanMain.h"
#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/Level_Faults.h"
#include "support/Test_Doubles.h"
#include <QElapsedTimer>
#include "support/Hang_Fuse.h"

namespace brolvex {
namespace {

void Type(QWidget* form, const char* box, const QString& text) {
  QLineEdit* e = Control<QLineEdit>(form, QLatin1String(box));
  ASSERT_TRUE(e) << box;
  e->setText(text);
  emit e->returnPressed();
}

class Oudan_Form : public ::testing::Test {
 protected:
  QTemporaryDir site;
  Scripted_Messages messages;
  Integer kept_mode = WorkMode;

  void SetUp() override {
    GenbaFolder = site.path() + QLatin1Char('/');
    WorkMode = ModeSuijyun;
    GridDataChanged = 0;
    Install_Sections_Services();
  }
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    WorkMode = kept_mode;
    GenbaFolder.clear();
    GridDataChanged = 0;
  }
};

TEST_F(Oudan_Form, ReadingsBecomeRowsAndF7SavesTheRoute) {
  QString grid_after;
  Set_Modal_Driver([&](Form_Dialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("簡易水準測量(器高式)"));
    Type(&form, "TxtDLvBm1", "10");
    Type(&form, "TxtDLvBmRname", "A.B/1");
    Type(&form, "TxtDLvBS", "1.234");
    // A name with a comma would split its row in the file: refused, nothing written.
    Type(&form, "TxtDLvName", "2,x");
    Type(&form, "TxtDLvFS", "0.987");
    EXPECT_EQ(Control<Flex_Grid>(&form, QStringLiteral("Grid1"))->Rows(), 3);
    Type(&form, "TxtDLvName", "2");
    Type(&form, "TxtDLvFS", "0.987");
    Type(&form, "TxtDLvBS", "1.111");
    Type(&form, "TxtDLvFS", "1.5");
    Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->Text_Matrix(2, 1), QStringLiteral("2"));
    EXPECT_EQ(g->Text_Matrix(2, 5), QStringLiteral("10.247"));
    EXPECT_EQ(g->Text_Matrix(3, 5), QStringLiteral("9.858"));
    messages.answers = {AnsYes, AnsNo};
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(&form, &f7);
    EXPECT_EQ(GridDataChanged, 0);
  });
  Services().Show_frmOudanMain();
  const auto lines = Read_Cp932_Lines(GenbaFolder + "A_B_1.LVL");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 5);
  EXPECT_EQ(lines->value(3), QStringLiteral("2,1.111,0.987,,10.247,,,,,,,"));
  EXPECT_TRUE(QFile::exists(GenbaFolder + "A_B_1.TXT"));
  EXPECT_EQ(messages.Texts(), (QStringList{"データを保存しますか？。", "座標点の標高を書き換えますか？。"}));
}

// A refused Enter says in the panel which box is wrong and why, beside the
// beep; the next accepted one clears it. Opening the form offers the names a
// levelling route is made of among the recent station names.
TEST_F(Oudan_Form, RefusedReadingsSayWhyAndRouteNamesAreOffered) {
  Recording_Sounds sounds;
  KikaiNames.fill(QString());
  KikaiNameCount = 0;
  struct Case {
    const char* box;
    const char* reading;
    const char* name;
    const char* memo;
    const char* why;
  } cases[] = {
      {"TxtDLvBS", "1.0.35", "1", "", "BSの読み「1.0.35」は数値ではありません。"},
      {"TxtDLvFS", "abc", "1", "", "FSの読み「abc」は数値ではありません。"},
      {"TxtDLvBS", "1.234", "2,x", "", "測点に「,」や制御文字は使えません。"},
      {"TxtDLvBS", "1.234", "2", "杭,1", "摘要に「,」や制御文字は使えません。"},
  };
  Set_Modal_Driver([&](Form_Dialog& form) {
    for (const char* name : {"TP", "BM", "NO.", "STA."})
      EXPECT_TRUE(std::find(KikaiNames.begin() + 1, KikaiNames.begin() + 1 + KikaiNameCount, QLatin1String(name)) !=
                  KikaiNames.begin() + 1 + KikaiNameCount)
          << name;
    Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
    QLabel* why = Control<QLabel>(&form, QStringLiteral("LblDLvError"));
    ASSERT_TRUE(why);
    QComboBox* memo = Control<QComboBox>(&form, QStringLiteral("cmbDLvMemo"));
    for (const Case& c : cases) {
      sounds.played.clear();
      Control<QLineEdit>(&form, QStringLiteral("TxtDLvName"))->setText(QString::fromUtf8(c.name));
      memo->setEditText(QString::fromUtf8(c.memo));
      Type(&form, c.box, QString::fromUtf8(c.reading));
      EXPECT_EQ(why->text(), QString::fromUtf8(c.why)) << c.reading << " " << c.name;
      EXPECT_EQ(sounds.played.size(), 1u) << c.reading;
      EXPECT_EQ(g->Rows(), 2) << c.reading;
    }
    memo->setEditText(QString());
    Type(&form, "TxtDLvBS", "1.234");
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_TRUE(why->text().isEmpty());
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
}

// What the user enters into a recorded row (its memo, its name, its
// distance) is a change of the book like a reading: the close asks to save it.
TEST_F(Oudan_Form, EntriesIntoARecordedRowAreAskedAboutOnClose) {
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "R.LVL",
                               {"5.000,5.500,2024/05/01,2,,,,", "1,1,1,0,,,,,,", "BM,1.000,,,5.000", "P2,,0.500"}));
  WorkMode = ModeJyudanLevel;   // the distance box is shown
  struct Entry {
    const char* what;
    std::function<void(Form_Dialog&)> enter;
  };
  const std::vector<Entry> entries = {
      {"a memo", [](Form_Dialog& form) {
         QComboBox* memo = Control<QComboBox>(&form, QStringLiteral("cmbDLvMemo"));
         memo->setEditText(QStringLiteral("杭"));
         emit memo->lineEdit()->returnPressed();
       }},
      {"a name", [](Form_Dialog& form) { Type(&form, "TxtDLvName", "BM2"); }},
      {"a distance", [](Form_Dialog& form) { Type(&form, "TxtDLvD", "12.5"); }},
  };
  for (const Entry& e : entries) {
    messages.boxes.clear();
    messages.answers = {AnsNo};
    Set_Modal_Driver([&](Form_Dialog& form) {
      Services().Load_Suijyun_File(GenbaFolder + "R.LVL", "R");
      ASSERT_EQ(GridDataChanged, 0) << e.what;
      Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
      g->Set_Row(1);
      g->Set_Row_Sel(1);
      e.enter(form);
      EXPECT_EQ(GridDataChanged, 1) << e.what;
    });
    Services().Show_frmOudanMain();
    EXPECT_EQ(messages.Texts(), QStringList{"データを保存しますか。"}) << e.what;
  }
}

TEST_F(Oudan_Form, StoredRouteReadsBackAndUnsavedRowsAskOnClose) {
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "R.LVL",
                               {"5.000,5.500,2024/05/01,2,,,,", "1,1,1,0,,,,,,", "BM,1.000,,,5.000", "P2,,0.500"}));
  Set_Modal_Driver([&](Form_Dialog& form) {
    Services().Load_Suijyun_File(GenbaFolder + "R.LVL", "R");
    Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Text_Matrix(2, 3), QStringLiteral("0.500"));
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("TxtDLvBm2"))->text(), QStringLiteral("5.500"));
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("TxtDLvBmRname"))->text(), QStringLiteral("R"));
    QComboBox* memo = Control<QComboBox>(&form, QStringLiteral("cmbDLvMemo"));
    g->Set_Row(1);
    memo->setEditText(QStringLiteral("杭"));
    emit memo->lineEdit()->returnPressed();
    EXPECT_EQ(g->Text_Matrix(1, 7), QStringLiteral("杭"));
    // F9 on a data row removes it; on the input row it does nothing.
    g->Set_Row(2);
    Control<QPushButton>(&form, QStringLiteral("CmdF9"))->click();
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Text_Matrix(2, 1), QString());
    Control<QPushButton>(&form, QStringLiteral("CmdF9"))->click();
    EXPECT_EQ(g->Rows(), 3);
    GridDataChanged = 1;
    // Files that cannot be written keep the form open with its rows, after
    // the failure was told.
    Inject_Save_Failure_After(0);
    messages.answers = {AnsYes, AnsYes, AnsYes, AnsNo};
    EXPECT_FALSE(form.close());
    Inject_Save_Failure_After(-1);
    EXPECT_EQ(g->Rows(), 3);
    // Saving refused at the overwrite question, the heights not rewritten:
    // the form closes all the same, as it does on No to the first question.
    messages.boxes.clear();
    messages.answers = {AnsYes, AnsYes, AnsNo, AnsNo};
    EXPECT_TRUE(form.close());
  });
  Services().Show_frmOudanMain();
  EXPECT_EQ(messages.Texts(), (QStringList{"データを保存しますか。", "誤差= 0.500m\r\n\r\nデータを保存しますか？。",
                                           "上書きしますか？。", "座標点の標高を書き換えますか？。"}));
}

// Waits on real time for the level's bytes to arrive through the event loop.
template <class F>
bool Pump_Until(F cond, int max_ms = Hang_Fuse_Ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > max_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST_F(Oudan_Form, DigitalLevelReadingsBookBacksightAndForesight) {
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open()) << level.Error().toStdString();
  SerialPort::Set_Device_Path(7, level.Slave_Path());
  LevelComPort = 7;
  LevelBaud = QStringLiteral("9600");
  LevelParity = QStringLiteral("N");
  LevelDataBits = QStringLiteral("8");
  LevelStopBits = QStringLiteral("1");
  LevelFlow = 0;
  LevelModel = 1;
  // The backsight reply arrives in two pieces, the line ending in CR and its LF late.
  level.On("GET/M/11/32/330\r\n", {"110001+00000001 32...0+00012345 ", "330..6+00012345\r", "\n"}, 1);
  level.On("GET/M/11/32/330\r\n", {"110002+00000002 32...0+00020000 330..0+00001000\r\n"}, 1);
  Set_Modal_Driver([&](Form_Dialog& form) {
    Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
    Type(&form, "TxtDLvBm1", "10");
    Control<QPushButton>(&form, QStringLiteral("CmdDLVBs"))->click();
    EXPECT_FALSE(Control<QPushButton>(&form, QStringLiteral("CmdDLVBs"))->isEnabled());
    ASSERT_TRUE(Pump_Until([&] { return g->Rows() == 3; }));
    EXPECT_EQ(g->Text_Matrix(1, 2), QStringLiteral("1.235"));
    EXPECT_TRUE(Control<QPushButton>(&form, QStringLiteral("CmdDLVBs"))->isEnabled());
    Control<QPushButton>(&form, QStringLiteral("CmdDLVFs"))->click();
    ASSERT_TRUE(Pump_Until([&] { return g->Rows() == 4; }));
    EXPECT_EQ(g->Text_Matrix(2, 3), QStringLiteral("1.000"));
    EXPECT_EQ(g->Text_Matrix(2, 5), QStringLiteral("10.235"));
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  LevelModel = 0;
  TsRequestState = 0;
  InstrumentOnline = 0;
  CommRxBuffer.clear();
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

void Press(QWidget* w) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The benchmark pick list of the levelling panel: "固 1" and "固 2" list the
// points with a height, "測点" those still without one (deleted points never);
// an item fills its boxes and presses Enter there; a click in a box closes
// the list; without points the labels only sound.
TEST_F(Oudan_Form, PickListLabelsFillTheBenchmarkAndPointBoxes) {
  Recording_Sounds sounds;
  const Long kept_count = PointCount;
  auto add = [](const char* name, Double h, int kind = 1) {
    ++PointCount;
    PointName[PointCount] = QString::fromUtf8(name), PointH[PointCount] = h, PointKind[PointCount] = kind;
  };
  PointCount = 0;
  Set_Modal_Driver([&](Form_Dialog& form) {
    QListWidget* list = Control<QListWidget>(&form, QStringLiteral("List1"));
    auto items = [list] {
      QStringList out;
      for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
      return out;
    };
    auto pick = [list](int row) { emit list->itemClicked(list->item(row)); };
    Press(Control<QWidget>(&form, QStringLiteral("Label23")));
    EXPECT_FALSE(list->isVisible());
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_TRUE(sounds.played.back().path.endsWith(QStringLiteral("Alarm.wav"))) << sounds.played.back().path.toStdString();

    add("BM1", 12.345), add("P0", 0), add("P9", -9999), add("OLD", 5, 99), add("BM2", 8.5);
    Press(Control<QWidget>(&form, QStringLiteral("Label23")));
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->pos(), QPoint(4, 32));
    EXPECT_EQ(items(), (QStringList{"BM1   H= 12.345", "BM2   H= 8.500"}));
    pick(0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("TxtDLvBm1"))->text(), QStringLiteral("12.345"));
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("TxtDLvName"))->text(), QStringLiteral("BM1"));

    Press(Control<QWidget>(&form, QStringLiteral("Label20")));
    EXPECT_EQ(list->pos(), QPoint(120, 32));
    pick(1);
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("TxtDLvBm2"))->text(), QStringLiteral("8.500"));

    Press(Control<QWidget>(&form, QStringLiteral("Label21")));
    EXPECT_EQ(list->pos(), QPoint(4, 52));
    EXPECT_EQ(items(), (QStringList{"P0", "P9"}));
    // A click in the benchmark box closes the list and leaves the boxes.
    Press(Control<QWidget>(&form, QStringLiteral("TxtDLvBm1")));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(PickListTarget, 0);
    Press(Control<QWidget>(&form, QStringLiteral("Label21")));
    pick(1);
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("TxtDLvName"))->text(), QStringLiteral("P9"));
    // Its Enter wrote the name into the selected row of the book.
    Flex_Grid* g = Control<Flex_Grid>(&form, QStringLiteral("Grid1"));
    EXPECT_EQ(g->Text_Matrix(g->Row_Sel(), 1), QStringLiteral("P9"));
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  PointCount = kept_count;
}


// What the levelling form refuses is said in words with the alarm: a pick
// list with no points, and a floating button whose panel key cannot be
// pressed (no level model chosen, or a reading still pending).
TEST_F(Oudan_Form, RefusalsSayWhy) {
  const Long kept_count = PointCount;
  const Byte kept_model = LevelModel;
  BigButtons = 1;
  // A level that stays silent: a reading asked of it stays pending.
  Pty_Peer level;
  ASSERT_TRUE(level.Is_Open()) << level.Error().toStdString();
  test::Use_Level_Port(7, level.Slave_Path());
  const auto floating = [](Form_Dialog& form) {
    QWidget* b = Control<QWidget>(&form, QStringLiteral("LSokutei"));
    Press(b);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &release);
  };
  struct Row {
    const char* what;
    Byte model;
    std::function<void(Form_Dialog&)> set_up, act;
    const char* words;
  };
  const Row rows[] = {
      {"pick list of a site without points", 1, [](Form_Dialog&) { PointCount = 0; },
       [](Form_Dialog& form) { Press(Control<QWidget>(&form, QStringLiteral("Label21"))); }, "点が登録されていません。"},
      {"floating button without a level model", 0, [](Form_Dialog&) {}, floating, "レベルの機種が設定されていません。"},
      {"floating button while a reading is pending", 1, floating, floating,
       "測定中です。読み取りが終わるまでお待ちください。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LevelModel = r.model;
    Recording_Sounds sounds;
    bool acted = false;
    Set_Modal_Driver([&](Form_Dialog& form) {
      r.set_up(form);
      messages.boxes.clear();
      sounds.played.clear();
      r.act(form);
      acted = true;
      EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(r.words)});
      ASSERT_EQ(sounds.played.size(), 1u);
      EXPECT_TRUE(sounds.played[0].path.endsWith(QLatin1String("Beep/Alarm.wav"))) << sounds.played[0].path.toStdString();
      GridDataChanged = 0;
    });
    Services().Show_frmOudanMain();
    EXPECT_TRUE(acted);
    PointCount = kept_count;
  }
  LevelModel = kept_model;
  BigButtons = 0;
}

}  // namespace
}  // namespace brolvex
