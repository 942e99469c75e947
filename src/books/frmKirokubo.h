// The record-book browser "記録簿": the lines of the current record book,
// and with one book a day the steps back ("戻る") and forward ("進む").
#pragma once

#include <QDialog>

#include "books/Day_Log.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace brolvex {

class frmKirokubo : public QDialog {
 public:
  explicit frmKirokubo(QWidget* parent = nullptr);
  void Show_View(const Kirokubo_View& view);
  QListWidget* List3;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFrame* Frame7;
  QPushButton *CmdMOdoru, *CmdSusumu, *CmdKiroku;
  QLabel* lblKirokuFile;
};

// Shows the browser modally, centred across the observation screen.
void Show_frmKirokubo();

}  // namespace brolvex
