// The common file dialog behind one service: the program installs the one
// with QFileDialog, tests a scripted one. Filters arrive in the program's own
// form, "description|pattern|description|pattern", patterns joined by ";".
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brolvex {

enum File_Dialog_Action : int { DialogOpen = 1, DialogSave = 2 };

struct File_Dialog_Request {
  int action = DialogOpen;  // open: the file must exist; save: ask before overwriting
  QString filter;           // as the caller gave it
  QStringList name_filters; // the same as Qt name filters
  QString folder;           // the folder shown first
  QString initial_name;     // the name proposed
};

class File_Dialog_Service {
 public:
  virtual ~File_Dialog_Service() = default;
  // The chosen full path, or nothing when the user cancelled or the dialog failed.
  virtual std::optional<QString> Run(const File_Dialog_Request& request) = 0;
};

// The service in use; without one every dialog is cancelled.
void Set_File_Dialog_Service(File_Dialog_Service* service);
File_Dialog_Service& File_Dialogs();

// "Text (*.txt)|*.txt;*.csv|All|*.*" becomes {"Text (*.txt) (*.txt *.csv)",
// "All (*)"}: each description followed by its patterns in parentheses (left
// out when the description already ends with exactly them), ";" turned into a
// blank, and "*.*", which means every file, into "*". A description without a
// pattern at the end is dropped.
QStringList Qt_Name_Filters(const QString& filter);

}  // namespace brolvex
