// The memo phrase picker "メモ": the memo text kept for the next registered
// point, typed or put together from the phrases of MemoMemo1.txt and
// MemoMemo2.txt, and in radial traverse and field-book observation the
// point's name.
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmMemo2 final : public Form_Dialog {
 public:
  explicit frmMemo2(QWidget* parent = nullptr);
  void Form_Load() override;
  // A click on a phrase of the left (0) or right (1) list.
  void List1_Click(int index);
  void cmdOK_Click();
  void cmdCancel_Click();
};

// Shows the picker modally for LastNames[0] and CurrentMemo: OK keeps the
// memo text; in radial traverse and field-book observation OK also takes the
// name typed, Cancel leaves both as they were.
void Show_frmMemo2(QWidget* parent = nullptr);

}  // namespace brolvex
