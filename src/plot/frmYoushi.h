// The user-paper dialog "用紙設定": lists, adds, changes and deletes the
// papers of Youshi.txt, written when it is closed with 終了.
#pragma once

#include <QStringList>

#include "core/Forms_gui.h"

namespace brolvex {

class frmYoushi final : public Form_Dialog {
 public:
  explicit frmYoushi(QWidget* parent = nullptr);
  void Form_Load() override;

 private:
  void List1_Click();
  void cmdOK_Click();
  void cmdDel_Click();
  void cmdEnd_Click();
  void Show_List();
  QStringList list_;
  int clicked_ = 0;
};

// Shows the dialog modally beside the observation screen.
void Show_frmYoushi();

}  // namespace brolvex
