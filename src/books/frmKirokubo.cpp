/*
 * Runs the modal window that steps through record books. Disp_Kirokubo_File and Step_Kirokubo_File
 * supply a Kirokubo_View, and Show_View puts it on the widgets, for the first view in the
 * constructor and after each step button. The list, the label and the buttons are children of
 * Frame7, so hiding that frame hides them together, and resizeEvent lays them out from the
 * window's size.
 */
#include "books/frmKirokubo.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

// The parent owns and deletes the widget. The setText call is compiled for buttons and labels
// alone, as QFrame and QListWidget have no such method.
template <class W>
W* Make(QWidget* parent, const char* name, const QString& text = QString()) {
  W* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  if constexpr (std::is_base_of_v<QPushButton, W> || std::is_base_of_v<QLabel, W>) w->setText(text);
  return w;
}

}  // namespace

frmKirokubo::frmKirokubo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKirokubo"));
  setWindowTitle(QStringLiteral("記録簿"));
  Frame7 = Make<QFrame>(this, "Frame7");
  Frame7->setGeometry(0, 0, Twips_To_Pixels(5760), Twips_To_Pixels(5850));
  Frame7->hide();
  List3 = Make<QListWidget>(Frame7, "List3");
  List3->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 12));
  List3->setGeometry(Twips_To_Pixels(60), Twips_To_Pixels(120), Twips_To_Pixels(5640), Twips_To_Pixels(5100));
  CmdMOdoru = Make<QPushButton>(Frame7, "CmdMOdoru", QStringLiteral("戻る"));
  CmdSusumu = Make<QPushButton>(Frame7, "CmdSusumu", QStringLiteral("進む"));
  CmdKiroku = Make<QPushButton>(Frame7, "CmdKiroku", QStringLiteral("閉じる"));
  lblKirokuFile = Make<QLabel>(Frame7, "lblKirokuFile");
  lblKirokuFile->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
  CmdMOdoru->setGeometry(Twips_To_Pixels(180), Twips_To_Pixels(5340), Twips_To_Pixels(1000), Twips_To_Pixels(375));
  CmdSusumu->setGeometry(Twips_To_Pixels(1380), Twips_To_Pixels(5340), Twips_To_Pixels(1000), Twips_To_Pixels(375));
  CmdKiroku->setGeometry(Twips_To_Pixels(4080), Twips_To_Pixels(5340), Twips_To_Pixels(1000), Twips_To_Pixels(375));
  lblKirokuFile->setGeometry(Twips_To_Pixels(2520), Twips_To_Pixels(5400), Twips_To_Pixels(1215), Twips_To_Pixels(225));
  connect(CmdMOdoru, &QPushButton::clicked, this, [this] { Show_View(Step_Kirokubo_File(-1)); });
  connect(CmdSusumu, &QPushButton::clicked, this, [this] { Show_View(Step_Kirokubo_File(1)); });
  connect(CmdKiroku, &QPushButton::clicked, this, &QDialog::accept);
  // The extra 13 and 34 pixels are the ones resizeEvent takes off again, so the frame starts at
  // 5760 by 5850 twips; change them together.
  resize(Twips_To_Pixels(5760) + 13, Twips_To_Pixels(5850) + 34);
  Show_View(Disp_Kirokubo_File(0));
}

void frmKirokubo::Show_View(const Kirokubo_View& v) {
  CmdMOdoru->setVisible(v.per_day);
  CmdSusumu->setVisible(v.per_day);
  lblKirokuFile->setText(v.label);
  // Cleared before the refusal check, so the lines of the previous book do not outlast a view
  // without a frame.
  List3->clear();
  if (!v.frame_shown) {
    Frame7->hide();
    Tell_Refusal(Missing_File_Text(GenbaFolder + KirokuboFile, Read_Kind::Text,
                                   QStringLiteral("記録簿がありません。\n") + GenbaFolder + KirokuboFile));
    return;
  }
  Frame7->show();
  Frame7->raise();
  Set_Hourglass(11);
  List3->setUpdatesEnabled(false);
  List3->addItems(v.lines);
  if (v.top_index > 0) List3->scrollToItem(List3->item(v.top_index), QAbstractItemView::PositionAtTop);
  List3->setUpdatesEnabled(true);
  Set_Hourglass(0);
}

void frmKirokubo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Frame7->resize(std::max(width() - 13, 0), std::max(height() - 34, 0));
  List3->resize(std::max(Frame7->width() - Twips_To_Pixels(120), 0), std::max(Frame7->height() - Twips_To_Pixels(740), 0));
  // Uses the list's new height, so it must follow the resize. In twips, a frame 5850 high gives a
  // list of 5110 and buttons at 120 + 5110 + 120 = 5350.
  const int top = List3->y() + List3->height() + Twips_To_Pixels(240) - Twips_To_Pixels(120);
  for (QPushButton* b : {CmdMOdoru, CmdSusumu, CmdKiroku}) b->move(b->x(), top);
  lblKirokuFile->move(lblKirokuFile->x(), top + Twips_To_Pixels(60));
}

void Show_frmKirokubo() {
  Main_Screen* screen = Current_Main_Screen();
  QWidget* owner = screen ? screen->Form() : nullptr;
  frmKirokubo form(owner);
  // An owner at x 100 and 1000 wide puts a form 400 wide at 100 + 300 = 400; without an owner the
  // position is left alone.
  if (owner) form.move(owner->x() + (owner->width() - form.width()) / 2, 0);
  form.exec();
}

}  // namespace brolvex
