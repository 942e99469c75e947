/*
 * Takes a new site name, checks it and has the open site copied under it. Form_Load offers the
 * present name as a starting point, and cmdOK_Click runs its checks in order. A refusal, or any
 * answer but yes to the overwrite question, returns with the dialog still open so that the name
 * can be corrected.
 */
#include "core/frmGenbaInput.h"

#include "core/Genba.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Twips.h"

namespace brolvex {

frmGenbaInput::frmGenbaInput(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmGenbaInput"), QStringLiteral("名前を付けて現場を保存"), parent) {
  setFixedSize(Twips_To_Pixels(5160), Twips_To_Pixels(1500));
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("現場名："), 120, 240, 900, 270);
  QLineEdit* name = Add_Text(this, QStringLiteral("txtName"), MaxSaveAsName, 1020, 180, 3960, 360);
  On_Enter_Key(name, {});
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 1740, 780, 1560, 480);
  QPushButton* cancel =
      Add_Button(this, QStringLiteral("CmdCancel"), QStringLiteral("キャンセル"), 3420, 780, 1560, 480);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void frmGenbaInput::Form_Load() { Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(GenbaName); }

void frmGenbaInput::cmdOK_Click() {
  const QString name = Trim_At_Nul(Control<QLineEdit>(this, QStringLiteral("txtName"))->text());
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("現場名を入力してください。"));
    return;
  }
  // Letter case is ignored because "SITE1" and "site1" are one folder on a file system that
  // ignores case, and the copy would then land on its own source. Pressing OK on the untouched
  // starting text ends here too.
  if (name.compare(GenbaName, Qt::CaseInsensitive) == 0) {
    Tell_Refusal(QStringLiteral("開いている現場と同じ名前です。別の現場名を入力してください。"));
    return;
  }
  // The new name must be a file name as it stands: one that the cleaning
  // would change, or that is too long, is refused rather than changed unseen.
  QString clean = name;
  Sanitize_File_Name(clean);
  if (clean != name) {
    Tell_Refusal(QStringLiteral("現場名にフォルダ名に使えない文字があります。"));
    return;
  }
  if (name.size() > MaxSaveAsName) {
    Tell_Refusal(QStringLiteral("現場名は%1文字までです。").arg(MaxSaveAsName));
    return;
  }
  const QString parent = Genba_Parent_Folder();
  QString target = parent + QLatin1Char('/') + name;
  if (Folder_Entry_Exists(parent, name)) {
    // The entry's existing spelling replaces the typed one: with "Abc" on disk and "abc" typed,
    // the copy goes into "Abc" instead of creating a second folder beside it.
    target = Find_File_No_Case(parent, name);
    // This one question carries the application's own title.
    if (Ask_Message(QStringLiteral("同一現場があります。上書きしますか。"), MsgYesNo, QStringLiteral("BrolvexPC")) !=
        AnsYes)
      return;
  }
  Save_Genba_Copy(target);
  accept();
}

void frmGenbaInput::CmdCancel_Click() { reject(); }

void Show_frmGenbaInput(QWidget* parent) {
  frmGenbaInput form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
