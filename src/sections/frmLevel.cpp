/*
 * Collects the settings of a levelling route in one dialog whose three frames lie on the same spot
 * and are shown one at a time. cmdOK_Click stores the route name on page 1 and holds the rest back
 * in the controls until page 3, where it copies them into the program-wide Level and Obs variables
 * in one go. cmdCancel_Click steps back a page, and from page 1 it rejects the dialog.
 * Show_frmLevel reports the outcome through CancelFlag, which only the last page sets to 0.
 */
#include "sections/frmLevel.h"

#include <QDialog>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// The position in this list is what ObsWeather keeps, so 雨・小雨 is stored as 2. Reordering the
// entries would change the meaning of the number; the wind list works the same way.
const char* const WeatherItems[] = {"晴れ", "曇り", "雨・小雨", "雪"};
const char* const WindItems[] = {"無風", "軟風", "和風", "疾風", "強風"};

// The header boxes of page 3 in their Enter order, with their labels and lengths.
struct Header_Box { const char* name; const char* label_name; const char* label; int max_length; int left; int top; };
// left and top place a label and box pair inside the frame: txth1 with left 3000 gets its label at
// 3120 and its box at 4140. The gap between the rows at 840 and 1680 holds the weather and wind
// lists.
const Header_Box HeaderBoxes[] = {
    {"txtji", "Label3", "自：", 16, 0, 0},          {"txth1", "Label4", "標高：", 12, 3000, 0},
    {"txtitaru", "Label5", "至：", 16, 0, 420},     {"txth2", "Label6", "標高：", 12, 3000, 420},
    {"txtnenn", "Label7", "年月日：", 12, 0, 840},   {"txtsokuki", "Label10", "測器：", 12, 0, 1680},
    {"txthyou", "Label11", "標尺：", 12, 3000, 1680}, {"txtkansoku", "Label12", "観測者：", 12, 0, 2100},
};

}  // namespace

frmLevel::frmLevel(QWidget* parent) : Form_Dialog(QStringLiteral("frmLevel"), QStringLiteral("路線"), parent) {
  resize(Twips_To_Pixels(6200), Twips_To_Pixels(3700));
  QGroupBox* route = Add_Frame(this, QStringLiteral("Frame1"), QString(), 0, 0, 6100, 2900);
  Add_Label(route, QStringLiteral("Label1"), QStringLiteral("路線名　："), 120, 180, 1100, 300);
  Add_Text(route, QStringLiteral("txtRosen"), 20, 1240, 120, 2600, 400);
  QListWidget* list = Add_List(route, QStringLiteral("List2"), 120, 640, 5800, 2140);
  // A click only fills the box. cmdOK_Click reads the name from there, so a picked route and a
  // typed one take the same path.
  connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Control<QLineEdit>(this, QStringLiteral("txtRosen"))->setText(item->text());
  });

  QGroupBox* options = Add_Frame(this, QStringLiteral("Frame2"), QString(), 0, 0, 6100, 2900);
  // Each pair of options has a frame of its own because radio buttons exclude one another within
  // one parent; in a common frame, choosing a distance would clear the unit.
  QGroupBox* unit = Add_Frame(options, QStringLiteral("Frame4"), QStringLiteral("単位"), 120, 120, 2700, 1000);
  Add_Option(unit, QStringLiteral("OptTani0"), QStringLiteral("1mm"), 120, 360, 1200, 300);
  Add_Option(unit, QStringLiteral("OptTani1"), QStringLiteral("0.1mm"), 1350, 360, 1200, 300);
  QGroupBox* distance = Add_Frame(options, QStringLiteral("Frame5"), QStringLiteral("距離"), 3000, 120, 2700, 1000);
  Add_Option(distance, QStringLiteral("OptKyori0"), QStringLiteral("無し"), 120, 360, 1200, 300);
  Add_Option(distance, QStringLiteral("OptKyori1"), QStringLiteral("有り"), 1350, 360, 1200, 300);
  options->hide();

  QGroupBox* header = Add_Frame(this, QStringLiteral("Frame3"), QString(), 0, 0, 6100, 2900);
  for (const Header_Box& b : HeaderBoxes) {
    Add_Label(header, QLatin1String(b.label_name), QString::fromUtf8(b.label), b.left + 120, b.top + 180, 1000, 300);
    Select_All_On_Focus(Add_Text(header, QLatin1String(b.name), b.max_length, b.left + 1140, b.top + 120, 1700, 380));
  }
  Add_Label(header, QStringLiteral("Label8"), QStringLiteral("天候："), 120, 1440, 1000, 300);
  Add_Combo(header, QStringLiteral("cmdtenkou"), 1140, 1380, 1700, 380);
  Add_Label(header, QStringLiteral("Label9"), QStringLiteral("風："), 3120, 1440, 1000, 300);
  Add_Combo(header, QStringLiteral("cmbkaze"), 4140, 1380, 1700, 380);
  header->hide();

  Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2800, 3000, 1500, 480);
  Add_Button(this, QStringLiteral("cmdCancel"), QStringLiteral("ｷｬﾝｾﾙ"), 4500, 3000, 1500, 480);
  connect(Control<QPushButton>(this, QStringLiteral("cmdOK")), &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
          [this] { cmdCancel_Click(); });

  // Enter moves along the header boxes and then to ＯＫ, without pressing it.
  const int n = int(std::size(HeaderBoxes));
  for (int i = 0; i < n; ++i) {
    QLineEdit* box = Control<QLineEdit>(this, QLatin1String(HeaderBoxes[i].name));
    // Only the two heights get the number filter. The staff number is typed freely and checked
    // when ＯＫ is pressed on page 3.
    const bool height = box->objectName() == QLatin1String("txth1") || box->objectName() == QLatin1String("txth2");
    QWidget* next = i + 1 < n ? static_cast<QWidget*>(Control<QLineEdit>(this, QLatin1String(HeaderBoxes[i + 1].name)))
                              : Control<QPushButton>(this, QStringLiteral("cmdOK"));
    Install_Key_Filter(box, height ? int(KeyNumber) : int(KeyAny), [next] { next->setFocus(); });
  }
}

void frmLevel::Form_Load() {
  move(0, 0);
  Show_Page(1);
  Control<QLineEdit>(this, QStringLiteral("txtsokuki"))->setText(LevelInstrument);
  Control<QLineEdit>(this, QStringLiteral("txthyou"))->setText(QString::number(LevelStaffNo));
  Control<QLineEdit>(this, QStringLiteral("txtkansoku"))->setText(ObsObserver);
  const std::pair<const char*, std::span<const char* const>> lists[] = {{"cmdtenkou", WeatherItems},
                                                                        {"cmbkaze", WindItems}};
  for (const auto& [name, items] : lists) {
    QComboBox* combo = Control<QComboBox>(this, QLatin1String(name));
    // The lists are filled only while empty, so loading the form again does not double the
    // entries. Index 0 is then selected, which gives ObsWeather and ObsWind a valid position to
    // store.
    if (combo->count() == 0)
      for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(0);
  }
  GenbaDialogKind = 8;
  QListWidget* list = Control<QListWidget>(this, QStringLiteral("List2"));
  list->clear();
  for (const List_Row& row : List_Site_Files(8)) list->addItem(row.base);
}

// Pages count from 1 and the frames array from 0, so page 2 shows frames[1]. Each entry into page
// 2 sets its radio buttons from LevelUnit and LevelDistanceOption.
void frmLevel::Show_Page(int page) {
  page_ = page;
  const char* frames[] = {"Frame1", "Frame2", "Frame3"};
  for (int i = 0; i < 3; ++i) {
    QWidget* f = Control<QWidget>(this, QLatin1String(frames[i]));
    f->setVisible(i + 1 == page);
    if (i + 1 == page) f->move(0, 0);
  }
  if (page == 2) Select_Options();
}

void frmLevel::Select_Options() {
  Control<QRadioButton>(this, LevelUnit == 0 ? QStringLiteral("OptTani0") : QStringLiteral("OptTani1"))
      ->setChecked(true);
  Control<QRadioButton>(this, LevelDistanceOption == 0 ? QStringLiteral("OptKyori0") : QStringLiteral("OptKyori1"))
      ->setChecked(true);
}

void frmLevel::cmdOK_Click() {
  const auto text = [this](const char* name) {
    return Trim_Blanks(Control<QLineEdit>(this, QLatin1String(name))->text());
  };
  switch (page_) {
    case 1: {
      // Both sides are put in upper case, so a typed "r1" finds a listed "R1". A listed route goes
      // straight to page 3, and a new one passes through the options first.
      LevelRouteName = text("txtRosen").toUpper();
      const QListWidget* list = Control<QListWidget>(this, QStringLiteral("List2"));
      bool listed = false;
      for (int i = 0; i < list->count() && !listed; ++i) listed = list->item(i)->text().toUpper() == LevelRouteName;
      Show_Page(listed ? 3 : 2);
      break;
    }
    case 2: Show_Page(3); break;
    case 3: {
      // The staff number is kept in one byte: anything else is refused here.
      const std::optional<Byte> staff = Parse_Byte(text("txthyou"));
      // The refusal returns before any header value is assigned, so a bad staff number leaves all
      // the stored ones as they were and the page open.
      if (!staff) {
        Tell_Refusal(QStringLiteral("標尺の番号は0～255の数字で入力してください。"));
        Control<QLineEdit>(this, QStringLiteral("txthyou"))->setFocus();
        return;
      }
      // A listed route can reach this point without page 2, and then Select_Options has not set
      // the buttons. With neither of a pair checked, the stored option stays unchanged.
      if (Control<QRadioButton>(this, QStringLiteral("OptTani0"))->isChecked()) LevelUnit = 0;
      else if (Control<QRadioButton>(this, QStringLiteral("OptTani1"))->isChecked()) LevelUnit = 1;
      if (Control<QRadioButton>(this, QStringLiteral("OptKyori0"))->isChecked()) LevelDistanceOption = 0;
      else if (Control<QRadioButton>(this, QStringLiteral("OptKyori1"))->isChecked()) LevelDistanceOption = 1;
      LevelFromName = text("txtji");
      LevelToName = text("txtitaru");
      LevelFromHeight = Parse_Double(text("txth1"));
      LevelToHeight = Parse_Double(text("txth2"));
      ObsDate = text("txtnenn");
      ObsWeather = Byte(Control<QComboBox>(this, QStringLiteral("cmdtenkou"))->currentIndex());
      ObsWind = Byte(Control<QComboBox>(this, QStringLiteral("cmbkaze"))->currentIndex());
      LevelInstrument = text("txtsokuki");
      LevelStaffNo = *staff;
      ObsObserver = text("txtkansoku");
      CancelFlag = 0;
      accept();
      break;
    }
    default: break;
  }
}

// Going back from page 3 leads to page 2 even when a listed route had skipped it.
void frmLevel::cmdCancel_Click() {
  switch (page_) {
    case 1: reject(); break;
    case 2: Show_Page(1); break;
    case 3: Show_Page(2); break;
    default: break;
  }
}

Integer Show_frmLevel(QWidget* parent) {
  frmLevel form(parent);
  // Anything but ＯＫ on the last page, the close box included, cancels.
  CancelFlag = -1;
  // The form is a local object and is gone when this function returns, so the entries reach the
  // caller only through the program-wide variables.
  Run_Modal(form);
  return CancelFlag;
}

}  // namespace brolvex
