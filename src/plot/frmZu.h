// The drawing dialog "図面作成": paper, scale, rotation and contents of the
// drawing, the paper frame placed on the plan, and the outputs: printing,
// Jw_cad and DXF files. Shown above the observation screen without taking
// the focus; one at a time.
#pragma once

#include <QWidget>
#include <memory>

namespace brolvex {

class Tab_Strip;

class frmZu final : public QWidget {
 public:
  explicit frmZu(QWidget* parent = nullptr);
  ~frmZu() override;
  // Copies the controls into the drawing's settings and computes the sheet;
  // false (with a message) when the paper or margin leave nothing to draw on.
  bool Read_Drawing_Settings();
  void Command1_Click();  // 配置
  void Command3_Click();  // 印刷
  void Command2_Click();  // JWC
  void Command4_Click();  // DXF
  void Show_Rotation(const QString& ddd_mmss);

 protected:
  void closeEvent(class QCloseEvent* e) override;

 private:
  void Form_Load();
  bool Common_Start();
  void Save_Cad_File(bool jwc);
  bool loading_ = true;
  std::unique_ptr<Tab_Strip> tabs_;
};

void Show_frmZu();
void Unload_frmZu();
frmZu* Current_frmZu();
// Builds the drawing as the dialog stands and prints it; false after the
// message when the print failed.
bool Print_Drawing();
// Fills the north-arrow list from Houi/*.jwk of the program folder.
QStringList North_Arrow_Names();

}  // namespace brolvex
