// The window "記録簿toKVT": shows a record book and saves its radial-traverse
// entries as an observation file (a name with ".kvt") or registers their
// points (any other name).
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmkirokuKVT final : public Form_Dialog {
 public:
  explicit frmkirokuKVT(QWidget* parent = nullptr);
  void Form_Load() override;
  // Shows the record book in List1; fg 1 leaves the list at its top.
  void Dip_Kirokubo(const QString& path, int fg);
  void mnuFileOpen_Click();
  void mnuFileSaveAs_Click();
  void mnuFileExit_Click();
  void tbToolBar_ButtonClick(const QString& key);
  const QString& Book_Path() const { return book_path_; }

 private:
  QString book_path_;
};

// The record book's path with its extension replaced by ".kvt" (added when
// the name has none): the name Save as proposes.
QString Proposed_Kvt_Name(const QString& book_path);

void Show_frmkirokuKVT(QWidget* screen = nullptr);

}  // namespace brolvex
