#include "books/frmText.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "books/Text_Print_gui.h"
#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "platform/Cp932.h"
#include "core/ProgramLists.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

QString Text_Viewer_Shown_File(int work_mode) {
  return work_mode == ModeSyuboPrint ? KvtFilePath + QStringLiteral("_Note.txt") : WorkFilePath;
}

QString Text_Viewer_Printed_File(int work_mode) {
  if (work_mode == ModeRosenIp || work_mode == ModeRosenCenterWidth) return Settings_File(QStringLiteral("Dummy.txt"));
  return Text_Viewer_Shown_File(work_mode);
}

frmText::frmText(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmText"));
  setWindowTitle(QStringLiteral("表示"));
  setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);  // typed characters never reach the document
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The fixed-pitch Gothic in which a full-width character is two half-width
  // ones, as the sheets and the field book line up their columns with blanks.
  Text1->setFont(Fixed_Gothic_Font(12));
  cmdPrint = new QPushButton(QStringLiteral("印刷"), this);
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  cmdOK = new QPushButton(QStringLiteral("ＯＫ"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  setGeometry(0, 0, 640, 480);
  cmdPrint->setVisible(true);
  cmdPrint->setEnabled(true);
  Load_Text_File(Text_Viewer_Shown_File(WorkMode));
}

void frmText::Load_Text_File(const QString& path) {
  if (!File_Exists(path)) return;
  Set_Hourglass(11);
  const QStringList lines = Read_Cp932_Lines(Resolve_Path_No_Case(path)).value_or(QStringList());
  Text1->setPlainText(lines.join(QStringLiteral("\n")));
  Set_Hourglass(0);
}

void frmText::cmdPrint_Click() {
  const QString path = Text_Viewer_Printed_File(WorkMode);
  const Work_Mode_Handler& mode = Current_Mode_Handler();
  (mode.text_print ? mode.text_print : Print_Sheet_File)(path);
}

void frmText::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

void frmText::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width(), h = height();
  const int ok_top = h - cmdOK->height() - 40;
  Text1->setGeometry(0, 0, std::max(w - 20, 0), std::max(ok_top - 20, 0));
  cmdOK->move(w - cmdOK->width() - 20, ok_top);
  cmdPrint->move(cmdOK->x() - 50 - cmdPrint->width(), ok_top);
}

void Show_frmText() {
  // Modal above the window the user is working in (a modal form when one is
  // open; the observation screen while the window system has not yet given
  // a window the focus back), so that it takes the clicks and its caller
  // waits for it.
  QWidget* caller = QApplication::activeModalWidget();
  if (!caller) caller = QApplication::activeWindow();
  if (!caller)
    if (Main_Screen* screen = Current_Main_Screen()) caller = screen->Form();
  frmText form(caller);
  form.setWindowModality(Qt::ApplicationModal);
  form.setWindowState(Qt::WindowMaximized);
  form.exec();
}

}  // namespace brolvex
