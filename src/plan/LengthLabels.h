// Length labels: point pairs whose distance the plan shows as a red text
// along the line between them, stored with the site in MojiDat.qvn (one
// line "state,from,to,,,X,Y,-65536,50," per label not deleted, CR LF);
// and the texts along a line and angle texts of the calculation overlays.
// All of them are drawn through the working copy of the plan texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

inline Integer LengthLabelCount = 0;
inline std::vector<Integer> LengthLabelFrom(2), LengthLabelTo(2), LengthLabelState(2);
inline std::vector<Double> LengthLabelX(2), LengthLabelY(2);   // anchor as last drawn

// A label from point to point (both above 0); the same pair may come twice.
void Add_Length_Label(Integer from, Integer to);
void Draw_Length_Labels(Plan_Canvas& c);
Integer Find_Nearest_Length_Label(Double x, Double y);

QByteArray Build_Length_Label_Bytes();
void Parse_Length_Label_Bytes(const QByteArray& bytes);
void Load_Length_Labels();
// No label: the file is left as it is. Otherwise written atomically; false
// (old file kept) when that fails.
bool Save_Length_Labels();
void Clear_Length_Labels();

// The working copy set up for a text beside the line from point `from` to
// point `to` (kind 2: to the position x2, y2); size receives its height.
void Place_Text_Along_Line(Integer kind, Long color, Integer from, Integer to, const QString& text,
                           Single& size, Double x2, Double y2);
// The working copy set up for the angle at point `vertex` opening back from
// the direction to point `other`.
void Place_Angle_Text(Long color, Integer vertex, Integer other, const QString& text, Single& size,
                      Double angle);
// Draws the working copy once (as the overlays do after the two above).
void Draw_Working_Text(Plan_Canvas& c);

}  // namespace brolvex
