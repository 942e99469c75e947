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
// no figure file. The counts of the file are taken only as far as its
// records reach.
std::vector<PlotFigureRec> Parse_Jwk_Figure(const QByteArray& bytes);

// Fills PlotFigure from the file (PlotFigureCount 0 for a file that is no
// figure); false when the file does not exist or cannot be read.
bool Read_Houi_Jwk(const QString& path);
// The parts dialog's read of a figure: the same operation.
bool Read_Jwk_Part(const QString& path);

}  // namespace brolvex
