/*
 * Shows and stores the conditions of the total station, the GPS receiver or the level in one
 * dialog, with ConditionsPage choosing the page. The constructor builds the controls of all three
 * pages, Form_Load fills the lists, and Form_Activate shows the frames of one page and fills them
 * from the global settings; cmdOK_Click writes the boxes back. The TS page also writes settings
 * before OK, when a model is chosen or a further dialog is opened. Form_Load therefore takes a
 * snapshot first, and done() puts it back unless OK has dropped it.
 */
#include "instruments/frmDispCon.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <span>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Data_Port.h"
#include "instruments/Port_Frame_gui.h"
#include "core/InstrumentHost.h"
#include "instruments/Level_Models.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "instruments/TsPara.h"
#include "instruments/Ts_Models.h"
#include "instruments/frmGts800.h"
#include "instruments/frmPhs.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

constexpr int Page_Ts = 6, Page_Gps = 7, Page_Level = 9;
// Check8 is built on the same row as Check4, so Check4 moves up 300 twips whenever Check8 is
// shown.
constexpr int Check4_Top = 840, Check4_Top_Raised = 540;

// One option box of a model: its caption and the setting it shows. `clear`
// shows nothing and clears the tick; `keep` shows the box with its tick as it is.
struct Box {
  // Without a caption the box is hidden, but its tick stays as it was.
  const char* caption = nullptr;
  // Points at the global setting itself, so the constant table still shows the value of the
  // moment.
  Byte* value = nullptr;
  bool clear = false;
  // Not used by the rows of the table: Show_Model_Boxes sets it on its own copy when only the
  // model has changed.
  bool keep = false;
};

// The option boxes of a model on the TS page.
struct Model_Boxes {
  // An initializer_list does not own its numbers. Those of Fill_Table last as long as the table; a
  // row built inside a function must not be kept beyond it.
  std::initializer_list<int> models;
  // The rows fill these by position, so their order here must match the order in the table. Which
  // setting a box stands for differs by model, and Store_Ts_Page repeats that assignment in its
  // switch: a change to a row needs the same change there.
  Box check7, check2, check6, check8;
  const char* lica = nullptr;   // caption of cmdLica; none: hidden
};

// The option boxes of each model, as the page shows them when it opens and
// as soon as the model is chosen.
const Model_Boxes Fill_Table[] = {
    {{0, 14, 24}, {"ﾁｪｯｸｻﾑ", &TsChecksumOn}, {"ｽﾃｰｸｱｳﾄを使用", &TsUseStakeoutOrOutput}, {}, {}, nullptr},
    {{18}, {"ﾁｪｯｸｻﾑ", &TsChecksumOn}, {nullptr, nullptr, true}, {}, {}, nullptr},
    {{25}, {"ﾁｪｯｸｻﾑ", &TsChecksumOn}, {"ﾀｰｹﾞｯﾄを設定", &TsSetTargetOrHideErrors}, {"SRX-X 以降", &TsAutoTrackModel}, {}, "詳細"},
    {{16}, {}, {}, {}, {"杭打ち振向は、水平のみ", &StakeoutTurnHorizontalOnly}, "詳細"},
    {{17}, {"杭打ち旋回", &TopconStakeoutTurn}, {}, {}, {"杭打ち振向は、水平のみ", &StakeoutTurnHorizontalOnly}, "詳細"},
    {{15}, {}, {}, {}, {}, "詳細"},
    {{3}, {}, {"ﾊﾟﾗﾒｰﾀｴﾗｰ非表示", &TsSetTargetOrHideErrors}, {}, {}, nullptr},
    {{6}, {"モータ駆動", &LeicaMotorOption}, {"ﾊﾟﾗﾒｰﾀｴﾗｰ非表示", &TsSetTargetOrHideErrors}, {}, {}, "サーチ"},
    {{27}, {"ﾊﾟﾜｰｻｰﾁ OP", &LeicaMotorOption}, {"外部出力 点名,FH", &TsUseStakeoutOrOutput}, {"自動追尾機", &TsAutoTrackModel}, {}, "サーチ"},
    {{10}, {"杭打ちサーボ", &StakeoutServo5600dr}, {}, {}, {}, nullptr},
};

// Gives the first row that lists the model, as a pointer into the table, or null for a model
// without a row, such as 1. Show_Model_Boxes then falls back on an empty row, which hides the four
// boxes and the button.
const Model_Boxes* Row_Of(std::span<const Model_Boxes> table, int model) {
  for (const Model_Boxes& r : table)
    for (int m : r.models)
      if (m == model) return &r;
  return nullptr;
}

// These are the models whose row in Fill_Table has a caption for cmdLica. A model given a caption
// there but left out here would show a button that opens nothing.
bool Opens_Tracking_Dialog(int m) { return m == 6 || m == 15 || m == 16 || m == 17 || m == 25 || m == 27; }

// Both ends are included, and the settings hold the position, not the number. Number_Items(4, 60)
// gives 57 items at positions 0 to 56, so a stored 6 means 10; this is where the limits 56 and 16
// in the page fills come from.
QStringList Number_Items(int first, int last) {
  QStringList l;
  for (int i = first; i <= last; ++i) l << QString::number(i);
  return l;
}

}  // namespace

// The TS settings the page and a model change write, as they were at opening.
struct frmDispCon::Ts_Snapshot {
  // The initialisers copy the globals at the moment the object is made, so making one is taking
  // the snapshot. A further TS setting that the page writes before OK needs a member here and an
  // assignment in Restore, or closing the dialog would not undo it.
  Byte model = TsModel, handshaking = TsHandshaking, timeout = TsTimeoutIndex, pin = PinEnabled,
       no_continuous = TsNoContinuousMeasure, checksum = TsChecksumOn, stakeout = TsUseStakeoutOrOutput,
       topcon_turn = TopconStakeoutTurn, target = TsSetTargetOrHideErrors, servo = StakeoutServo5600dr,
       auto_track = TsAutoTrackModel, crlf = TopconCrLf, horizontal_only = StakeoutTurnHorizontalOnly,
       leica_motor = LeicaMotorOption, value16 = TsParaValue16;
  Integer port = TsCommPort, wait = TsWaitMs;
  QString baud = TsBaudRate, parity = TsParity, data = TsDataBits, stop = TsStopBits;
  void Restore() const {
    TsModel = model; TsHandshaking = handshaking; TsTimeoutIndex = timeout; PinEnabled = pin;
    TsNoContinuousMeasure = no_continuous; TsChecksumOn = checksum; TsUseStakeoutOrOutput = stakeout;
    TopconStakeoutTurn = topcon_turn; TsSetTargetOrHideErrors = target; StakeoutServo5600dr = servo;
    TsAutoTrackModel = auto_track; TopconCrLf = crlf; StakeoutTurnHorizontalOnly = horizontal_only;
    LeicaMotorOption = leica_motor; TsParaValue16 = value16; TsCommPort = port; TsWaitMs = wait;
    TsBaudRate = baud; TsParity = parity; TsDataBits = data; TsStopBits = stop;
  }
};

frmDispCon::frmDispCon(QWidget* parent) : Form_Dialog(QStringLiteral("frmDispCon"), QString(), parent) {
  setFixedSize(Twips_To_Pixels(3750), Twips_To_Pixels(4485));
  // Must come before Frame7 is placed, which looks up Label4 of this frame. The three pages share
  // its port and line boxes.
  Add_Port_Frame(this, 3495, {60, 960, 1080, 2100, 2700, 700});

  QGroupBox* f7 = Add_Frame(this, QStringLiteral("Frame7"), QStringLiteral("補正量"), 2100, 0, 1455, 1515);
  // On the GPS page it covers the parity, data and stop lists of Frame1: it
  // stands where their column begins, which lies farther right when the
  // port box has grown for the devices' long names.
  f7->move(Control<QWidget>(this, QStringLiteral("Label4"))->mapTo(this, QPoint(0, 0)).x(), f7->y());
  // Without a filled background the lists of Frame1 would show through the group box.
  f7->setAutoFillBackground(true);
  f7->raise();
  const char* offsets[][2] = {{"txtdx", "DX："}, {"txtdy", "DY："}, {"txtdh", "DH："}};
  for (int i = 0; i < 3; ++i) {
    Add_Label(f7, QStringLiteral("Label%1").arg(20 + i), QString::fromUtf8(offsets[i][1]), 60, 270 + 360 * i, 500, 255);
    Add_Text(f7, QLatin1String(offsets[i][0]), 7, 540, 240 + 360 * i, 840, 300)->setAlignment(Qt::AlignCenter);
  }

  // Frame2, Frame4 and Frame11 share the area below the port frame, and Frame2 and Frame11 also
  // reach into that of Frame9. The pages rely on Show_Frames to hide what does not belong to them.
  QGroupBox* f2 = Add_Frame(this, QStringLiteral("Frame2"), QStringLiteral("登録設定"), 0, 1500, 3555, 2280);
  Add_Label(f2, QStringLiteral("Label7"), QStringLiteral("平均回数"), 120, 300, 900, 255);
  Add_Text(f2, QStringLiteral("Text1"), 3, 1080, 270, 600, 300);
  Add_Check(f2, QStringLiteral("Check1"), QStringLiteral(" ログを保存する"), 1800, 270, 1700, 300);
  Add_Option(f2, QStringLiteral("Option1"), QStringLiteral("PP以上"), 120, 660, 1100, 280);
  Add_Option(f2, QStringLiteral("Option2"), QStringLiteral("DGPS以上"), 1200, 660, 1200, 280);
  Add_Option(f2, QStringLiteral("Option3"), QStringLiteral("RTKのみ"), 2400, 660, 1100, 280);
  Add_Label(f2, QStringLiteral("Label8"), QStringLiteral("NMEA :"), 120, 1050, 800, 255);
  Add_Combo(f2, QStringLiteral("CmbNmea"), 960, 1020, 2500, 300);
  // The options below the frame's border, which runs under its caption.
  QGroupBox* f5 = Add_Frame(f2, QStringLiteral("Frame5"), QStringLiteral("再生間隔"), 120, 1440, 3300, 700);
  // Qt makes radio buttons exclude one another within the same parent. The interval options need
  // this frame of their own, or choosing one would clear Option1 to Option3.
  Add_Option(f5, QStringLiteral("Option5(0)"), QStringLiteral("1秒"), 120, 340, 900, 280);
  Add_Option(f5, QStringLiteral("Option5(1)"), QStringLiteral("0.5秒"), 1140, 340, 900, 280)->setChecked(true);
  Add_Option(f5, QStringLiteral("Option5(2)"), QStringLiteral("0.2秒"), 2160, 340, 900, 280);

  QGroupBox* f4 = Add_Frame(this, QStringLiteral("Frame4"), QString(), 0, 1560, 3555, 1440);
  Add_Check(f4, QStringLiteral("Check7"), QString(), 120, 120, 1700, 300);
  Add_Check(f4, QStringLiteral("Check2"), QStringLiteral("ｽﾃｰｸｱｳﾄを使用"), 1800, 120, 1700, 300);
  Add_Check(f4, QStringLiteral("Check6"), QStringLiteral("SRX-X 以降"), 120, 420, 1700, 300);
  // Shown, it takes the row that Check4 leaves when it moves up, and ends
  // where the wait's caption begins.
  Add_Check(f4, QStringLiteral("Check8"), QStringLiteral("杭打ち振向は、水平のみ"), 120, Check4_Top, 2100, 270)
      ->setVisible(false);
  // It ends where Check3 begins, so that neither runs over the other.
  Add_Check(f4, QStringLiteral("Check4"), QStringLiteral("連続測距しないＴＳ"), 120, Check4_Top, 2400, 270);
  Add_Check(f4, QStringLiteral("Check3"), QStringLiteral("P-in ｼｽﾃﾑを使用"), 120, 1110, 2400, 300);
  // The captions end where their boxes begin; the wider one starts farther
  // left.
  Add_Label(f4, QStringLiteral("Label9"), QStringLiteral("ﾀｲﾑｱｳﾄ："), 2100, 480, 780, 255);
  Add_Combo(f4, QStringLiteral("cobTime"), 2880, 450, 600, 300);
  Add_Label(f4, QStringLiteral("Label10"), QStringLiteral("ｳｴｲﾄ  ："), 2220, 840, 660, 255);
  QLineEdit* wait = Add_Text(f4, QStringLiteral("Text2"), 7, 2880, 810, 600, 300);

  QGroupBox* f11 = Add_Frame(this, QStringLiteral("Frame11"), QStringLiteral("レベル"), 0, 1680, 3555, 2085);
  Add_Combo(f11, QStringLiteral("CobLevel"), 120, 300, 2400, 300);
  Add_Label(f11, QStringLiteral("Label11"), QStringLiteral("ﾀｲﾑｱｳﾄ："), 120, 720, 800, 255);
  Add_Combo(f11, QStringLiteral("cobTimeLvel"), 960, 690, 700, 300);
  Add_Check(f11, QStringLiteral("Check5"), QStringLiteral("距離データ保存"), 120, 1080, 2400, 300);
  Add_Option(f11, QStringLiteral("Option4(0)"), QStringLiteral("ＢＳ、ＦＳ測定値を保存"), 120, 1420, 3000, 280);
  Add_Option(f11, QStringLiteral("Option4(1)"), QStringLiteral("ＦＳ測定値を保存"), 120, 1720, 3000, 280)->setChecked(true);

  QGroupBox* f9 = Add_Frame(this, QStringLiteral("Frame9"), QStringLiteral("測量機"), 0, 3000, 3555, 585);
  QComboBox* model = Add_Combo(f9, QStringLiteral("CobTS"), 120, 220, 3300, 300);
  // activated fires when the user chooses, also when the same model is chosen again, but not on
  // setCurrentIndex. Fill_Ts_Page can thus set the list without an event and calls CobTS_Click
  // itself where it is needed.
  connect(model, qOverload<int>(&QComboBox::activated), this, [this](int) { CobTS_Click(); });

  QPushButton* lica = Add_Button(this, QStringLiteral("cmdLica"), QStringLiteral("サーチ"), 300, 3900, 1020, 450);
  lica->setVisible(false);
  connect(lica, &QPushButton::clicked, this, [this] { cmdLica_Click(); });
  QPushButton* pin = Add_Button(this, QStringLiteral("cmdGts800"), QStringLiteral("P-in"), 1440, 3900, 1020, 450);
  connect(pin, &QPushButton::clicked, this, [this] { cmdGts800_Click(); });
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2520, 3900, 1020, 450);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  auto* dx = Control<QLineEdit>(this, QStringLiteral("txtdx"));
  auto* dy = Control<QLineEdit>(this, QStringLiteral("txtdy"));
  auto* dh = Control<QLineEdit>(this, QStringLiteral("txtdh"));
  Install_Key_Filter(Control<QLineEdit>(this, QStringLiteral("Text1")), KeyDigits);
  Install_Key_Filter(wait, KeyDigits, [ok] { ok->setFocus(); });
  // The callbacks lead the focus from DX to DY to DH and on to OK. The filter judges keys and not
  // the finished text, so cmdOK_Click still has to parse the offsets strictly.
  Install_Key_Filter(dx, KeyNumber, [dy] { dy->setFocus(); });
  Install_Key_Filter(dy, KeyNumber, [dh] { dh->setFocus(); });
  Install_Key_Filter(dh, KeyNumber, [ok] { ok->setFocus(); });
}

// Has to run before Form_Activate: the page fills select by position and would find empty lists.
// The window is centred across the screen's free area and put at its top.
void frmDispCon::Form_Load() {
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect g = screen->availableGeometry();
    move(g.left() + (g.width() - width()) / 2, g.top());
  }
  auto combo = [this](const char* n) { return Control<QComboBox>(this, QLatin1String(n)); };
  Fill_Port_Frame_Lists(this);
  combo("cobTime")->addItems(Number_Items(4, 60));
  combo("cobTimeLvel")->addItems(Number_Items(4, 20));
  combo("CobTS")->addItems(Ts_Model_List_Texts());
  // Qt selects the first item when an empty list is filled. Taking that back makes Fill_Ts_Page
  // see a difference even for model 0, so that CobTS_Click runs on the first fill for each model.
  combo("CobTS")->setCurrentIndex(-1);
  combo("CobLevel")->addItems(Level_Model_List_Texts());
  // Taken before any page is filled, because the first fill of the TS page already calls
  // Load_Ts_Para through CobTS_Click.
  opening_ = std::make_shared<Ts_Snapshot>();
}

// Turns the four stored texts into list positions. The baud rate comes by writable reference,
// unlike the others, so a caller has to pass the setting itself and not a temporary.
void frmDispCon::Select_Line_Settings(QString& baud, const QString& parity, const QString& data,
                                      const QString& stop) {
  Control<QComboBox>(this, QStringLiteral("cboSettings"))->setCurrentIndex(Baud_List_Index(baud));
  Control<QComboBox>(this, QStringLiteral("CobPari"))->setCurrentIndex(Item_Index(Parity_List_Items(), parity));
  Control<QComboBox>(this, QStringLiteral("CobData"))->setCurrentIndex(Item_Index(Data_Bits_List_Items(), data));
  Control<QComboBox>(this, QStringLiteral("CobStop"))->setCurrentIndex(Item_Index(Stop_Bits_List_Items(), stop));
}

void frmDispCon::Put_Check4(int top) {
  QWidget* c4 = Control<QWidget>(this, QStringLiteral("Check4"));
  c4->move(c4->x(), Twips_To_Pixels(top));
}

// A control in neither list keeps its state, so each page names all six frames between the two
// lists. A name in both would end hidden, as the second loop runs last.
static void Show_Frames(QWidget* form, std::initializer_list<const char*> shown,
                        std::initializer_list<const char*> hidden) {
  for (const char* n : shown) Control<QWidget>(form, QLatin1String(n))->setVisible(true);
  for (const char* n : hidden) Control<QWidget>(form, QLatin1String(n))->setVisible(false);
}

// Fills the page from the settings, not from what the boxes hold. The two buttons that open a
// further dialog call it on return, and so store the boxes first. With ConditionsPage at another
// value nothing is filled and only the sound is played.
void frmDispCon::Form_Activate() {
  if (ConditionsPage == Page_Level) Fill_Level_Page();
  else if (ConditionsPage == Page_Ts) Fill_Ts_Page();
  else if (ConditionsPage == Page_Gps) Fill_Gps_Page();
  PlayBeep(3);
}

void frmDispCon::Fill_Level_Page() {
  Control<QWidget>(this, QStringLiteral("cmdGts800"))->setVisible(false);
  Show_Frames(this, {"Frame1", "Frame11"}, {"Frame2", "Frame4", "Frame7", "Frame9"});
  setWindowTitle(QStringLiteral("レベル条件"));
  // A stored position beyond the list leaves nothing selected instead of a wrong entry; OK then
  // stores 0, the first item.
  Control<QComboBox>(this, QStringLiteral("cobTimeLvel"))->setCurrentIndex(LevelTimeoutIndex <= 16 ? LevelTimeoutIndex : -1);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check5")), LevelSaveDistance);
  Control<QRadioButton>(this, LevelSaveBsFs != 0 ? QStringLiteral("Option4(1)") : QStringLiteral("Option4(0)"))
      ->setChecked(true);
  // The model is kept as a number of its own and goes through Level_Model_List_Index to find its
  // place in the list.
  Control<QComboBox>(this, QStringLiteral("CobLevel"))->setCurrentIndex(Level_Model_List_Index(LevelModel));
  Control<QComboBox>(this, QStringLiteral("cboPort"))->setCurrentIndex(Port_List_Index(LevelComPort));
  Control<QComboBox>(this, QStringLiteral("CobFlor"))->setCurrentIndex(LevelFlow <= 2 ? LevelFlow : -1);
  Select_Line_Settings(LevelBaud, LevelParity, LevelDataBits, LevelStopBits);
}

void frmDispCon::Fill_Gps_Page() {
  Control<QWidget>(this, QStringLiteral("cmdGts800"))->setVisible(false);
  Show_Frames(this, {"Frame1", "Frame2", "Frame7"}, {"Frame4", "Frame9", "Frame11"});
  setWindowTitle(QStringLiteral("ＧＰＳ条件"));
  Control<QComboBox>(this, QStringLiteral("cboPort"))->setCurrentIndex(Port_List_Index(GpsComPort));
  Control<QComboBox>(this, QStringLiteral("CobFlor"))->setCurrentIndex(GpsFlow <= 2 ? GpsFlow : -1);
  Control<QLineEdit>(this, QStringLiteral("Text1"))->setText(QString::number(GpsAverageTimes));
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check1")), GpsSaveLog);
  Control<QLineEdit>(this, QStringLiteral("txtdx"))->setText(Format_Decimals(GpsOffsetX, 3));
  Control<QLineEdit>(this, QStringLiteral("txtdy"))->setText(Format_Decimals(GpsOffsetY, 3));
  Control<QLineEdit>(this, QStringLiteral("txtdh"))->setText(Format_Decimals(GpsOffsetH, 3));
  // A limit other than 0 or 1 shows as Option3, which cmdOK_Click stores as 2.
  Control<QRadioButton>(this, GpsQualityLimit == 0   ? QStringLiteral("Option1")
                              : GpsQualityLimit == 1 ? QStringLiteral("Option2")
                                                     : QStringLiteral("Option3"))
      ->setChecked(true);
  // The value becomes part of the control's name: 0 gives "Option5(0)", and 2 or more gives
  // "Option5(2)".
  Control<QRadioButton>(this, QStringLiteral("Option5(%1)").arg(GpsReplayInterval <= 1 ? GpsReplayInterval : 2))
      ->setChecked(true);
  // The receiver always runs at N, 8, 1 (stored so on OK): the line boxes
  // show that, not what an earlier page left in them.
  Select_Line_Settings(GpsBaud, GpsParity, GpsDataBits, GpsStopBits);
  QComboBox* nmea = Control<QComboBox>(this, QStringLiteral("CmbNmea"));
  // This list is filled here and not in Form_Load, so a second fill of the page would double its
  // entries without the clear.
  nmea->clear();
  // The position in this list is the value of GpsReceiverKind, 0 to 5. A new kind belongs at the
  // end, with the limit below raised; inserting one would change the meaning of stored settings.
  nmea->addItems({QStringLiteral("NMEA楕円体高"), QStringLiteral("ﾗｲｶSystem500RTK"), QStringLiteral("ﾄﾘﾝﾌﾞﾙ RTK(GGK)"),
                  QStringLiteral("ｿﾆｰ　  GU-BT1"), QStringLiteral("NMEA標準(標高)"),
                  QStringLiteral("TCPサーバー(GGA)[楕円]")});
  nmea->setCurrentIndex(GpsReceiverKind <= 5 ? GpsReceiverKind : -1);
}

// Shows the box with its caption and tick as the row says; a box the row
// does not name is hidden.
static void Apply_Box(QCheckBox* box, const Box& b) {
  // Tested before the caption, because a clearing row has none and would otherwise keep its tick.
  // It also wins over `keep`: changing to model 18 clears Check2 at once.
  if (b.clear) {
    box->setVisible(false);
    Set_Check_Value(box, 0);
    return;
  }
  if (!b.caption) {
    box->setVisible(false);
    return;
  }
  box->setText(QString::fromUtf8(b.caption));
  box->setVisible(true);
  if (b.value && !b.keep) Set_Check_Value(box, *b.value);
}

// The order matters: choosing the model may load other settings, so the port, line and wait boxes
// are filled only after it. Show_Model_Boxes runs again with true because the call inside
// CobTS_Click may have left the ticks alone.
void frmDispCon::Fill_Ts_Page() {
  Show_Frames(this, {"Frame1", "Frame4", "Frame9"}, {"Frame2", "Frame7", "Frame11"});
  Put_Check4(Check4_Top);
  Show_Frames(this, {}, {"Check8", "Check6", "Check2", "Check7"});

  QComboBox* model = Control<QComboBox>(this, QStringLiteral("CobTS"));
  // CobTS_Click may call this method again, but by then the list stands at TsModel, so the inner
  // call skips this branch and the recursion ends.
  if (model->currentIndex() != TsModel) {
    model->setCurrentIndex(TsModel);
    CobTS_Click();
  }

  Show_Model_Boxes(true);
  auto check = [this](const char* n) { return Control<QCheckBox>(this, QLatin1String(n)); };

  Control<QComboBox>(this, QStringLiteral("cobTime"))->setCurrentIndex(TsTimeoutIndex <= 56 ? TsTimeoutIndex : -1);
  setWindowTitle(QStringLiteral("ＴＳ条件"));
  Control<QComboBox>(this, QStringLiteral("cboPort"))->setCurrentIndex(Port_List_Index(TsCommPort));
  Control<QComboBox>(this, QStringLiteral("CobFlor"))->setCurrentIndex(TsHandshaking <= 2 ? TsHandshaking : -1);
  Select_Line_Settings(TsBaudRate, TsParity, TsDataBits, TsStopBits);
  Control<QLineEdit>(this, QStringLiteral("Text2"))->setText(QString::number(TsWaitMs));
  Set_Check_Value(check("Check3"), PinEnabled);
  // cmdOK_Click compares with this to see whether P-in was switched off.
  PinEnabledAtOpen = PinEnabled;
  Set_Check_Value(check("Check4"), TsNoContinuousMeasure);
}

// Writes TsModel at once, before OK, so the other methods work with the new model; closing without
// OK brings the old one back from the snapshot. No selection counts as model 0.
void frmDispCon::CobTS_Click() {
  const int index = Control<QComboBox>(this, QStringLiteral("CobTS"))->currentIndex();
  TsModel = Byte(index < 0 ? 0 : index);
  QPushButton* lica = Control<QPushButton>(this, QStringLiteral("cmdLica"));
  lica->setVisible(false);
  // On -1 the whole page is filled again from the settings. With another result the port, line and
  // timeout boxes keep what they show, and only the model's own boxes change.
  if (Load_Ts_Para(TsModel) == -1) {
    Fill_Ts_Page();
    return;
  }
  // The model's own boxes at once, as the page shows them when it opens; the
  // ticks stay as they are until OK stores them.
  Show_Model_Boxes(false);
}

// Finds the model's row and applies it to the four boxes, Check4's place and the button.
// `from_settings` decides about the ticks: true takes them from the settings, false leaves them as
// the user set them.
void frmDispCon::Show_Model_Boxes(bool from_settings) {
  auto check = [this](const char* n) { return Control<QCheckBox>(this, QLatin1String(n)); };
  QPushButton* lica = Control<QPushButton>(this, QStringLiteral("cmdLica"));
  const Model_Boxes* row = Row_Of(Fill_Table, TsModel);
  const Model_Boxes none{};
  const Model_Boxes& r = row ? *row : none;
  // Back to the normal row first, since the model shown before may have raised it.
  Put_Check4(Check4_Top);
  // The box is taken by value, so that setting `keep` does not touch the table.
  const auto apply = [&](const char* name, Box b) {
    if (!from_settings) b.keep = true;
    Apply_Box(check(name), b);
  };
  apply("Check7", r.check7);
  apply("Check2", r.check2);
  apply("Check6", r.check6);
  apply("Check8", r.check8);
  // A row with check8 must leave check6 empty, as those of models 16 and 17 do: raised to 540,
  // Check4 would run over Check6, which spans 420 to 720.
  if (r.check8.caption) Put_Check4(Check4_Top_Raised);
  lica->setVisible(r.lica != nullptr);
  if (r.lica) lica->setText(QString::fromUtf8(r.lica));
}

// Writes the boxes of the TS page to the global settings without saving them. Besides OK, both
// buttons that open a further dialog use it, so it may run several times before the page is
// accepted or closed.
void frmDispCon::Store_Ts_Page() {
  auto combo = [this](const char* n) { return Control<QComboBox>(this, QLatin1String(n)); };
  auto check = [this](const char* n) { return Check_Value(Control<QCheckBox>(this, QLatin1String(n))); };
  // Ports count from 1: the first entry is stored as 1, and no selection as 0.
  TsCommPort = combo("cboPort")->currentIndex() + 1;
  TsBaudRate = Trim_At_Nul(combo("cboSettings")->currentText());
  // No selection is -1, which as a Byte would become 255; max makes it 0. The same holds for the
  // other lists stored this way.
  TsHandshaking = Byte(std::max(0, combo("CobFlor")->currentIndex()));
  TsParity = Trim_At_Nul(combo("CobPari")->currentText());
  TsDataBits = Trim_At_Nul(combo("CobData")->currentText());
  TsStopBits = Trim_At_Nul(combo("CobStop")->currentText());
  TsModel = Byte(std::max(0, combo("CobTS")->currentIndex()));
  // Stored for each model, outside the switch, whether or not the box is shown.
  TsAutoTrackModel = check("Check6");
  // The counterpart of Fill_Table: the same box stands for different settings, Check7 for the
  // checksum at model 0 but for the servo at model 10. A setting that a case does not name keeps
  // its value.
  switch (TsModel) {
    case 0: case 14: case 24:
      TsChecksumOn = check("Check7");
      TsUseStakeoutOrOutput = check("Check2");
      break;
    case 18:
      TsChecksumOn = check("Check7");
      // Model 18 has no box for this and model 25 uses Check2 for another setting, so both set it
      // to 0 instead of keeping what an earlier model left.
      TsUseStakeoutOrOutput = 0;
      break;
    case 25:
      TsChecksumOn = check("Check7");
      TsSetTargetOrHideErrors = check("Check2");
      TsUseStakeoutOrOutput = 0;
      break;
    case 1:
      // Has no box: models 1, 16 and 17 set it to 1, and the other cases leave it alone.
      TopconCrLf = 1;
      break;
    case 16: case 17:
      TopconCrLf = 1;
      TopconStakeoutTurn = check("Check7");
      StakeoutTurnHorizontalOnly = check("Check8");
      break;
    case 3:
      TsSetTargetOrHideErrors = check("Check2");
      break;
    case 6:
      LeicaMotorOption = check("Check7");
      TsSetTargetOrHideErrors = check("Check2");
      break;
    case 10:
      StakeoutServo5600dr = check("Check7");
      break;
    case 27:
      LeicaMotorOption = check("Check7");
      TsUseStakeoutOrOutput = check("Check2");
      break;
    default:
      break;
  }
  TsTimeoutIndex = Byte(std::max(0, combo("cobTime")->currentIndex()));
  TsWaitMs = Parse_Integer(Control<QLineEdit>(this, QStringLiteral("Text2"))->text());
  PinEnabled = check("Check3");
  TsNoContinuousMeasure = check("Check4");
}

// Stores the page shown and closes the dialog. The GPS page alone can refuse; it then returns with
// the snapshot still held and the dialog open.
void frmDispCon::cmdOK_Click() {
  auto combo = [this](const char* n) { return Control<QComboBox>(this, QLatin1String(n)); };
  auto check = [this](const char* n) { return Check_Value(Control<QCheckBox>(this, QLatin1String(n))); };
  auto option = [this](const QString& n) { return Control<QRadioButton>(this, n)->isChecked(); };
  if (ConditionsPage == Page_Level) {
    LevelComPort = combo("cboPort")->currentIndex() + 1;
    LevelBaud = Trim_At_Nul(combo("cboSettings")->currentText());
    LevelFlow = Byte(std::max(0, combo("CobFlor")->currentIndex()));
    LevelParity = Trim_At_Nul(combo("CobPari")->currentText());
    LevelDataBits = Trim_At_Nul(combo("CobData")->currentText());
    LevelStopBits = Trim_At_Nul(combo("CobStop")->currentText());
    LevelTimeoutIndex = Byte(std::max(0, combo("cobTimeLvel")->currentIndex()));
    LevelSaveDistance = check("Check5");
    LevelSaveBsFs = option(QStringLiteral("Option4(0)")) ? 0 : 1;
    LevelModel = Byte(std::max(0, combo("CobLevel")->currentIndex()));
  } else if (ConditionsPage == Page_Ts) {
    Store_Ts_Page();
    InstrumentHost* screen = Current_Main_Screen();
    // In the two coordinate transfer modes the main screen's mode list is left alone.
    if (WorkMode != ModeCoordSend && WorkMode != ModeCoordReceive && screen) {
      Fill_Ts_Mode_List(*screen);
    }
    // Closes the link only when P-in went from on to off since the page was last filled.
    if (PinEnabledAtOpen == 1 && PinEnabled != 1 && screen) Close_Instrument_Link(*screen);
    // Has to follow Store_Ts_Page, which sets both the model number and the values to be saved.
    Save_Ts_Para(TsModel);
  } else if (ConditionsPage == Page_Gps) {
    // The offsets are read strictly: a text that is no number ("-", "1.2.3")
    // keeps the dialog open instead of storing a wrong correction.
    const std::optional<Single> dx = Parse_Single(Control<QLineEdit>(this, QStringLiteral("txtdx"))->text());
    const std::optional<Single> dy = Parse_Single(Control<QLineEdit>(this, QStringLiteral("txtdy"))->text());
    const std::optional<Single> dh = Parse_Single(Control<QLineEdit>(this, QStringLiteral("txtdh"))->text());
    // All three are checked before the first GPS setting is written, so a refusal leaves none of
    // them half changed.
    if (!dx || !dy || !dh) {
      Tell_Refusal(QStringLiteral("補正量の数値が正しくありません。"));
      return;
    }
    GpsComPort = combo("cboPort")->currentIndex() + 1;
    GpsBaud = Trim_At_Nul(combo("cboSettings")->currentText());
    GpsFlow = Byte(std::max(0, combo("CobFlor")->currentIndex()));
    GpsParity = QStringLiteral("N");
    GpsDataBits = QStringLiteral("8");
    GpsStopBits = QStringLiteral("1");
    GpsOffsetX = *dx;
    GpsOffsetY = *dy;
    GpsOffsetH = *dh;
    GpsSaveLog = check("Check1");
    GpsQualityLimit = option(QStringLiteral("Option1")) ? 0 : option(QStringLiteral("Option2")) ? 1 : 2;
    const QString count = Control<QLineEdit>(this, QStringLiteral("Text1"))->text();
    // An empty box and a 0 both become 1, so the number of readings is not stored as zero.
    GpsAverageTimes = count.isEmpty() ? 1 : Parse_Integer(count);
    if (GpsAverageTimes == 0) GpsAverageTimes = 1;
    GpsReceiverKind = Byte(std::max(0, combo("CmbNmea")->currentIndex()));
    GpsReplayInterval = option(QStringLiteral("Option5(0)")) ? 0 : option(QStringLiteral("Option5(1)")) ? 1 : 2;
  }
  opening_.reset();   // stored: nothing to put back
  // In Qt accept() leads to done(), which restores a snapshot that is still held; the reset above
  // must come first, or OK would undo itself.
  accept();
}

// Stores the page before the other dialog opens, because Form_Activate afterwards refills the
// boxes from the settings and entries not stored would be lost. Closing without OK still undoes
// this through the snapshot.
void frmDispCon::cmdGts800_Click() {
  Store_Ts_Page();
  Show_frmPhs(this);
  Form_Activate();
}

void frmDispCon::cmdLica_Click() {
  Store_Ts_Page();
  if (Opens_Tracking_Dialog(TsModel)) Show_frmGts800(this);
  Form_Activate();
}

// OK and the close box both end here, and the snapshot tells them apart, not `result`. The level
// and GPS pages store their boxes only on OK and need no restoring. ConditionsPage is tested
// before it is set to 0.
void frmDispCon::done(int result) {
  // Closed by its close box: the TS settings go back to those of the opening.
  if (opening_ && ConditionsPage == Page_Ts) opening_->Restore();
  opening_.reset();
  ConditionsPage = 0;
  Form_Dialog::done(result);
}

// ConditionsPage must be set before each call, since done() sets it back to 0. Without a parent
// the active window serves as one.
void Show_frmDispCon(QWidget* parent) {
  frmDispCon form(parent ? parent : QApplication::activeWindow());
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
