// The site dialog: lists the sites of the data folder to open one, or the
// site files of one kind (lots, route set-ups, levelling, observation files,
// centre-line files, cross sections) for a mode or form to load, as the
// caller chose in GenbaDialogKind. It deletes the chosen site or file,
// previews observation files and opens the local-coordinate dialog of a site.
// Each row keeps the real folder or file name it stands for; open and delete
// use that name, never the padded text shown.
#pragma once

#include "core/Forms_gui.h"
#include "core/Genba.h"

namespace brolvex {

class frmGenba final : public Form_Dialog {
 public:
  explicit frmGenba(QWidget* parent = nullptr);
  void Form_Activate() override;
  void done(int result) override;

  void List1_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void CmdDel_Click();
  void CmdDisp_Click();
  void CmdNini_Click();

  // Fills the list with the rows of the current GenbaDialogKind.
  void List_Genba_Files(QListWidget* list);
  // Opens what the row names (the site open command for kind 0).
  void Open_Genba_Item(const QListWidgetItem* row);

  bool ShowingContents() const { return showing_contents_ != 0; }

 private:
  void Back_To_List(bool load);
  static List_Row Row_Of(const QListWidgetItem* item);

  Integer lot_file_deleted_ = 0;
  Integer showing_contents_ = 0;
  QString list_extension_;
};

// Fills `list` with the rows, each keeping its real name.
void Fill_Genba_List(QListWidget* list, const std::vector<List_Row>& rows);

// Shows frmGenba modally for GenbaDialogKind.
void Show_frmGenba(QWidget* parent = nullptr);

}  // namespace brolvex
