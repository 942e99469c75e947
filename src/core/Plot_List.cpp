/*
 * Collects one page's lines and texts in two vectors, each record copying the registers as they
 * stand when it is added, so these must be set first. Box, row lines and footer go through the two
 * basic adds, which silently drop anything past the cap.
 */
#include "core/Plot_List.h"

namespace brolvex {

void Clear_Plot_List() {
  PlotLine.clear();
  PlotText.clear();
}

void Set_Paper_Size(Integer index) {
  PaperIndex = index;
  const bool portrait = index % 2 == 0;
  PaperHeight = portrait ? 297 : 210;
  PaperWidth = portrait ? 210 : 297;
}

void Add_Plot_Line(Double x1, Double y1, Double x2, Double y2, Integer form) {
  if (form == 1 && x1 == x2 && y1 == y2) return;
  if (int(PlotLine.size()) >= MaxPlotElements) return;
  PlotLine.push_back({form, x1, y1, x2, y2, PlotLineWidth, PlotPenColor, PlotGroupNo});
}

void Add_Plot_Box(Double x1, Double y1, Double x2, Double y2) {
  Add_Plot_Line(x1, y1, x1, y2);
  Add_Plot_Line(x1, y2, x2, y2);
  Add_Plot_Line(x2, y2, x2, y1);
  Add_Plot_Line(x2, y1, x1, y1);
}

void Add_Plot_Row_Lines(Double x0, Double y_left, Double y_right, int first, int last, Double pitch) {
  for (int k = first; k <= last; ++k) Add_Plot_Line(x0 - k * pitch, y_left, x0 - k * pitch, y_right);
}

void Add_Plot_Text(const QString& text, Double x, Double y) {
  if (text.trimmed().isEmpty() || int(PlotText.size()) >= MaxPlotElements) return;
  PlotText.push_back({text, x, y, PlotTextHeight, PlotGroupNo});
}

void Add_Report_Header(Integer page) {
  const QString text = QStringLiteral("- ") + QString::number(page) + QStringLiteral(" -");
  // The register stays at 3 afterwards, so later texts take that height until it is set again.
  PlotTextHeight = 3;
  // On portrait paper page 5 gives five characters, so Y is 105 - 7.5 = 97.5.
  Add_Plot_Text(text, 18, PaperWidth / 2 - text.size() * 3 / 2.0);
}

}  // namespace brolvex
