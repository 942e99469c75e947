// The wireless LAN dialog "無線LAN設定": the settings of the peer link between
// two copies of the program (whether it is used, whether this device measures
// or only displays, at which end of the sight it stands, the display-only
// partner's address, the acknowledgement time-out). ＯＫ stores them; the close
// box leaves them as they were.
#pragma once

#include "core/Forms_gui.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace brolvex {

class frmLan final : public Form_Dialog {
 public:
  explicit frmLan(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();

 private:
  QCheckBox* check1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QRadioButton* option1_ = nullptr;   // 器械側
  QRadioButton* option2_ = nullptr;   // ミラー側
  QRadioButton* option3_ = nullptr;   // 測定する
  QRadioButton* option4_ = nullptr;   // 表示のみ
};

void Show_frmLan(QWidget* parent = nullptr);

// The rows of the peer link: Show_frmLan and Open_Lan_Link (on the
// observation screen's Winsock1).
void Install_Lan_Services();

}  // namespace brolvex
