// Jw_cad figure files (".jwk", header "jw_cad(c)sym"): the small figures of
// lines and arcs that drawings carry as their north arrow. Read into the
// figure list PlotFigure (core/PlotList.h) in the figure's millimetres, the
// file's x becoming Y and its y X.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/PlotList.h"

namespace brolvex {

// The lines and arcs of a figure file's bytes; nothing for bytes that are
// no figure file: another header, or a comma list broken off or with a field
// that is no number. The counts of the file are taken only as far as its
// records reach; `cut`, when given, tells that they reach less far.
std::vector<PlotFigureRec> Parse_Jwk_Figure(const QByteArray& bytes, bool* cut = nullptr);

// Fills PlotFigure from the file; false (PlotFigureCount 0) when the file
// does not exist, cannot be read or holds no figure, the words why kept as
// the read's refusal (Take_Read_Refusal). A figure cut short is read as far
// as it holds and told (Jwc_Cut_Message and the file's path).
bool Read_Houi_Jwk(const QString& path);
inline const QString Jwk_Unreadable_Text = QStringLiteral(" は Jw_cad の図形として読めません。");
// The parts dialog's read of a figure: the same operation.
bool Read_Jwk_Part(const QString& path);

}  // namespace brolvex
