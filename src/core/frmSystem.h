// The system conditions dialog "システム条件": automatic start, voice guide,
// record book and its file naming, own keypads, point-number management,
// direct handwriting, the mouse wheel, the automatic save and the data folder
// that holds the site folders. It changes the settings in memory only; the
// settings file is written at the next save of the settings.
#pragma once

#include <functional>
#include <optional>

#include "core/Forms_gui.h"

namespace brolvex {

class frmSystem final : public Form_Dialog {
 public:
  explicit frmSystem(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdDir1_Click();
  void cmdOK_Click();

 private:
  // The folder that Dir1 shows, without a closing "/" except at the root.
  void Set_Dir1(const QString& folder);
};

// Shows frmSystem modally.
void Show_frmSystem(QWidget* parent = nullptr);

// The folder chooser behind the data-folder button: the chosen folder, or
// nothing when cancelled. Installed by tests; the default is Qt's folder dialog.
using Folder_Chooser = std::function<std::optional<QString>(const QString& start)>;
Folder_Chooser Set_Folder_Chooser(Folder_Chooser chooser);

}  // namespace brolvex
