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
  // Shown, it comes to the front and takes the keyboard and the clicks.
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* Text1;
  QPushButton* cmdPrint;
  QPushButton* cmdOK;
};

// The file that mode shows and the file it prints.
QString Text_Viewer_Shown_File(int work_mode);
QString Text_Viewer_Printed_File(int work_mode);

// Shows the viewer maximised and modal above the window in front (the open
// modal form, else the active window, else the observation screen) and
// waits until it is closed.
void Show_frmText();

}  // namespace brolvex
