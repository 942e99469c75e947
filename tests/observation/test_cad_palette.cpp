// The drawing palette Frame6 on the real observation screen: its place
// beside the plan and its closing, the commands that switch the plan's tap
// tool, the categories, the colour and line type of a new line, and the
// number boxes.
#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "plan/CadStore.h"
#include "plan/PlanInstall.h"
#include "plan/PlanTexts.h"
#include "plan/Plan_Install_gui.h"
#include "plan/frmLine.h"
#include "platform/Key_Filter.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Cad_Palette_On_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Install_Plan_Services();
    Install_Plan_Form_Services();
    ShowLineControl = 1;
    ActiveButtonColor = 0x80FFFF;
    PlanTool = 0;
  }
  void TearDown() override {
    Uninstall_All_Services();
    ShowLineControl = 0;
    PlanTool = 0;
    Screen_Test::TearDown();
  }
  static void Click(frmMain& s, const char* name) {
    auto* b = s.Ctl<QAbstractButton>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  static int Value(frmMain& s, const char16_t* name) { return s.Control(name).Value(); }
};

TEST_F(Cad_Palette_On_Screen, StandsAtThePlansRightEdgeUntilClosed) {
  frmMain& s = Open(1, 1024, 768);
  QWidget* palette = s.Ctl<QWidget>("Frame6");
  QWidget* pic = s.Ctl<QWidget>("PicMain");
  ASSERT_TRUE(palette->isVisible());
  const int form_w = s.frameGeometry().width();
  EXPECT_EQ(palette->x(), form_w - 15 - 84);
  EXPECT_EQ(pic->width(), form_w - 8 - 84);
  EXPECT_EQ(palette->y(), pic->y());
  EXPECT_EQ(palette->height(), pic->height());
  EXPECT_EQ(s.Control(u"IroCombo2").ListCount(), 7);
  EXPECT_EQ(s.Control(u"CmbKind2").List(4), QStringLiteral("二点鎖線"));
  EXPECT_EQ(CadCategory, 1);

  // The close mark: the option off, the palette hidden, the plan as wide as the form allows.
  auto* close = s.Ctl<QWidget>("Label17");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(close, &press);
  EXPECT_EQ(ShowLineControl, 0);
  EXPECT_FALSE(palette->isVisible());
  EXPECT_EQ(pic->width(), form_w - 8);
}

// On the dark-blue frame the lists and buttons keep their own colours and
// the captions of the snap options read white.
TEST_F(Cad_Palette_On_Screen, ControlsReadOnTheDarkFrame) {
  frmMain& s = Open(1, 1024, 768);
  const QColor frame = s.Ctl<QWidget>("Frame6")->palette().color(QPalette::Window);
  for (const char* name : {"IroCombo2", "CmbKind2", "cmdSelKoui", "CmdSelKigou"}) {
    SCOPED_TRACE(name);
    QWidget* w = s.Ctl<QWidget>(name);
    EXPECT_NE(w->palette().color(QPalette::Button), frame);
    EXPECT_NE(w->palette().color(QPalette::Base), frame);
  }
  for (const char* name : {"OptCad1", "OptCad3", "chkKaiten"})
    EXPECT_EQ(s.Ctl<QWidget>(name)->palette().color(QPalette::WindowText), QColor(Qt::white)) << name;
}

TEST_F(Cad_Palette_On_Screen, CommandsSwitchTheToolAndTheOptionsItUses) {
  frmMain& s = Open(1);
  // 平行 twice: the typed distance on and shown, then no tool and the width panel.
  Click(s, "CmdCadCmd_2");
  EXPECT_EQ(PlanTool, 19);
  EXPECT_EQ(Value(s, u"OptCad4"), 1);
  EXPECT_EQ(s.Control(u"OptCad4").Text(), QStringLiteral("入力距離"));
  EXPECT_TRUE(Shown(s, "TxtCadKyori"));
  EXPECT_EQ(s.Control(u"CmdCadCmd_2").BackColor(), ActiveButtonColor);
  EXPECT_FALSE(Shown(s, "ctlFrame"));
  Click(s, "CmdCadCmd_2");
  EXPECT_EQ(PlanTool, 0);
  EXPECT_TRUE(Shown(s, "ctlFrame"));
  EXPECT_EQ(s.Control(u"CmdCadCmd_2").BackColor(), ColorButtonFace);

  // 接続: one line or two; the two other options hidden; one line unless two was on.
  s.Control(u"OptCad3").Set_Value(1);
  Click(s, "CmdCadCmd_4");
  EXPECT_EQ(PlanTool, 25);
  EXPECT_EQ(s.Control(u"OptCad1").Text(), QStringLiteral("１本"));
  EXPECT_EQ(s.Control(u"OptCad3").Text(), QStringLiteral("２本"));
  EXPECT_FALSE(Shown(s, "OptCad2"));
  EXPECT_FALSE(Shown(s, "OptCad4"));
  EXPECT_EQ(Value(s, u"OptCad3"), 1);
  s.Control(u"OptCad2").Set_Value(1);   // neither of the two on
  Click(s, "CmdCadCmd_4");
  Click(s, "CmdCadCmd_4");
  EXPECT_EQ(Value(s, u"OptCad1"), 1);

  // 入力 takes over from another tool; the middle snap gives way to the point snap.
  s.Control(u"OptCad4").Set_Value(1);
  Click(s, "CmdCadCmd_0");
  EXPECT_EQ(PlanTool, 16);
  EXPECT_EQ(s.Control(u"OptCad4").Text(), QStringLiteral("中点"));
  EXPECT_EQ(Value(s, u"OptCad1"), 1);
  // 直角 shows the free and the typed-distance options only.
  Click(s, "CmdCadCmd_3");
  EXPECT_EQ(PlanTool, 23);
  EXPECT_FALSE(Shown(s, "OptCad1"));
  EXPECT_TRUE(Shown(s, "OptCad4"));
  EXPECT_EQ(Value(s, u"OptCad4"), 1);
  // The services row with -1 refreshes only.
  Services().Toggle_Cad_Tool(-1);
  EXPECT_EQ(PlanTool, 23);
}

TEST_F(Cad_Palette_On_Screen, TheTextCategoryRunsTheTextTools) {
  Write(QStringLiteral("MemoMemo.txt"), To_Cp932(QStringLiteral("杭\r\n\r\nﾌﾞﾛｯｸ塀\r\n")));
  frmMain& s = Open(1);
  Click(s, "CmdSelMoji");
  EXPECT_EQ(CadCategory, 2);
  EXPECT_EQ(s.Control(u"CmdSelMoji").BackColor(), ActiveButtonColor);
  EXPECT_EQ(s.Control(u"cmdSelLine").BackColor(), ColorButtonFace);
  EXPECT_EQ(s.Control(u"OptCad2").Text(), QStringLiteral("辺長"));
  EXPECT_EQ(Value(s, u"OptCad3"), 1);
  EXPECT_FALSE(Shown(s, "CmbKind2"));
  EXPECT_FALSE(Shown(s, "CmdCadCmd_2"));
  EXPECT_TRUE(Shown(s, "CmdCadCmd_5"));
  EXPECT_TRUE(Shown(s, "chkKaiten"));
  EXPECT_FALSE(Shown(s, "ctlFrame"));
  Screen_Control& phrases = s.Control(u"ComboMoji");
  ASSERT_EQ(phrases.ListCount(), 2);   // the empty line is left out
  EXPECT_EQ(phrases.List(1), QStringLiteral("ﾌﾞﾛｯｸ塀"));

  Click(s, "CmdCadCmd_1");
  EXPECT_EQ(PlanTool, 39);
  Click(s, "CmdCadCmd_5");
  EXPECT_EQ(PlanTool, 40);
  EXPECT_EQ(s.Control(u"CmdCadCmd_5").BackColor(), ActiveButtonColor);
  // 入力: tool 37 and the working text from the phrase, the size and the colour.
  phrases.Set_ListIndex(0);
  s.Control(u"txtMSize").Set_Text(QStringLiteral("0"));
  s.Control(u"IroCombo2").Set_ListIndex(2);
  Click(s, "CmdCadCmd_0");
  EXPECT_EQ(PlanTool, 37);
  EXPECT_EQ(PlanText[0].Text, QStringLiteral("杭"));
  EXPECT_EQ(PlanText[0].Size, 1.0f);
  EXPECT_EQ(PlanText[0].Color, CadPalette[2]);
  // 辺長 empties the distance box and the working text; back to 結線 leaves no tool.
  Click(s, "OptCad2");
  EXPECT_TRUE(PlanText[0].Text.isEmpty());
  Click(s, "cmdSelLine");
  EXPECT_EQ(PlanTool, 0);
  EXPECT_TRUE(Shown(s, "ctlFrame"));
  EXPECT_EQ(s.Control(u"OptCad2").Text(), QStringLiteral("線端点"));
}

// What each category shows, whichever category or tool came before, and a
// layout of the screen (a resize, a mode change) returning to the line
// category with the line category's controls.
TEST_F(Cad_Palette_On_Screen, EachCategoryShowsItsOwnControls) {
  Services().Line_Symbol_Names.Install([](bool) { return QStringList{QStringLiteral("柵")}; });
  Services().Find_Line_Symbol.Install([](const QString&, Integer& type, Double& size) {
    type = 1;
    size = 0;
    return true;
  });
  const char* const names[] = {"CmbKind2",     "OptCad1",      "OptCad2",      "OptCad4",   "TxtCadKyori",
                               "Label18",      "CmdCadCmd_2",  "CmdCadCmd_3",  "CmdCadCmd_4", "CmdCadCmd_5",
                               "chkKaiten",    "ComboMoji",    "txtMSize",     "Label20",   "ctlFrame"};
  // Shown (1) or hidden (0), in the order of the names above, by category.
  const char* const looks[] = {"111100111100001", "001000000111110", "111111000000000", "111100000000000"};
  const char* const buttons[] = {"cmdSelLine", "CmdSelMoji", "cmdSelKoui", "CmdSelKigou"};
  frmMain& s = Open(1);
  auto expect_look = [&](int category, const std::string& how) {
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(Shown(s, names[i]), looks[category - 1][i] == '1') << how << ": " << names[i];
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(s.Control(QString::fromLatin1(buttons[i])).BackColor() == ActiveButtonColor, i + 1 == category)
          << how << ": " << buttons[i];
    EXPECT_EQ(CadCategory, category) << how;
    // Nothing shown stands over another control or past the frame (the
    // width panel of the line category covers the options by design).
    std::vector<QWidget*> shown;
    for (QWidget* w : s.Ctl<QWidget>("Frame6")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && w->objectName() != QLatin1String("ctlFrame") && !w->objectName().isEmpty()) shown.push_back(w);
    for (size_t a = 0; a < shown.size(); ++a) {
      EXPECT_TRUE(s.Ctl<QWidget>("Frame6")->rect().contains(shown[a]->geometry())) << how << ": " << shown[a]->objectName().toStdString();
      for (size_t b = a + 1; b < shown.size(); ++b)
        EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
            << how << ": " << shown[a]->objectName().toStdString() << " over " << shown[b]->objectName().toStdString();
    }
  };
  // The palette opens in the line category.
  expect_look(1, "opened");
  for (int from = 1; from <= 4; ++from)
    for (int to = 1; to <= 4; ++to)
      for (bool tool_on : {false, true}) {
        const std::string how = std::to_string(from) + " to " + std::to_string(to) + (tool_on ? " with 入力 on" : "");
        Click(s, buttons[from - 1]);
        if (tool_on) Click(s, "CmdCadCmd_0");
        Click(s, buttons[to - 1]);
        expect_look(to, how);
        EXPECT_EQ(PlanTool, 0) << how;
      }

  // A layout from another category, with that category's tool on.
  int width = 1024;
  for (int from = 2; from <= 4; ++from) {
    const std::string how = "layout from " + std::to_string(from);
    Click(s, buttons[from - 1]);
    Click(s, "CmdCadCmd_0");
    ASSERT_NE(PlanTool, 0);
    s.resize(width -= 20, 768);
    QCoreApplication::processEvents();
    expect_look(1, how);
    EXPECT_EQ(PlanTool, 0) << how;
    EXPECT_EQ(s.Control(u"CmbKind2").List(0), QStringLiteral("実線")) << how;
  }
  // In the line category a layout leaves the tool on.
  Click(s, "CmdCadCmd_0");
  s.resize(width - 20, 768);
  QCoreApplication::processEvents();
  EXPECT_EQ(PlanTool, 16);
}

TEST_F(Cad_Palette_On_Screen, EnclosuresAndSymbolsListTheirLineSymbols) {
  Services().Line_Symbol_Names.Install([](bool symbols) {
    return symbols ? QStringList{QStringLiteral("記号A")} : QStringList{QStringLiteral("柵"), QStringLiteral("生垣")};
  });
  Services().Find_Line_Symbol.Install([](const QString& name, Integer& type, Double& size) {
    type = name == QStringLiteral("生垣") ? 3 : 2;
    size = 1.25;
    return true;
  });
  frmMain& s = Open(1);
  Click(s, "cmdSelKoui");
  Screen_Control& kinds = s.Control(u"CmbKind2");
  ASSERT_EQ(kinds.ListCount(), 2);
  EXPECT_EQ(kinds.List(0), QStringLiteral("柵"));
  EXPECT_TRUE(Shown(s, "TxtCadKyori"));
  EXPECT_EQ(s.Control(u"TxtCadKyori").Text(), QStringLiteral("0.500"));   // the first, of type 2, chosen
  EXPECT_EQ(s.Control(u"Label18").Text(), QStringLiteral("比"));
  kinds.Set_ListIndex(1);
  EXPECT_EQ(s.Control(u"TxtCadKyori").Text(), QStringLiteral("1.25"));
  EXPECT_EQ(s.Control(u"Label18").Text(), QStringLiteral("径"));
  Click(s, "CmdSelKigou");
  ASSERT_EQ(kinds.ListCount(), 1);
  EXPECT_EQ(kinds.List(0), QStringLiteral("記号A"));
  EXPECT_FALSE(Shown(s, "TxtCadKyori"));
}

TEST_F(Cad_Palette_On_Screen, ColourLineTypeAndTheNumberBoxes) {
  frmMain& s = Open(1);
  s.Control(u"IroCombo2").Set_ListIndex(6);   // 茶
  s.Control(u"CmbKind2").Set_ListIndex(3);    // 一点鎖線
  Long colour = 0;
  Integer kind = 0;
  Services().Get_Cad_Line_Attr(colour, kind);
  EXPECT_EQ(colour, 0x404080);
  EXPECT_EQ(kind, 4);

  struct Case {
    const char* box;
    const char* typed;
    const char* shown;
  } cases[] = {{"ctlText", "1.23456", "1.235"}, {"TxtCadKyori", "1.23456", "1.235"}, {"TxtCadKyori", "-", "0.000"}};
  for (const Case& c : cases) {
    Type_Enter(s, c.box, QString::fromLatin1(c.typed));
    EXPECT_EQ(Text(s, c.box), QString::fromLatin1(c.shown)) << c.box << " " << c.typed;
  }
  // The distance box lets only number keys through.
  Type_Enter(s, "TxtCadKyori", QStringLiteral("1a2"));
  EXPECT_EQ(Text(s, "TxtCadKyori"), QStringLiteral("12.000"));
  // The text size box takes the number at the start of its text.
  Type_Enter(s, "txtMSize", QStringLiteral("2.5m"));
  EXPECT_EQ(PlanText[0].Size, 2.5f);
}

TEST_F(Cad_Palette_On_Screen, TheLinePanelsToolsAndItsEntryBoxes) {
  frmMain& s = Open(ModeLineEdit);
  frmLine* panel = Show_frmLine(&s);
  ASSERT_NE(panel, nullptr);
  auto shown = [panel](const char* name) { return widget::Visible(panel->findChild<QWidget*>(QLatin1String(name))); };
  // The mode starts with TS-CAD on; start here from the tool off.
  EXPECT_EQ(PlanTool, 27);
  EXPECT_TRUE(shown("txtCadKikai"));
  panel->CmdCadTS_Click();
  EXPECT_EQ(PlanTool, 0);
  // The panel's lists give new lines their colour and kind while TS-CAD is on.
  panel->findChild<QComboBox*>(QStringLiteral("IroCombo"))->setCurrentIndex(2);
  panel->findChild<QComboBox*>(QStringLiteral("CmbKind"))->setCurrentIndex(1);

  // TS-CAD on a link that is up: the question only with a backsight reading kept.
  const QString question = QStringLiteral("放射観測の後視角を継続観測しますか。");
  const QString zero_set = QStringLiteral("ＢＳ観測角を、０－０－０ にしてください。");
  struct Case {
    Double reading;
    int answer;
    std::vector<QString> boxes;
    Double reading_after;
  } cases[] = {{-1, AnsYes, {zero_set}, 0}, {0.5, AnsYes, {question}, 0.5}, {0.5, AnsNo, {question, zero_set}, 0}};
  for (const Case& c : cases) {
    InstrumentOnline = 1;
    BacksightReading = c.reading;
    messages_.boxes.clear();
    messages_.answers = {c.answer};
    panel->CmdCadTS_Click();
    EXPECT_EQ(PlanTool, 27);
    EXPECT_TRUE(shown("txtCadKikai"));
    EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("測角(F7)"));
    std::vector<QString> texts;
    for (const auto& box : messages_.boxes) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxes) << c.reading;
    EXPECT_EQ(BacksightReading, c.reading_after);
    Long colour = 0;
    Integer kind = 0;
    Services().Get_Cad_Line_Attr(colour, kind);
    EXPECT_EQ(colour, CadPalette[2]);
    EXPECT_EQ(kind, 2);
    // A second press turns the tool off and asks nothing.
    messages_.boxes.clear();
    panel->CmdCadTS_Click();
    EXPECT_EQ(PlanTool, 0);
    EXPECT_TRUE(messages_.boxes.empty());
  }
  // The voice tools hide the TS-CAD boxes and light their own button.
  panel->cmdRecord_Click();
  EXPECT_EQ(PlanTool, 28);
  EXPECT_FALSE(shown("txtCadKikai"));
  EXPECT_EQ(widget::Back_Color(panel->findChild<QWidget*>(QStringLiteral("cmdRecord"))), ToolOnBackColor);
  panel->cmdRecordDEL_Click();
  EXPECT_EQ(PlanTool, 29);
  panel->cmdRecordDEL_Click();
  EXPECT_EQ(PlanTool, 0);
  // Enter in the station box: the station resolved, the 0-0-0 message.
  BacksightReading = 1;
  int key = KeyEnter;
  panel->txtCadKikai_KeyPress(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(BacksightReading, 0);
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("ＢＳ観測角を、０－０－０にしてください。"));
  // The angle box takes number keys only.
  key = 'a';
  panel->txtCadSuihei_KeyPress(key);
  EXPECT_EQ(key, 0);
  InstrumentOnline = 0;
  Unload_frmLine();
}

}  // namespace
}  // namespace brolvex::obs_test
