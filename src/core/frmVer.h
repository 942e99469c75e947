// The version box "ﾊﾞｰｼﾞｮﾝ情報": the program's name and version, centred
// over the observation screen, closed by "閉じる".
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmVer final : public Form_Dialog {
 public:
  explicit frmVer(QWidget* parent = nullptr);
  void Form_Load() override;
};

void Show_frmVer(QWidget* parent = nullptr);

}  // namespace brolvex
