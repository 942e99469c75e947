// File names matched without regard to case. Sites, lists and sounds are
// copied from machines whose file system ignores case, so the names written
// in files and code ("Beep/LSerch.WAV", "TXT/Prizumu.txt") often differ in
// case from the names on disk. Every reader resolves its path through here.
#pragma once

#include <QString>

namespace brolvex {

// The path with each component replaced by the entry on disk whose name
// matches it ignoring case (an exact match wins; among several others the
// first by name). From the first component that has no match on, the rest is
// kept as given, so the result also names where a new file would go.
// A trailing "/" is kept.
QString Resolve_Path_No_Case(const QString& path);

// The full path of the entry (file or folder) `name` in `folder`, both matched
// ignoring case; an empty text when there is none. `folder` may lack its
// closing "/"; `name` may hold further components.
QString Find_File_No_Case(const QString& folder, const QString& name);

// True when the path, with blanks around it removed and matched ignoring
// case, names a normal file: not a folder, not a hidden file (a name that
// begins with "."). Any failure gives false.
bool File_Exists(const QString& path);

// True when anything stands at the path (matched ignoring case): a file, a
// folder, a FIFO, a device or a link, dangling too. A reader that finds
// something there that is no file it can read says so, rather than that
// the file is missing.
bool Path_Taken(const QString& path);

// True when the file (matched ignoring case) can be opened for reading; it is
// closed again at once.
bool Is_File_Readable(const QString& path);

}  // namespace brolvex
