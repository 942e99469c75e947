/*
 * Runs one settings dialog with three pages and writes the accepted values back to the global
 * settings. The constructor builds all the pages as frames on the same spot; ConditionsPage
 * chooses which one is shown, loaded and stored: 14 the points, 10 the route, any other value the
 * display page. It must be set before the dialog is activated and stay unchanged until OK has
 * stored the page; closing puts it back to 0. A refused value keeps the dialog open with the
 * settings untouched.
 */
#include "core/frmConnect.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <cmath>
#include <optional>

#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/frmIro.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// In twips, like the other positions given to the Add_ helpers. The window is 240 wider, which
// leaves 120 on either side of a page, and 840 taller, which makes room for the OK button below
// it.
constexpr int PageWidth = 5400, PageHeight = 4560;

// The check boxes of the display page and their settings.
struct Check_Setting {
  // The object name under which the box is created, and by which loading and storing find it
  // again.
  const char* name;
  const char* caption;
  // Points at the global setting itself, so one loop loads or stores a whole page and a new box
  // needs no code of its own there.
  Byte* setting;
};
// The constructor counts on ten rows here, in its loops and in its array of boxes, whereas loading
// and storing run over the whole table. A row added or removed means changing those counts too.
const Check_Setting DisplayChecks[] = {
    {"Check3", "画地を表示する", &ShowLots},
    {"Check4", "グリッドを表示する", &ShowGrid},
    {"Check12", "線データを表示する", &ShowLineData},
    {"Check5", "路線データを表示する", &ShowRouteData},
    {"Check9", "地図を表示する", &ShowMap},
    {"Check22", "ラインコントロールを表示する", &ShowLineControl},
    {"Check23", "DXFを背景表示する", &ShowDxfBackground},
    {"Check1", "元配色表示にする", &DxfOriginalColors},
    {"Check10", "距離文字を表示する", &ShowDistanceText},
    {"Check8", "マーカーを表示する", &ShowMarkers},
};
const Check_Setting PointChecks[] = {
    {"Check6", "点名", &ShowPointName},
    {"Check2", "標高", &ShowPointHeight},
    {"Check7", "メモ", &ShowPointMemo},
};

// The nearest whole number (halves to even) when it lies within [low, high].
std::optional<long> Whole_Within(std::optional<Single> v, long low, long high) {
  if (!v) return std::nullopt;
  const double r = std::nearbyint(double(*v));
  // Tested before the cast, because converting a value that long cannot hold is undefined. Put as
  // a negation, it also refuses NaN. With the limits 1 and 255, 0.5 rounds to 0 and is refused,
  // 255.4 rounds to 255 and passes, and 255.5 rounds to 256 and is refused.
  if (!(r >= double(low) && r <= double(high))) return std::nullopt;
  return long(r);
}

// A value the page refuses: the alarm, the message, the box to correct.
void Refuse(QLineEdit* box, const QString& message) {
  Tell_Refusal(message);
  box->setFocus();
  box->selectAll();
}

}  // namespace

frmConnect::frmConnect(QWidget* parent) : Form_Dialog(QStringLiteral("frmConnect"), QString(), parent) {
  setFixedSize(Twips_To_Pixels(PageWidth + 240), Twips_To_Pixels(PageHeight + 840));
  // Finds a control by name, so it works only for those already added: each key filter is
  // installed after its text box.
  auto F = [this](const char* n) { return Control<QWidget>(this, QString::fromLatin1(n)); };

  // Route conditions.
  QGroupBox* route = Add_Frame(this, QStringLiteral("Frame12"), QStringLiteral("路線計算条件"), 120, 120, PageWidth, PageHeight);
  // Per row: the box's name, its caption, the number handed to Add_Text and the unit. An empty
  // unit gets no label.
  const char* const route_rows[][4] = {{"txtSiten", "始点追加距離 ：", "11", "ｍ"}, {"txtSta", "ｽﾃｰｼｮﾝﾋﾟｯﾁ   ：", "5", "ｍ"},
                                       {"txtPlus", "ﾌﾟﾗｽ杭ﾋﾟｯﾁ    ：", "5", "ｍ"}, {"txtRname", "名称         ：", "5", ""},
                                       {"txtIpNo", "IP NO        ：", "5", ""}};
  for (int i = 0; i < 5; ++i) {
    // The fifth row starts at 300 + 4 * 400 = 1900 and its box ends at 2230, just above the option
    // frames at 2340. A sixth row would run into them.
    const int top = 300 + i * 400;
    Add_Label(route, QStringLiteral("lblRoute%1").arg(i), QString::fromUtf8(route_rows[i][1]), 120, top + 30, 1800, 300);
    Add_Text(route, QString::fromLatin1(route_rows[i][0]), QString::fromLatin1(route_rows[i][2]).toInt(), 1980, top, 1500, 330);
    if (*route_rows[i][3]) Add_Label(route, QStringLiteral("lblUnit%1").arg(i), QString::fromUtf8(route_rows[i][3]), 3540, top + 30, 300, 300);
  }
  Install_Key_Filter(F("txtSiten"), KeyNumber, [F] { F("txtSta")->setFocus(); });
  Install_Key_Filter(F("txtSta"), KeyNumber, [F] { F("txtPlus")->setFocus(); });
  // cmdOK does not exist yet at this point; the lookup inside the lambda runs only when the filter
  // calls it. F is captured by copy because the local one is gone by then.
  Install_Key_Filter(F("txtPlus"), KeyNumber, [F] { F("cmdOK")->setFocus(); });
  Install_Key_Filter(F("txtIpNo"), KeyNumber, [] {});
  // Each set of options sits in a group box of its own, since Qt makes radio buttons exclusive
  // among those with the same parent. In one common frame, choosing the digits would clear the
  // choice of road or river.
  QGroupBox* no = Add_Frame(route, QStringLiteral("Frame13"), QStringLiteral("No 少数以下桁"), 120, 2340, 2520, 660);
  Add_Option(no, QStringLiteral("Option14"), QStringLiteral("２桁"), 120, 300, 780, 300);
  Add_Option(no, QStringLiteral("Option15"), QStringLiteral("３桁"), 900, 300, 780, 300);
  Add_Option(no, QStringLiteral("Option16"), QStringLiteral("４桁"), 1680, 300, 780, 300);
  QGroupBox* width = Add_Frame(route, QStringLiteral("Frame2"), QStringLiteral("幅杭少数以下桁"), 2760, 2340, 2520, 660);
  Add_Option(width, QStringLiteral("Option2"), QStringLiteral("２桁"), 120, 300, 1000, 300);
  Add_Option(width, QStringLiteral("Option3"), QStringLiteral("３桁"), 1260, 300, 1000, 300);
  QGroupBox* kind = Add_Frame(route, QStringLiteral("Frame3"), QStringLiteral("道路、河川"), 120, 3120, 2520, 660);
  Add_Option(kind, QStringLiteral("Option4"), QStringLiteral("道路"), 120, 300, 1000, 300);
  Add_Option(kind, QStringLiteral("Option5"), QStringLiteral("河川"), 1260, 300, 1000, 300);

  // Point display conditions.
  QGroupBox* point = Add_Frame(this, QStringLiteral("Frame1"), QStringLiteral("点表示条件"), 120, 120, PageWidth, PageHeight);
  QGroupBox* shown = Add_Frame(point, QStringLiteral("Frame4"), QStringLiteral("表示"), 120, 300, PageWidth - 240, 660);
  for (int i = 0; i < 3; ++i)
    Add_Check(shown, QString::fromLatin1(PointChecks[i].name), QString::fromUtf8(PointChecks[i].caption), 120 + i * 1500, 300, 1300, 300);
  QGroupBox* first = Add_Frame(point, QStringLiteral("Frame6"), QStringLiteral("点名の１文字目を指定。"), 120, 1080, PageWidth - 240, 3300);
  Add_Option(first, QStringLiteral("Option10"), QStringLiteral("表示する"), 120, 300, 1500, 300);
  Add_Option(first, QStringLiteral("Option11"), QStringLiteral("表示しない"), 1740, 300, 1500, 300);
  // A prefix is a single character. The list is stored as one string and cut into characters again
  // on loading, so an entry "AB" would come back as A and B.
  Add_Text(first, QStringLiteral("Text1"), 1, 120, 780, 700, 330);
  QPushButton* add = Add_Button(first, QStringLiteral("cmdAdd"), QStringLiteral("追 加"), 120, 1200, 1000, 360);
  QPushButton* del = Add_Button(first, QStringLiteral("CmdDel"), QStringLiteral("削 除"), 120, 1680, 1000, 360);
  QListWidget* list = Add_List(first, QStringLiteral("List1"), 1320, 780, 1500, 2340);
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  connect(add, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(del, &QPushButton::clicked, this, [this] { CmdDel_Click(); });

  // Display conditions.
  QGroupBox* display = Add_Frame(this, QStringLiteral("Frame5"), QStringLiteral("表示"), 120, 120, PageWidth, PageHeight);
  Add_Label(display, QStringLiteral("Label1"), QStringLiteral("点名サイズ："), 120, 330, 1300, 300);
  Add_Text(display, QStringLiteral("Text2"), 2, 1440, 300, 600, 330);
  Add_Label(display, QStringLiteral("Label2"), QStringLiteral("表示倍率  ："), 2280, 330, 1300, 300);
  Add_Text(display, QStringLiteral("Text3"), 4, 3600, 300, 700, 330);
  Install_Key_Filter(F("Text2"), KeyDigits, {});
  Install_Key_Filter(F("Text3"), KeyDecimal, {});
  QCheckBox* boxes[10];
  // Five boxes to a column: i = 7 gives column 1, row 2, so x = 120 + 2640 = 2760 and y = 780 +
  // 720 = 1500.
  for (int i = 0; i < 10; ++i)
    boxes[i] = Add_Check(display, QString::fromLatin1(DisplayChecks[i].name), QString::fromUtf8(DisplayChecks[i].caption),
                         120 + (i / 5) * 2640, 780 + (i % 5) * 360, 2520, 300);
  // A caption longer than its column ("ラインコントロールを表示する" in the
  // screen's font) moves the second column to the left, as far as the first
  // column's captions leave room, and widens the boxes to their captions.
  int first_right = 0, second_widest = 0;
  for (int i = 0; i < 10; ++i) {
    const int hint = boxes[i]->sizeHint().width();
    if (i < 5) first_right = std::max(first_right, boxes[i]->x() + hint);
    else second_widest = std::max(second_widest, hint);
  }
  const int frame_right = display->contentsRect().right() - 2;
  // In pixels: with the first column's captions ending at 170, the second column at 184, its
  // widest caption 200 and the frame's edge at 358, the wish is min(184, 158) = 158, but the first
  // column needs 176, so the column moves to 176. The first column's captions come before the
  // second's.
  const int second_left = std::max(first_right + 6, std::min(boxes[5]->x(), frame_right - second_widest));
  for (int i = 0; i < 10; ++i) {
    QCheckBox* box = boxes[i];
    const int hint = box->sizeHint().width();
    if (i < 5) {
      // Ends the box 4 pixels before the second column, so that the two do not overlap, but never
      // makes it narrower than its own caption.
      box->resize(std::max(hint, std::min(box->width(), second_left - box->x() - 4)), box->height());
    } else {
      box->move(second_left, box->y());
      // Widens the box to its caption only as far as the frame's edge: at 176, a caption of 200
      // gets 358 - 176 = 182.
      box->resize(std::max(box->width(), std::min(hint, frame_right - box->x())), box->height());
    }
  }
  QLabel* colour = Add_Label(display, QStringLiteral("Label16"), QString(), 4800, 3000, 420, 300);
  colour->setFrameShape(QFrame::Box);
  colour->setAutoFillBackground(true);
  // The chosen colour lives in this label until OK reads it back from there into DxfBackColor.
  On_Click(colour, [colour] { Pick_Back_Color(colour); });
  Add_Label(display, QStringLiteral("Label3"), QStringLiteral("座標点検索："), 120, 3000 + 30, 1300, 300);
  Add_Text(display, QStringLiteral("Text4"), 6, 1440, 3000, 800, 330);
  Add_Label(display, QStringLiteral("Label4"), QStringLiteral("ドット"), 2280, 3030, 700, 300);
  Add_Label(display, QStringLiteral("Label5"), QStringLiteral("マーカーサイズ"), 120, 3480, 1300, 300);
  Add_Text(display, QStringLiteral("Text5"), 6, 1440, 3450, 800, 330);
  Add_Label(display, QStringLiteral("Label6"), QStringLiteral("ドット"), 2280, 3480, 700, 300);
  Install_Key_Filter(F("Text4"), KeyDigits, {});
  Install_Key_Filter(F("Text5"), KeyDigits, {});

  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), PageWidth - 1200, PageHeight + 240, 1320, 420);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmConnect::Form_Load() {
  if (const QScreen* screen = QApplication::primaryScreen())
    move(std::max(0, (screen->geometry().width() - frameGeometry().width()) / 2), 0);
}

// The name must be one of the three frames listed; with any other, all the pages would be hidden.
void frmConnect::Show_Page(const char* frame, const QString& caption) {
  for (const char* f : {"Frame1", "Frame5", "Frame12"}) {
    QWidget* w = Control<QWidget>(this, QString::fromLatin1(f));
    w->setVisible(qstrcmp(f, frame) == 0);
    // isVisibleTo asks whether the frame would show along with the dialog. isVisible would answer
    // false as long as the dialog itself is not on the screen.
    if (w->isVisibleTo(this)) w->move(Twips_To_Pixels(120), Twips_To_Pixels(120));
  }
  setWindowTitle(caption);
}

// Fills the chosen page from the settings, replacing whatever its controls held before.
void frmConnect::Form_Activate() {
  auto T = [this](const char* n) { return Control<QLineEdit>(this, QString::fromLatin1(n)); };
  auto O = [this](const char* n) { return Control<QRadioButton>(this, QString::fromLatin1(n)); };
  auto C = [this](const char* n) { return Control<QCheckBox>(this, QString::fromLatin1(n)); };
  if (ConditionsPage == 14) {
    Show_Page("Frame1", QStringLiteral("点表示条件"));
    QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
    list->clear();
    for (QChar c : PrefixFilter) list->addItem(QString(c));
    T("Text1")->clear();
    for (const Check_Setting& c : PointChecks) Set_Check_Value(C(c.name), *c.setting);
    (PrefixFilterExclude != 0 ? O("Option11") : O("Option10"))->setChecked(true);
  } else if (ConditionsPage == 10) {
    Show_Page("Frame12", QStringLiteral("路線計算条件"));
    // A pitch of 0 stands for route conditions not set yet. The defaults go straight into the
    // settings, not just into the boxes, so they hold even if the dialog is closed without OK.
    if (StationPitch == 0) {
      StationPitch = 20;
      PlusStakePitch = 20;
      StationPrefix = QStringLiteral("NO.");
      FirstIpNo = 1;
    }
    T("txtSiten")->setText(Format_Decimals(RosenStartDistance, 4));
    // The pitches as stored: a pitch of 12.5 must not come back as 13.
    T("txtSta")->setText(General_Number_Text(StationPitch));
    T("txtPlus")->setText(General_Number_Text(PlusStakePitch));
    T("txtRname")->setText(StationPrefix);
    T("txtIpNo")->setText(QString::number(FirstIpNo));
    // The stored 0, 1 and 2 stand for two, three and four digits. A value outside that range
    // selects no option here, and OK then leaves the setting as it was.
    if (ChainageDecimals >= 0 && ChainageDecimals <= 2)
      O(ChainageDecimals == 0 ? "Option14" : ChainageDecimals == 1 ? "Option15" : "Option16")->setChecked(true);
    if (WidthDecimals <= 1) O(WidthDecimals == 0 ? "Option2" : "Option3")->setChecked(true);
    if (RosenIsRiver <= 1) O(RosenIsRiver == 0 ? "Option4" : "Option5")->setChecked(true);
  } else {
    Show_Page("Frame5", QStringLiteral("表示条件"));
    T("Text2")->setText(QString::number(LabelFontSize));
    T("Text3")->setText(Format_Decimals(ZoomFactor, 1));
    for (const Check_Setting& c : DisplayChecks) Set_Check_Value(C(c.name), *c.setting);
    Set_Back_Color(Control<QWidget>(this, QStringLiteral("Label16")), DxfBackColor);
    T("Text4")->setText(QString::number(PickRadius));
    T("Text5")->setText(QString::number(MarkerSize));
  }
  PlayBeep(3);
}

void frmConnect::cmdOK_Click() {
  auto Box = [this](const char* n) { return Control<QLineEdit>(this, QString::fromLatin1(n)); };
  auto T = [Box](const char* n) { return Box(n)->text(); };
  auto O = [this](const char* n) { return Control<QRadioButton>(this, QString::fromLatin1(n))->isChecked(); };
  auto C = [this](const char* n) { return Control<QCheckBox>(this, QString::fromLatin1(n)); };
  if (ConditionsPage == 10) {
    // Everything is read into locals first, so a refusal further down returns before any setting
    // has changed.
    const Double start = Parse_Double(T("txtSiten"));
    const Double pitch = Parse_Double(T("txtSta"));
    const Double plus = Parse_Double(T("txtPlus"));
    const Integer ip = Parse_Integer(T("txtIpNo"));
    const QString prefix = T("txtRname").trimmed();
    // Every chainage text divides by the station pitch and the stakes step
    // by the plus-stake pitch: neither may be 0 or below.
    if (!(pitch > 0)) {
      Refuse(Box("txtSta"), PitchRefusedMessage);
      return;
    }
    // Negated instead of testing plus <= 0, because every ordered comparison with NaN is false and
    // NaN has to be refused as well.
    if (!(plus > 0)) {
      Refuse(Box("txtPlus"), PitchRefusedMessage);
      return;
    }
    RosenStartDistance = start;
    StationPitch = pitch;
    PlusStakePitch = plus;
    FirstIpNo = ip;
    StationPrefix = prefix;
    if (O("Option14")) ChainageDecimals = 0;
    else if (O("Option15")) ChainageDecimals = 1;
    else if (O("Option16")) ChainageDecimals = 2;
    if (O("Option2")) WidthDecimals = 0;
    else if (O("Option3")) WidthDecimals = 1;
    if (O("Option4")) RosenIsRiver = 0;
    else if (O("Option5")) RosenIsRiver = 1;
    // Comes after all the assignments, so that the main points are not worked out from a mix of
    // old and new conditions.
    Services().Recalc_Route_Main_Points();
  } else if (ConditionsPage == 14) {
    // Joins the entries in list order, A and B giving "AB"; an empty list stores an empty filter.
    QString filter;
    const QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
    for (int i = 0; i < list->count(); ++i) filter += list->item(i)->text();
    PrefixFilter = filter;
    for (const Check_Setting& c : PointChecks) *c.setting = Check_Value(C(c.name));
    PrefixFilterExclude = O("Option10") ? 0 : 1;
  } else {
    // A zoom step must enlarge (a factor of 1 or less would do nothing or
    // zoom the wrong way); six digits may be typed for the two sizes in
    // pixels, more than the settings hold. Out of range: refused, nothing stored.
    const Single zoom = Parse_Single(T("Text3")).value_or(0);
    const auto pick = Whole_Within(Parse_Single(T("Text4")), 1, 32767);
    const auto marker = Whole_Within(Parse_Single(T("Text5")), 1, 255);
    // The limit is a float like zoom. The float nearest to 99.9 lies slightly above the double
    // 99.9, so against a double limit a typed 99.9 would be refused.
    if (!(zoom > 1 && zoom <= 99.9f)) {
      Refuse(Box("Text3"), ZoomRefusedMessage);
      return;
    }
    if (!pick) {
      Refuse(Box("Text4"), PickRadiusRefusedMessage);
      return;
    }
    if (!marker) {
      Refuse(Box("Text5"), MarkerSizeRefusedMessage);
      return;
    }
    // Unlike the other three boxes, this one is not refused: empty or unreadable text and 0 all
    // give size 8.
    const Byte size = Parse_Byte(T("Text2")).value_or(0);
    LabelFontSize = size == 0 ? 8 : size;
    ZoomFactor = zoom;
    for (const Check_Setting& c : DisplayChecks) *c.setting = Check_Value(C(c.name));
    DxfBackColor = Back_Color(Control<QWidget>(this, QStringLiteral("Label16")));
    // The range checks above make this cast and the next one exact: at most 32767 here and 255 for
    // the marker.
    PickRadius = Integer(*pick);
    MarkerSize = Byte(*marker);
  }
  // Reached only when the page's values were accepted. It ends in done(), which clears
  // ConditionsPage, so the storing has to come before it.
  accept();
}

void frmConnect::cmdAdd_Click() {
  QLineEdit* text = Control<QLineEdit>(this, QStringLiteral("Text1"));
  const QString t = text->text().trimmed();
  if (!t.isEmpty()) Control<QListWidget>(this, QStringLiteral("List1"))->addItem(t);
  text->clear();
  text->setFocus();
}

void frmConnect::CmdDel_Click() {
  QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
  // Goes backwards because taking a row out moves the later ones up: going forwards with rows 1
  // and 2 selected, removing 1 would bring 2 into its place and the loop would step over it.
  // takeItem hands the item to the caller, hence the delete.
  for (int i = list->count() - 1; i >= 0; --i)
    if (list->item(i)->isSelected()) delete list->takeItem(i);
}

// QDialog ends both accept and reject here, so the page number is cleared however the dialog is
// closed. Left at 10, it would make the next opening show the route page unless the caller set
// another.
void frmConnect::done(int result) {
  ConditionsPage = 0;
  Form_Dialog::done(result);
}

void Show_frmConnect(QWidget* parent) {
  // A new form for each call, so nothing typed survives from one opening to the next except
  // through the settings.
  frmConnect form(parent);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
