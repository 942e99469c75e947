/*
 * Shows a record book as plain lines and turns it into an observation file or into registered
 * points. Opening a book sets book_path_ and fills the list; saving passes that path on to the
 * conversion, so the list is for viewing only and a book must be open first. Menu and toolbar lead
 * to the same handlers.
 */
#include "obsfiles/frmkirokuKVT.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/Files.h"
#include "core/Sound.h"
#include "obsfiles/Kirokubo_Kvt.h"
#include "obsfiles/Kvt_File.h"
#include "platform/File_Dialog.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

// A dot counts as the start of the extension only when it comes after the last slash.
// "/site/book.txt" gives "/site/book.kvt", while "/site.a/book" has its dot in the folder and
// becomes "/site.a/book.kvt". With neither dot nor slash both positions are -1 and the extension
// is simply added.
QString Proposed_Kvt_Name(const QString& book_path) {
  const int slash = int(book_path.lastIndexOf(QLatin1Char('/')));
  const int dot = int(book_path.lastIndexOf(QLatin1Char('.')));
  return (dot > slash ? book_path.left(dot) : book_path) + QStringLiteral(".kvt");
}

frmkirokuKVT::frmkirokuKVT(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmkirokuKVT"), QStringLiteral("記録簿toKVT"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu_bar = new QMenuBar(this);
  QMenu* file = menu_bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  file->setObjectName(QStringLiteral("mnuFile"));
  QAction* open = file->addAction(QStringLiteral("開く(&O)..."));
  open->setObjectName(QStringLiteral("mnuFileOpen"));
  file->addSeparator();
  QAction* save = file->addAction(QStringLiteral("名前を付けて保存(&A)..."));
  save->setObjectName(QStringLiteral("mnuFileSaveAs"));
  file->addSeparator();
  QAction* exit = file->addAction(QStringLiteral("終了(&X)"));
  exit->setObjectName(QStringLiteral("mnuFileExit"));
  // Given to the layout as its menu bar, the bar gets its own room above the contents.
  layout->setMenuBar(menu_bar);
  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("tbToolBar"));
  // The key is caption, object name and the value tbToolBar_ButtonClick compares, so a changed
  // caption must be changed there too. It is captured by value because the loop variable is gone
  // when the button is pressed.
  for (const QString& key : {QStringLiteral("新規作成"), QStringLiteral("開く"), QStringLiteral("保存")}) {
    QAction* a = tools->addAction(key);
    a->setObjectName(key);
    connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
  }
  layout->addWidget(tools);
  auto* list = new QListWidget(this);
  list->setObjectName(QStringLiteral("List1"));
  list->setFont(Fixed_Gothic_Font(12));
  // The stretch of 1 gives the list all height the toolbar and the status bar leave.
  layout->addWidget(list, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("sbStatusBar"));
  layout->addWidget(status);
  connect(open, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
  connect(save, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
  connect(exit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
}

void frmkirokuKVT::Form_Load() {
  // Covers the window it was opened from; without a parent it keeps its own size and place.
  if (const QWidget* screen = parentWidget()) setGeometry(screen->geometry());
  findChild<QStatusBar*>(QStringLiteral("sbStatusBar"))->showMessage(QStringLiteral("KVT"));
}

// The list is emptied before the file is looked for, so a missing file shows an empty list and not
// the previous book.
void frmkirokuKVT::Dip_Kirokubo(const QString& path, int fg) {
  QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
  list->clear();
  if (!File_Exists(path)) return;
  Set_Hourglass(1);
  // Painting is held back until the list is filled and scrolled, so it appears in one step.
  list->setUpdatesEnabled(false);
  // A file that cannot be read counts as one without lines; the steps below still run and turn the
  // hourglass off again.
  list->addItems(Read_Kvt_Lines(path).value_or(QStringList()));
  // Up to 20 lines the list stays at its top whatever fg says.
  if (fg != 1 && list->count() > 20) list->scrollToBottom();
  list->setUpdatesEnabled(true);
  Set_Hourglass(0);
}

void frmkirokuKVT::mnuFileOpen_Click() {
  QString path;
  // A cancelled choice returns before anything is set, so the open book and its lines stay.
  if (!Show_File_Dialog(DialogOpen, QStringLiteral("記録簿(*TXT)|*txt"), path, QString())) return;
  book_path_ = path;
  Dip_Kirokubo(path, 1);
}

void frmkirokuKVT::mnuFileSaveAs_Click() {
  // Nothing to save before a record book is open.
  if (book_path_.isEmpty()) {
    Tell_Refusal(QStringLiteral("記録簿を開いてください。"));
    return;
  }
  QString target;
  if (!Show_File_Dialog(DialogSave, QStringLiteral("*.kvt|*.KVT"), target, Proposed_Kvt_Name(book_path_))) return;
  // The comparison is made in capitals, so "a.kvt" and "A.KVT" both convert. In the other case the
  // target name is not used: the points are registered from the book itself.
  if (target.toUpper().contains(QLatin1String(".KVT")))
    Convert_Kirokubo_To_Kvt(book_path_, target);
  else
    Register_Kirokubo_Points(book_path_);
}

void frmkirokuKVT::mnuFileExit_Click() { reject(); }

void frmkirokuKVT::tbToolBar_ButtonClick(const QString& key) {
  if (key == QStringLiteral("開く")) mnuFileOpen_Click();
  else if (key == QStringLiteral("保存")) mnuFileSaveAs_Click();
}

void Show_frmkirokuKVT(QWidget* screen) {
  frmkirokuKVT form(screen);
  Run_Modal(form);
}

}  // namespace brolvex
