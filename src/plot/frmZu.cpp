/*
 * Runs the drawing dialog on top of settings held in global variables. Form_Load copies those
 * settings into the controls, and Read_Drawing_Settings copies the controls back at the start of
 * each action. Placing then redraws the plan with the paper frame. Printing and the CAD files go
 * through Common_Start, which empties the plot list, and then build the drawing, set the paper
 * size and write the output. Because the settings outlive the window, a dialog opened again shows
 * most of the earlier choices.
 */
#include "plot/frmZu.h"

#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include "core/Files.h"
#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "platform/File_Dialog.h"
#include "platform/Key_Filter.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Printer_gui.h"
#include "core/Sound.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"
#include "plot/Drawing.h"
#include "plot/Plot_Print.h"

namespace brolvex {
namespace {

// The window deletes itself on closing. The QPointer then turns null by itself, which is how
// Show_frmZu knows that it must create a new one.
QPointer<frmZu> TheForm;

template <typename W>
W* C(const QWidget* f, const char* name) {
  return Control<W>(f, QString::fromLatin1(name));
}

// Gives the angle as degrees, with minutes and seconds in the four decimals: 12 degrees 30 minutes
// 15 seconds reads 12.3015. The angle box is read back in the same form.
QString Rotation_Text(Double radians) {
  return Format_Decimals(Convert_To_Dms(0, Round_Angle_Unit(radians, 1)), 4);
}

// Says once how many elements a full plot list left out of the drawing.
void Report_Refused(Long refused) {
  if (refused > 0)
    Show_Message(QStringLiteral("図面の要素が多すぎるため、%1 個を省きました。").arg(refused));
}

}  // namespace

QStringList North_Arrow_Names() {
  QStringList names;
  const QString dir = Resolve_Path_No_Case(AppFolder + QStringLiteral("Houi/"));
  // The comparison is in upper case, so .jwk and .JWK both count. The name is cut at its first
  // dot, and Read_Drawing_Settings appends the extension again. A folder that does not exist gives
  // an empty list.
  for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files, QDir::Name))
    if (f.fileName().toUpper().contains(QStringLiteral(".JWK"))) names << f.fileName().section(QLatin1Char('.'), 0, 0);
  return names;
}

// Defined here because the header only declares Tab_Strip, and the unique_ptr needs the full type
// to delete it.
frmZu::~frmZu() = default;

frmZu::frmZu(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmZu"));
  setWindowTitle(QStringLiteral("図面作成"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Keeps the keyboard focus on the main screen when the dialog appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(Gothic_Font());
  setFixedSize(Twips_To_Pixels(3720), Twips_To_Pixels(5640));
  tabs_ = std::make_unique<Tab_Strip>(this, QStringLiteral("TabStrip1"),
                                      QStringList{QStringLiteral("用紙"), QStringLiteral("内容")}, 60, 60, 3600, 3960);
  Tab_Strip* tabs = tabs_.get();
  // Both frames take the same rectangle; the tab strip shows the one that belongs to the selected
  // tab.
  QGroupBox* paper = Add_Frame(this, QStringLiteral("Frame1_0"), QString(), 120, 420, 3480, 3540);
  QGroupBox* contents = Add_Frame(this, QStringLiteral("Frame1_1"), QString(), 120, 420, 3480, 3540);
  tabs->Add_Frame(paper);
  tabs->Add_Frame(contents);
  connect(tabs->bar(), &QTabBar::currentChanged, this, [tabs] { tabs->Show_Selected_Frame(); });

  Add_Label(paper, QStringLiteral("Label1"), QStringLiteral("用紙     ："), 120, 240, 1000, 255);
  QComboBox* papers = Add_Combo(paper, QStringLiteral("CnbYousi"), 1140, 180, 2160, 330);
  Add_Label(paper, QStringLiteral("Label2"), QStringLiteral("用紙向き："), 120, 720, 1000, 255);
  QRadioButton* tate = Add_Option(paper, QStringLiteral("Option1_0"), QStringLiteral("縦"), 1140, 690, 800, 300);
  QRadioButton* yoko = Add_Option(paper, QStringLiteral("Option1_1"), QStringLiteral("横"), 2100, 690, 800, 300);
  Add_Label(paper, QStringLiteral("Label3"), QStringLiteral("図枠      ："), 120, 1200, 1000, 255);
  QLineEdit* margin = Add_Text(paper, QStringLiteral("txtZuwaku"), 5, 1140, 1140, 1200, 330);
  Add_Label(paper, QStringLiteral("Label4"), QStringLiteral("mm"), 2400, 1200, 400, 255);
  Add_Label(paper, QStringLiteral("Label5"), QStringLiteral("縮尺：　１／"), 120, 1680, 1000, 255);
  QLineEdit* scale = Add_Text(paper, QStringLiteral("txtScale"), 10, 1140, 1620, 1200, 330);
  QCheckBox* rotate = Add_Check(paper, QStringLiteral("chkKaiten"), QStringLiteral("回転角を指定する"), 120, 2160, 3000, 300);
  Add_Label(paper, QStringLiteral("Label6"), QStringLiteral("角度　："), 120, 2640, 1000, 255);
  QLineEdit* angle = Add_Text(paper, QStringLiteral("txtKaitenkaku"), 10, 1140, 2580, 1500, 330);

  // Two to a row; each "辺長" stands beside the switch whose lengths it
  // writes: the lots' beside "画地", the lines' beside "結線".
  const char* const checks[][2] = {{"chkTen", "点名"},      {"ChkHoui", "方位"},     {"chkH1", "標高"},
                                   {"chkMemo", "メモ"},     {"chkKakuti", "画地"},   {"chkKakutiL", "辺長"},
                                   {"chkLine", "結線"},     {"chkLineL", "辺長"},    {"ChkDXF", "DXF"},
                                   {"ChkRosen", "路線"},    {"ChkMoji", "任意文字"}, {"CheckPlot", "Plotﾏｰｸなし"},
                                   {"Checkwaku", "図枠ﾀｲﾄﾙ"}};
  // The column is i % 2 and the row i / 2. Entry 5, chkKakutiL, lands at 1820, 900, right beside
  // chkKakuti at 120, 900. The bound 13 must follow the table, and inserting a single entry shifts
  // the pairs apart.
  for (int i = 0; i < 13; ++i)
    Add_Check(contents, QString::fromLatin1(checks[i][0]), QString::fromUtf8(checks[i][1]), 120 + (i % 2) * 1700,
              180 + (i / 2) * 360, 1600, 300);
  Add_Combo(contents, QStringLiteral("combHoui"), 1820, 2700, 1560, 330);
  QGroupBox* unit = Add_Frame(contents, QStringLiteral("Frame2"), QStringLiteral("DXF 単位"), 120, 2640, 1600, 780);
  Add_Option(unit, QStringLiteral("Option2_0"), QStringLiteral("ｍ"), 120, 300, 600, 300);
  Add_Option(unit, QStringLiteral("Option2_1"), QStringLiteral("ｍｍ"), 780, 300, 700, 300);

  QPushButton* place = Add_Button(this, QStringLiteral("Command1"), QStringLiteral("配　　　　　置"), 120, 4080, 3480, 420);
  QPushButton* print = Add_Button(this, QStringLiteral("Command3"), QStringLiteral("印刷"), 120, 4620, 1100, 480);
  QPushButton* jwc = Add_Button(this, QStringLiteral("Command2"), QStringLiteral("JWC"), 1310, 4620, 1100, 480);
  QPushButton* dxf = Add_Button(this, QStringLiteral("Command4"), QStringLiteral("DXF"), 2500, 4620, 1100, 480);
  connect(place, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(print, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(jwc, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(dxf, &QPushButton::clicked, this, [this] { Command4_Click(); });
  // activated and clicked are sent for the user's actions only, not for setCurrentIndex or
  // setChecked, so filling the controls from code does not place the frame.
  connect(papers, &QComboBox::activated, this, [this] { Command1_Click(); });
  connect(tate, &QRadioButton::clicked, this, [this] { Command1_Click(); });
  connect(yoko, &QRadioButton::clicked, this, [this] { Command1_Click(); });
  // Takes effect at once in the global settings, without redrawing. Switching it off leaves
  // ZuRotation as it was.
  connect(rotate, &QCheckBox::clicked, this, [rotate, angle] {
    ZuRotateSet = rotate->isChecked() ? 1 : 0;
    if (ZuRotateSet == 1) ZuRotation = Convert_Dms_To_Rad(Parse_Double(angle->text()));
  });
  // Enter in any of these three boxes does the same as the placing button. Other keys must pass
  // the filter of the box's key class, or they are dropped.
  auto keys = [this](int key_class) {
    Text_Box_Handlers h;
    h.key_press = [this, key_class](int& key) {
      if (key == KeyEnter) {
        key = 0;
        Command1_Click();
      } else if (!Is_Key_Allowed(key, key_class)) {
        key = 0;
      }
    };
    return h;
  };
  new Text_Box_Events(margin, keys(6));
  new Text_Box_Events(scale, keys(6));
  new Text_Box_Events(angle, keys(4));
  for (QLineEdit* box : {margin, scale, angle}) Select_All_On_Focus(box);
  // Must come after the controls are made, because Form_Load finds them by name.
  Form_Load();
  tabs->Show_Selected_Frame();
}

void frmZu::Form_Load() {
  // While this is set, Command1_Click returns at once, so half-filled controls are never read back
  // into the settings.
  loading_ = true;
  if (Main_Screen* s = Current_Main_Screen())
    if (QWidget* main = s->Form()) {
      // Its frame on the screen and clear of the function keys.
      Keep_Top_Right_Of(this, main, main->findChild<QWidget*>(QStringLiteral("Frame10")));
    }
  // The fixed sizes come first and the user's papers after them. The position in this list is what
  // is handed on as the paper, so the order must not change.
  QComboBox* papers = C<QComboBox>(this, "CnbYousi");
  for (const char* p : {"A4", "A3", "A2", "A1", "A0", "B5", "B4"}) papers->addItem(QString::fromLatin1(p));
  Add_Paper_Names(*papers);
  // The user's list may have become shorter since the paper was chosen. With 9 entries, a stored
  // index of 10 falls back to 8, the last one.
  papers->setCurrentIndex(std::min<int>(ZuPaper, papers->count() - 1));
  C<QRadioButton>(this, PaperOrientation == 1 ? "Option1_0" : "Option1_1")->setChecked(true);
  // A scale of 0 means that no drawing has been set up yet. It starts at 1/500 with point names,
  // lines, lots and lot lengths switched on; the other switches keep their values.
  if (ZuScale == 0) {
    ZuScale = 500;
    ZuDrawName = ZuDrawLines = ZuDrawLots = ZuDrawLotSides = 1;
  }
  if (ZuFrameMargin == 0) ZuFrameMargin = 20;
  C<QLineEdit>(this, "txtZuwaku")->setText(QString::number(ZuFrameMargin));
  C<QLineEdit>(this, "txtScale")->setText(QString::number(ZuScale));
  // These two do not keep the last choice: each new dialog starts with the frame title on and DXF
  // off. They must be set before the table below, which copies the values as it is built.
  ZuFrameTitle = 1;
  ZuDrawDxf = 0;
  const struct { const char* name; Byte value; } boxes[] = {
      {"chkTen", ZuDrawName},     {"ChkHoui", ZuDrawNorth}, {"chkH1", ZuDrawHeight},       {"chkMemo", ZuDrawMemo},
      {"ChkDXF", ZuDrawDxf},      {"chkKakuti", ZuDrawLots}, {"chkKakutiL", ZuDrawLotSides}, {"chkLine", ZuDrawLines},
      {"chkLineL", ZuDrawLineSides}, {"ChkRosen", ZuDrawRoutes}, {"ChkMoji", ZuDrawTexts}, {"CheckPlot", ZuNoMarks},
      {"Checkwaku", ZuFrameTitle}};
  for (const auto& b : boxes) Set_Check_Value(C<QCheckBox>(this, b.name), b.value);
  // Opening the dialog does not place the frame yet; Command1_Click switches this on.
  PaperFramePlacing = 0;
  C<QRadioButton>(this, DrawingUnitMm == 0 ? "Option2_0" : "Option2_1")->setChecked(true);
  C<QLineEdit>(this, "txtKaitenkaku")->setText(Rotation_Text(ZuRotation));
  Set_Check_Value(C<QCheckBox>(this, "chkKaiten"), ZuRotateSet);
  PlotFontName = DefaultPlotFont;
  QComboBox* arrows = C<QComboBox>(this, "combHoui");
  if (arrows->count() == 0) arrows->addItems(North_Arrow_Names());
  loading_ = false;
}

// The sheet values are checked first, and a refusal returns before any content switch, the north
// arrow or the DXF unit is stored.
bool frmZu::Read_Drawing_Settings() {
  Drawing_Settings s;
  s.paper = C<QComboBox>(this, "CnbYousi")->currentIndex();
  s.orientation = C<QRadioButton>(this, "Option1_0")->isChecked() ? 1 : 2;
  s.rotate_set = C<QCheckBox>(this, "chkKaiten")->isChecked();
  s.rotation_dms = Parse_Double(C<QLineEdit>(this, "txtKaitenkaku")->text());
  s.margin = Parse_Double(C<QLineEdit>(this, "txtZuwaku")->text());
  s.scale = Parse_Double(C<QLineEdit>(this, "txtScale")->text());
  // The qualifier is needed: inside the class the plain name finds this member function, which
  // takes no argument, and not the free function that checks the settings.
  if (!brolvex::Read_Drawing_Settings(s)) {
    Show_Message(Drawing_Settings_Refusal(s));
    return false;
  }
  // Shows the scale now in force, which need not be the text that was typed.
  C<QLineEdit>(this, "txtScale")->setText(QString::number(ZuScale));
  // The two arrays run in parallel: entry i of one belongs to entry i of the other, such as
  // ZuDrawLots and chkKakuti at 5. A new switch goes into both at the same place, and the loop
  // bound grows with them.
  Byte* const switches[] = {&ZuDrawName, &ZuDrawNorth, &ZuDrawHeight, &ZuDrawMemo, &ZuDrawDxf, &ZuDrawLots,
                            &ZuDrawLotSides, &ZuDrawLines, &ZuDrawLineSides, &ZuDrawRoutes, &ZuDrawTexts,
                            &ZuNoMarks, &ZuFrameTitle};
  const char* const names[] = {"chkTen", "ChkHoui", "chkH1", "chkMemo", "ChkDXF", "chkKakuti", "chkKakutiL",
                               "chkLine", "chkLineL", "ChkRosen", "ChkMoji", "CheckPlot", "Checkwaku"};
  for (int i = 0; i < 13; ++i) *switches[i] = Check_Value(C<QCheckBox>(this, names[i]));
  ZuNorthFile = C<QComboBox>(this, "combHoui")->currentText() + QStringLiteral(".jwk");
  DrawingUnitMm = C<QRadioButton>(this, "Option2_0")->isChecked() ? 0 : 1;
  XorShown = 0;
  return true;
}

void frmZu::Command1_Click() {
  if (loading_) return;
  if (!Read_Drawing_Settings()) return;
  // Set before the redraw, so that the plan is drawn with the frame being placed.
  PaperFramePlacing = 1;
  if (Main_Screen* s = Current_Main_Screen()) s->Plan().Draw_Plan(1);
}

// Common first half of printing and of both CAD files. The plot list is emptied before the
// settings are checked, so a refusal leaves it empty. All line switches are turned on for each
// output.
bool frmZu::Common_Start() {
  Clear_Plot_List();
  PlotSize = 8.0;
  PlotDrawingKind = 0;
  if (!Read_Drawing_Settings()) return false;
  Set_Paper_World_Centre();
  PlotLineSwitch.fill(1);
  return true;
}

// Neither empties the plot list nor reads the controls; Command3_Click has Common_Start do that
// first.
bool Print_Drawing() {
  Long refused = 0;
  Set_Hourglass(1);
  Build_Drawing(1, &refused);
  Set_Paper_Size(PaperIndex);
  const std::unique_ptr<QPrinter> printer = Open_Plot_Printer();
  if (!printer) {  // no printer, and the PDF file's name was not given
    // Every way out after the hourglass is set has to take it away again.
    Set_Hourglass(0);
    return false;
  }
  QPainter painter;
  bool ok = Begin_Print(painter, *printer);
  if (ok) ok = Print_Plot_List(painter, *printer);
  // end() stands first in the condition so that it runs even after a failed page. The painter has
  // to let go of the printer before Finish_Print.
  if (painter.isActive()) ok = painter.end() && ok;
  const bool finished = ok && Finish_Print(*printer);
  Set_Hourglass(0);
  // Told only once the hourglass is gone, since the message waits for the user.
  Report_Refused(refused);
  if (!ok) Show_Message(QStringLiteral("印刷できません。"));
  return finished;
}

void frmZu::Command3_Click() {
  if (Ask_Message(QStringLiteral("印刷しますか。"), MsgYesNo) != AnsYes) return;
  if (!Common_Start()) return;
  Print_Drawing();
}

// Both CAD buttons share this path. The settings are checked before a file name is asked for, and
// the drawing is built only after one was given, so cancelling costs no build.
void frmZu::Save_Cad_File(bool jwc) {
  if (!Common_Start()) return;
  QString path;
  if (!Show_File_Dialog(DialogSave, jwc ? QStringLiteral("JW_CAD(*.JWC)|*.jwc") : QStringLiteral("ＤＸＦ(*.dxf)|*.dxf"),
                        path, QString()) ||
      path.isEmpty())
    return;
  Long refused = 0;
  Set_Hourglass(1);
  Build_Drawing(1, &refused);
  Set_Paper_Size(PaperIndex);
  const bool written = jwc ? Services().Write_Jwc_File(path) : Services().Write_Dxf_File(path, 1);
  Set_Hourglass(0);
  Report_Refused(refused);
  if (written) {
    Show_Message(jwc ? QStringLiteral(" JWCファイルを保存しました。") : QStringLiteral(" DXFファイルを保存しました。"));
  } else {
    // The writer leaves the old file whole; the user is told it was not written.
    Tell_Refusal((jwc ? QStringLiteral("JWCファイルを保存できませんでした。\r\n")
                      : QStringLiteral("DXFファイルを保存できませんでした。\r\n")) +
                 path);
  }
}

void frmZu::Command2_Click() { Save_Cad_File(true); }
void frmZu::Command4_Click() { Save_Cad_File(false); }

// Changes the shown text only. ZuRotation takes it over when the settings are next read or the
// rotation box is ticked.
void frmZu::Show_Rotation(const QString& ddd_mmss) { C<QLineEdit>(this, "txtKaitenkaku")->setText(ddd_mmss); }

void frmZu::closeEvent(QCloseEvent* e) {
  // Without the dialog no frame is being placed, so later redraws must not see the flag.
  PaperFramePlacing = 0;
  QWidget::closeEvent(e);
}

frmZu* Current_frmZu() { return TheForm; }

void Show_frmZu() {
  // An open dialog is used again with its controls as they stand, because Form_Load runs from the
  // constructor only.
  if (!TheForm) {
    Main_Screen* s = Current_Main_Screen();
    TheForm = new frmZu(s ? s->Form() : nullptr);
  }
  Set_Form_Topmost(1, TheForm);
}

void Unload_frmZu() {
  // close() runs closeEvent at once, but Qt deletes the widget later from the event loop; until
  // then TheForm still points to it.
  if (TheForm) TheForm->close();
}

}  // namespace brolvex
