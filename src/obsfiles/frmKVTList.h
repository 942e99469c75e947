// The join dialog "KVTファイルの結合": lists the site's observation files
// (.kvt, or .o1k with its check box) with date, kind and count; clicks pick
// files into the join list in join order; OK joins them under the typed
// route name. Listing changes no file.
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmKVTList final : public Form_Dialog {
 public:
  explicit frmKVTList(QWidget* parent = nullptr);
  void Form_Load() override;
  void Fill_Kvt_List();
  void Check2_Click();
  // A click on entry `row` of List1(index).
  void List1_Click(int index, int row);
  void Add_Join_Entry(const QString& entry);
  void cmdOK_Click();
  void Cmdcancel_Click();

 private:
  QString extension_ = QStringLiteral(".kvt");
};

// Shows the dialog modally over `screen` (the observation screen), whose
// size it takes its own from.
void Show_frmKVTList(QWidget* screen = nullptr);

}  // namespace brolvex
