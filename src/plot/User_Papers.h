// The user papers of Youshi.txt (settings folder): per paper a line for the
// portrait sheet ("name,height,width,") and one for the turned sheet.
#pragma once

#include <QString>
#include <QStringList>

namespace brolvex {

// The list of the dialog: every odd line that holds a comma, as it stands.
QStringList Load_User_Paper_List();
// "name,height,width," with the name trimmed.
QString User_Paper_Entry(const QString& name, const QString& height, const QString& width);
// Replaces the entry of the same trimmed name, else appends. False, and the
// list unchanged, for an empty name or a size that is not a positive number.
bool Update_User_Paper_List(QStringList& list, const QString& name, const QString& height, const QString& width);
// The file's lines for the list: each entry, then it turned.
QStringList User_Paper_File_Lines(const QStringList& list);
// Writes the file atomically; false when the writing failed.
bool Save_User_Papers(const QStringList& list);

}  // namespace brolvex
