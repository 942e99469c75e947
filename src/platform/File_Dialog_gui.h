// The file dialog service on QFileDialog. Qt's own dialog is used rather than
// the desktop's, as it matches the name patterns without regard to case
// ("*.KVT" shows "a.kvt" too), as the program's filters expect.
#pragma once

#include <QFileDialog>

#include "platform/File_Dialog.h"

namespace brolvex {

class Qt_File_Dialogs final : public File_Dialog_Service {
 public:
  std::optional<QString> Run(const File_Dialog_Request& request) override;
};

// The dialog for a request, ready to show; the caller owns it.
QFileDialog* Make_File_Dialog(const File_Dialog_Request& request, QWidget* parent = nullptr);

}  // namespace brolvex
