/*
 * Edits one point's name and one height in a small dialog that exchanges data with its caller
 * through the shared DialogText. The caller fills DialogText before showing the dialog; Form_Load
 * unpacks it into the controls and empties it, and cmdOK_Click writes the answer back. Any other
 * way of closing therefore leaves it empty, which the caller takes as no change.
 */
#include "obsfiles/frmKvtInput.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/Numbers.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// The caption on Label2 is also the dialog's record of which height is being edited: Form_Load
// sets it and cmdOK_Click compares it. Both must use these constants.
const QString Station_Caption = QStringLiteral("器械高：");
const QString Sight_Caption = QStringLiteral("目標高：");

}  // namespace

// With a dialog of 268 x 88 on a 1024 x 768 screen, the point p 700, q 900 first gives top 680,
// left 920. 920 + 268 passes the right edge, so left becomes 920 - 268 - 20 = 632 and the dialog
// ends exactly at column 900. 680 + 88 only reaches the bottom edge, so top stays.
QPoint Place_Beside_Point(double p, double q, QSize dialog, QSize screen) {
  int top = int(p - 20), left = int(q + 20);
  if (left + dialog.width() > screen.width()) left = left - dialog.width() - 20;
  if (top + dialog.height() > screen.height()) top = top - dialog.height();
  return QPoint(left, top);
}

frmKvtInput::frmKvtInput(QWidget* parent) : Form_Dialog(QStringLiteral("frmKvtInput"), QStringLiteral("編集"), parent) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPointSizeF(12);
  setFont(font);
  setFixedSize(Twips_To_Pixels(4020), Twips_To_Pixels(1320));
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("点　名："), 120, 180, 1080, 300)->setFont(font);
  QLineEdit* name = Add_Text(this, QStringLiteral("txtName"), 21, 1200, 120, 2640, 390);
  Add_Label(this, QStringLiteral("Label2"), Station_Caption, 120, 720, 1080, 300)->setFont(font);
  QLineEdit* ih = Add_Text(this, QStringLiteral("txtIH"), 7, 1200, 660, 1320, 390);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2760, 660, 1080, 420);
  QFont small = font;
  small.setPointSizeF(9);
  ok->setFont(small);
  name->setFont(font);
  ih->setFont(font);
  // Enter leads from the name to the height and on to OK, so a point can be entered without the
  // mouse.
  On_Enter_Key(name, [ih] { ih->setFocus(); });
  Install_Key_Filter(ih, 3, [ok] { ok->setFocus(); });
  Select_All_On_Focus(name);
  Select_All_On_Focus(ih);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmKvtInput::Form_Load() {
  const QStringList f = DialogText.split(QLatin1Char(','));
  // A request with too few fields reads as empty texts instead of running past the list.
  const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screen_size = screen ? screen->geometry().size() : QSize(1024, 768);
  move(Place_Beside_Point(Leading_Number(field(0)), Leading_Number(field(1)), size(), screen_size));
  Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(field(2));
  QLabel* caption = Control<QLabel>(this, QStringLiteral("Label2"));
  QLineEdit* height = Control<QLineEdit>(this, QStringLiteral("txtIH"));
  // A filled instrument height marks the station; otherwise the field edits the target height,
  // which may itself be empty.
  if (!field(3).isEmpty()) {
    caption->setText(Station_Caption);
    height->setText(field(3));
  } else {
    height->setText(field(4));
    caption->setText(Sight_Caption);
  }
  // Emptied only after the fields are read; f holds its own copies.
  DialogText.clear();
}

void frmKvtInput::cmdOK_Click() {
  const QString name = Control<QLineEdit>(this, QStringLiteral("txtName"))->text().trimmed();
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("点名を入力してください。"));
    return;
  }
  // The answer and the file are comma-separated: a name that would split
  // them is refused here, with its message.
  if (!Check_Record_Text(name)) return;
  const QString height = Control<QLineEdit>(this, QStringLiteral("txtIH"))->text();
  // The place of the height tells the caller its kind. A1 with 1.500 answers "A1,1.500,," for the
  // station and "A1,,1.500," for a sight.
  if (Control<QLabel>(this, QStringLiteral("Label2"))->text() == Sight_Caption)
    DialogText = name + QStringLiteral(",,") + height + QLatin1Char(',');
  else
    DialogText = name + QLatin1Char(',') + height + QStringLiteral(",,");
  accept();
}

void Show_frmKvtInput(QWidget* parent) {
  frmKvtInput form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
