/*
 * Shows the station settings for editing and writes them back on OK. The constructor lays out the
 * boxes and chains them by the Enter key, Form_Load fills them from the shared settings, and
 * cmdOK_Click stores the boxes there and accepts. The form keeps no values of its own, so the
 * settings carry the data from one opening to the next. The date is the exception: Form_Load
 * replaces it with today's, and on OK it has to parse before it is stored.
 */
#include "core/frmKansoku.h"

#include <QRegularExpression>

#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "platform/Clock.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"

namespace brolvex {

// The whole trimmed text must match. Each separator is matched on its own, so "26/1-15" also
// reads; a text without all three parts gives nullopt.
std::optional<QDate> Read_Date_Text(const QString& text) {
  static const QRegularExpression ymd(QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,2})$"));
  const QRegularExpressionMatch m = ymd.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  int year = m.captured(1).toInt();
  // The number of digits typed decides, not the value: "26" gives 2026 and "85" gives 1985, while
  // "026" stays the year 26.
  if (m.captured(1).size() <= 2) year += year < 30 ? 2000 : 1900;
  const QDate d(year, m.captured(2).toInt(), m.captured(3).toInt());
  // The pattern checks digits alone; QDate turns down days that do not exist, such as 2026/2/30.
  if (!d.isValid()) return std::nullopt;
  return d;
}

namespace {

// The century is dropped on storing; the two-digit rule of Read_Date_Text brings it back for 1930
// to 2029.
const QString DateForm = QStringLiteral("yy/MM/dd");

}  // namespace

frmKansoku::frmKansoku(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmKansoku"), QStringLiteral("器械点情報"), parent) {
  setFixedSize(Twips_To_Pixels(4320), Twips_To_Pixels(4800));
  struct Row {
    const char* label;
    const char* name;
    int max;
  };
  const Row rows[] = {{"測器：", "txtsokuki", 12}, {"NO：", "txthyou", 12}, {"観測者：", "txtkansoku", 12},
                      {"年月日：", "txtnenn", 12}};
  // Runs down the window in twips, 420 a row: four text rows from 120, the combos at 1800 and 2220
  // and three unit rows from 2640. That leaves the OK button at 3960 to 4440, within the height of
  // 4800.
  int top = 120;
  for (const Row& r : rows) {
    Add_Label(this, QStringLiteral("lbl_%1").arg(QLatin1String(r.name)), QString::fromUtf8(r.label), 120, top + 60, 1080, 270);
    QLineEdit* t = Add_Text(this, QString::fromLatin1(r.name), r.max, 1260, top, 2400, 360);
    Select_All_On_Focus(t);
    top += 420;
  }
  Add_Label(this, QStringLiteral("lbl_cmdtenkou"), QStringLiteral("天候："), 120, top + 60, 1080, 270);
  Add_Combo(this, QStringLiteral("cmdtenkou"), 1260, top, 1800, 330);
  top += 420;
  Add_Label(this, QStringLiteral("lbl_cmbkaze"), QStringLiteral("風："), 120, top + 60, 1080, 270);
  Add_Combo(this, QStringLiteral("cmbkaze"), 1260, top, 1800, 330);
  top += 420;
  const Row units[] = {{"気温：", "txtKion", 5}, {"気圧：", "txtKiatu", 5}, {"PPm：", "txtPPm", 5}};
  const char* unit_texts[] = {"℃", "hPa", ""};
  for (int i = 0; i < 3; ++i) {
    Add_Label(this, QStringLiteral("lbl_%1").arg(QLatin1String(units[i].name)), QString::fromUtf8(units[i].label), 120,
              top + 60, 1080, 270);
    QLineEdit* t = Add_Text(this, QString::fromLatin1(units[i].name), units[i].max, 1260, top, 1200, 360);
    Select_All_On_Focus(t);
    if (*unit_texts[i])
      Add_Label(this, QStringLiteral("unit_%1").arg(QLatin1String(units[i].name)), QString::fromUtf8(unit_texts[i]),
                2520, top + 60, 600, 270);
    top += 420;
  }
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2640, top + 60, 1560, 480);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  // Enter moves on: name, number, observer, then the temperature; the date
  // jumps to the temperature too; the ppm box ends there.
  const auto focus = [this](const char* name) {
    // The name is kept as a bare pointer, so callers must pass text that outlives the form, as the
    // string literals below do.
    return [this, name] { Control<QWidget>(this, QString::fromLatin1(name))->setFocus(); };
  };
  On_Enter_Key(Control<QWidget>(this, QStringLiteral("txtsokuki")), focus("txthyou"));
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txthyou")), KeyAlnum, focus("txtkansoku"));
  On_Enter_Key(Control<QWidget>(this, QStringLiteral("txtkansoku")), focus("txtKion"));
  On_Enter_Key(Control<QWidget>(this, QStringLiteral("txtnenn")), focus("txtKion"));
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txtKion")), KeyNumber, focus("txtKiatu"));
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txtKiatu")), KeyNumber, focus("txtPPm"));
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txtPPm")), KeyNumber, {});
}

void frmKansoku::Form_Load() {
  move(0, 0);
  Control<QLineEdit>(this, QStringLiteral("txtsokuki"))->setText(TsName);
  Control<QLineEdit>(this, QStringLiteral("txthyou"))->setText(InstrumentNumber);
  Control<QLineEdit>(this, QStringLiteral("txtkansoku"))->setText(ObsObserver);
  // The date is today's each time the dialog opens.
  ObsDate = Clock().Now().date().toString(DateForm);
  Control<QLineEdit>(this, QStringLiteral("txtnenn"))->setText(ObsDate);

  QComboBox* weather = Control<QComboBox>(this, QStringLiteral("cmdtenkou"));
  // Filled just once, so a second load of the same form does not double the entries.
  if (weather->count() == 0)
    weather->addItems({QStringLiteral("晴れ"), QStringLiteral("曇り"), QStringLiteral("雨・小雨"), QStringLiteral("雪")});
  // With four entries a stored 3 selects the last one, while 4 or more selects nothing instead of
  // a wrong item.
  weather->setCurrentIndex(ObsWeather < weather->count() ? ObsWeather : -1);
  QComboBox* wind = Control<QComboBox>(this, QStringLiteral("cmbkaze"));
  if (wind->count() == 0)
    wind->addItems({QStringLiteral("無風"), QStringLiteral("軟風"), QStringLiteral("和風"), QStringLiteral("疾風"),
                    QStringLiteral("強風")});
  wind->setCurrentIndex(ObsWind < wind->count() ? ObsWind : -1);

  // The defaults go into the settings themselves, before OK is pressed. A box emptied and
  // confirmed is stored empty and gets its default again at the next load.
  if (ObsTemperature.isEmpty()) ObsTemperature = QStringLiteral("15");
  if (ObsPressure.isEmpty()) ObsPressure = QStringLiteral("1024");
  if (ObsPpm.isEmpty()) ObsPpm = QStringLiteral("0");
  Control<QLineEdit>(this, QStringLiteral("txtKion"))->setText(ObsTemperature);
  Control<QLineEdit>(this, QStringLiteral("txtKiatu"))->setText(ObsPressure);
  Control<QLineEdit>(this, QStringLiteral("txtPPm"))->setText(ObsPpm);
}

void frmKansoku::cmdOK_Click() {
  const auto text = [this](const char* name) {
    return Trim_Blanks(Control<QLineEdit>(this, QString::fromLatin1(name))->text());
  };
  // A date that does not read as one keeps the date of today set at the load.
  if (const auto d = Read_Date_Text(text("txtnenn"))) ObsDate = d->toString(DateForm);
  // A stored index beyond the lists shows no item; it is kept as it was.
  const int weather = Control<QComboBox>(this, QStringLiteral("cmdtenkou"))->currentIndex();
  const int wind = Control<QComboBox>(this, QStringLiteral("cmbkaze"))->currentIndex();
  // The test must precede the cast: -1 stands for no selection and is not an index to store.
  if (weather >= 0) ObsWeather = Byte(weather);
  if (wind >= 0) ObsWind = Byte(wind);
  TsName = text("txtsokuki");
  InstrumentNumber = text("txthyou");
  ObsObserver = text("txtkansoku");
  ObsTemperature = text("txtKion");
  ObsPressure = text("txtKiatu");
  ObsPpm = text("txtPPm");
  accept();
}

// The form lives on the stack and goes when this returns; what the user confirmed remains in the
// settings.
void Show_frmKansoku(QWidget* parent) {
  frmKansoku form(parent);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
