/*
 * Asks for a point name in a small dialog placed near the key that called it. DialogText carries
 * data both ways: Form_Load splits it into position and proposed name and then empties it, and
 * cmdOK_Click fills it again only with an accepted name. The caller must therefore set it before
 * Show_frmTenIn and read it afterwards.
 */
#include "measurement/frmTenIn.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "core/Numbers.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// Enter in the name field neither closes the dialog nor beeps.
class Swallow_Enter final : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the event here, so neither the field nor the dialog sees the main or the
  // keypad Enter; other keys pass on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

frmTenIn::frmTenIn(QWidget* parent) : Form_Dialog(QStringLiteral("frmTenIn"), QStringLiteral("登録点名"), parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Gothic_Font(12));
  setFixedSize(Twips_To_Pixels(4350), Twips_To_Pixels(1830));
  auto* label = new QLabel(QStringLiteral("点　名："), this);
  label->setObjectName(QStringLiteral("Label1"));
  Place_Twips(label, 60, 240, 855, 255);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("txtName"));
  name_->setMaxLength(21);
  name_->setFont(Gothic_Font(14.25));
  Place_Twips(name_, 960, 180, 3255, 420);
  // The field is the filter's parent and deletes it.
  name_->installEventFilter(new Swallow_Enter(name_));
  auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setFont(Gothic_Font(9));
  ok->setAutoDefault(false);
  Place_Twips(ok, 3240, 1260, 975, 495);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// The first value is in pixels and gets 80 added before conversion; the second is already in
// twips. For "100,3000,T1," the top is 180 pixels, the left 3000 twips and the name T1.
void frmTenIn::Form_Load() {
  const QStringList f = DialogText.split(QLatin1Char(','));
  int top = Pixels_To_Twips(int(Parse_Double(f.value(0))) + 80);
  int left = int(Parse_Double(f.value(1)));
  const int w = Pixels_To_Twips(width()), h = Pixels_To_Twips(height());
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  // Past the right edge, the dialog moves left until its right side lies 20 pixels short of the
  // given position.
  if (left + w > Pixels_To_Twips(screen.width())) left = left - w - Pixels_To_Twips(20);
  if (top + h > Pixels_To_Twips(screen.height())) top -= h;
  move(Twips_To_Pixels(left), Twips_To_Pixels(top));
  name_->setText(f.value(2));
  DialogText.clear();
}

// Both refusals return before DialogText is written, leaving the dialog open for another try.
void frmTenIn::cmdOK_Click() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("点名を入力してください。"));
    return;
  }
  // A name that would split the comma records is refused with the message.
  if (!Check_Record_Text(name)) return;
  DialogText = name;
  accept();
}

void Show_frmTenIn(QWidget* parent) {
  frmTenIn form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
