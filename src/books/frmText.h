// The text viewer "表示": shows the document of the current work mode (the
// field book KvtFilePath + "_Note.txt" in mode 58, else WorkFilePath) and
// prints it by work mode from its file, never from the text box.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace brolvex {

class frmText : public QDialog {
 public:
  explicit frmText(QWidget* parent = nullptr);
  // Puts the whole file into Text1; a missing file leaves it as it is.
  void Load_Text_File(const QString& path);
  void cmdPrint_Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* Text1;
  QPushButton* cmdPrint;
  QPushButton* cmdOK;
};

// The file that mode shows and the file it prints.
QString Text_Viewer_Shown_File(int work_mode);
QString Text_Viewer_Printed_File(int work_mode);

// Shows the viewer modally.
void Show_frmText();

}  // namespace brolvex
