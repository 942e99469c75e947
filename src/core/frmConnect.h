// The conditions dialog with three pages, one shown at a time as
// ConditionsPage chooses: 10 the route conditions "路線計算条件", 14 the
// point display conditions "点表示条件", any other value the display
// conditions "表示条件". Activation fills the page from the settings; only
// OK writes them back. Closing the dialog in any way sets ConditionsPage to 0.
#pragma once

#include <QString>

#include "core/Forms_gui.h"

namespace brolvex {

class frmConnect final : public Form_Dialog {
 public:
  explicit frmConnect(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void cmdOK_Click();
  void cmdAdd_Click();
  void CmdDel_Click();
  // The same as OK.
  void Accept_Conditions() { cmdOK_Click(); }

 protected:
  void done(int result) override;

 private:
  void Show_Page(const char* frame, const QString& caption);
};

void Show_frmConnect(QWidget* parent = nullptr);

// The refusals of OK: a pitch of 0 or below, a zoom factor of 1 or below,
// sizes in pixels outside what the settings hold.
inline const QString PitchRefusedMessage = QStringLiteral("ピッチには０より大きい値を入力してください。");
inline const QString ZoomRefusedMessage = QStringLiteral("表示倍率には１より大きい値を入力してください。");
inline const QString PickRadiusRefusedMessage = QStringLiteral("座標点検索には１～３２７６７ドットを入力してください。");
inline const QString MarkerSizeRefusedMessage = QStringLiteral("マーカーサイズには１～２５５ドットを入力してください。");

}  // namespace brolvex
