// The file panel's folder browser: a list of the folders and the files of
// one extension in a folder, in a fixed-pitch list box, with "." (the root)
// and ".." (the parent) on top. Names are laid out in columns counted as the
// code page counts them (a double-byte character takes two); a name too
// wide for its column is shown cut, and the entry keeps the whole name.
#pragma once

#include <QString>
#include <vector>

namespace brolvex {

struct File_List_Entry {
  QString text;      // as listed
  QString name;      // the whole name ("." and ".." for those entries)
  bool folder = false;
};

// "<name right-aligned in 22 columns><ﾌｫﾙﾀﾞ>" or "<name in 23 columns>ﾌｧｲﾙ".
QString Format_File_List_Entry(const QString& name, bool folder);

struct File_List_View {
  QString folder;    // the folder shown, with its closing "/"
  std::vector<File_List_Entry> entries;
};
// The view after choosing `name` in the list showing `current` (with its
// closing "/"): "." the root, ".." the parent (the root stays the root),
// another name that sub-folder, an empty name `current` itself (the root of
// `data_folder` when `current` is empty). Files match "*.<ext>" without
// regard to case; folders come first, each group sorted by name.
File_List_View List_Folder(const QString& current, const QString& name, const QString& ext,
                           const QString& data_folder);

}  // namespace brolvex
