/*
 * Builds a modal dialog that edits the next point's memo text, typed by hand or assembled by
 * clicking phrases in two lists. State passes through globals: Form_Load copies LastNames[0] and
 * CurrentMemo into the boxes, and only cmdOK_Click writes results back. The handlers find widgets
 * by object name, so the names given in the constructor must match the later lookups.
 */
#include "plan/frmMemo2.h"

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/State.h"

namespace brolvex {
namespace {

// Form_Load and cmdOK_Click share this test, so a name box that was disabled is not stored either.
bool Name_Editable() { return WorkMode == ModeRadial || WorkMode == ModeFieldBook; }

}  // namespace

frmMemo2::frmMemo2(QWidget* parent) : Form_Dialog(QStringLiteral("frmMemo2"), QStringLiteral("メモ"), parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(5925 / 15, 4770 / 15);
  QLineEdit* t1 = Add_Text(this, QStringLiteral("Text1"), 21, 60, 60, 4455, 360);
  QLineEdit* t2 = Add_Text(this, QStringLiteral("Text2"), 0, 60, 600, 4455, 360);
  for (QLineEdit* t : {t1, t2}) t->setFont(Gothic_Font(12));
  // Ticked at the start, so phrases are joined with "_" until the user clears it.
  Add_Check(this, QStringLiteral("Check1"), QStringLiteral("区切"), 4680, 720, 1095, 255)->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = Add_List(this, QStringLiteral("List1_%1").arg(i), i == 0 ? 120 : 2400, 1200, 2160, 3420, true);
    list->setFont(Fixed_Gothic_Font(12));
    connect(list, &QListWidget::itemClicked, this, [this, i] { List1_Click(i); });
  }
  connect(Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 4680, 1320, 1035, 435),
          &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(Add_Button(this, QStringLiteral("cmdCancel"), QStringLiteral("ｷｬﾝｾﾙ"), 4680, 2160, 1035, 435),
          &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmMemo2::Form_Load() {
  if (QWidget* main = parentWidget()) {
    // The height is set before the lists are sized, because their height is derived from it: a
    // 700-pixel form with a 24-pixel Text1 gives 700 - 5 * 24 = 580.
    resize(width(), int(main->height() * 0.7));
    move((main->width() - width()) / 2, (main->height() - height()) / 2);
  }
  auto* left = Control<QListWidget>(this, QStringLiteral("List1_0"));
  auto* right = Control<QListWidget>(this, QStringLiteral("List1_1"));
  const int list_height = height() - 5 * Control<QLineEdit>(this, QStringLiteral("Text1"))->height();
  for (QListWidget* l : {left, right}) l->resize(l->width(), std::max(list_height, 40));
  // The left list's count decides for both, so phrases already loaded are not read again.
  if (left->count() == 0) {
    right->clear();
    Load_List_File(*left, QStringLiteral("MemoMemo1.txt"));
    Load_List_File(*right, QStringLiteral("MemoMemo2.txt"));
  }
  auto* name = Control<QLineEdit>(this, QStringLiteral("Text1"));
  name->setText(LastNames[0]);
  Control<QLineEdit>(this, QStringLiteral("Text2"))->setText(CurrentMemo);
  name->setEnabled(Name_Editable());
  if (CursorToRegister != 0) {
    auto* ok = Control<QPushButton>(this, QStringLiteral("cmdOK"));
    // One and a half button heights down puts the pointer below OK, not on it: for a height of 29,
    // y is 43.
    QCursor::setPos(ok->mapToGlobal(QPoint(ok->width() / 2, ok->height() * 3 / 2)));
  }
}

// With "A" in the box, clicking "B" gives "A_B", or "AB" with Check1 cleared; an empty box takes
// the phrase alone.
void frmMemo2::List1_Click(int index) {
  auto* memo = Control<QLineEdit>(this, QStringLiteral("Text2"));
  auto* list = Control<QListWidget>(this, QStringLiteral("List1_%1").arg(index));
  const QString current = memo->text().trimmed();
  const QString phrase = list->currentItem() ? list->currentItem()->text().trimmed() : QString();
  if (current.isEmpty()) {
    memo->setText(phrase);
  } else {
    const bool separated = Control<QCheckBox>(this, QStringLiteral("Check1"))->isChecked();
    memo->setText(current + (separated ? QStringLiteral("_") : QString()) + phrase);
  }
}

void frmMemo2::cmdOK_Click() {
  // An emptied box clears the kept memo.
  CurrentMemo = Control<QLineEdit>(this, QStringLiteral("Text2"))->text().trimmed();
  if (Name_Editable()) CurPointName = Control<QLineEdit>(this, QStringLiteral("Text1"))->text().trimmed();
  accept();
}

void frmMemo2::cmdCancel_Click() { reject(); }

// The dialog's result is not needed here, since OK has already stored the values.
void Show_frmMemo2(QWidget* parent) {
  frmMemo2 form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
