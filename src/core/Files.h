// File helpers of the open site: the common file dialog started in the site
// folder, the chooser of observation files, and the question for the name of
// a text file to save. File existence and the case-blind path lookup live in
// platform/Paths.h and are included here for the callers' convenience.
#pragma once

#include <QString>

#include "platform/Paths.h"

namespace brolvex {

// Shows the common file dialog (action 1 open: the file must exist; 2 save:
// asks before overwriting) with the filter "description|pattern|...", in the
// site folder, proposing `initial_name`. True with the chosen full path in
// `file_name`; false, `file_name` untouched, on cancel, failure or another action.
bool Show_File_Dialog(int action, const QString& filter, QString& file_name,
                      const QString& initial_name);

// The open dialog for observation files (.kvt, .o1k). On a choice: KvtFilePath
// is the full path, `folder` the path up to its last "/", `name` the rest
// without its extension; when the name has one, ObsFileExt becomes it (from
// the first "." on). The pointer is the arrow afterwards either way.
bool Choose_Kvt_File(QString& name, QString& folder);

// Asks whether to save `what` and under which name; gives GenbaFolder + name
// + `extension`, or an empty text when the user declines, gives no usable
// name (sound 2), names the site itself (sound 2) or refuses to overwrite.
QString Ask_Save_File_Name(const QString& what, const QString& extension);

}  // namespace brolvex
