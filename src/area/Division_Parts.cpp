#include "area/Division_Parts.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "area/Area_State.h"
#include "area/Kakuti_File.h"
#include "area/Polygon.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

Division_Outline Policy_Outline(const Division_Outline& o) {
  Division_Outline out;
  for (int i = 1; i <= o.Count(); ++i) out.Add(Policy_Coordinate(o.x[i]), Policy_Coordinate(o.y[i]));
  return out;
}

Double Outline_Area(const Division_Outline& o) {
  Division_Outline closed = o;
  closed.Add(o.x[1], o.y[1]);
  return std::fabs(Polygon_Double_Area(o.Count(), closed.x, closed.y)) * 0.5;
}

Double Draw_Division_Part(Main_Screen& form, const Division_Outline& label_outline,
                          const Division_Outline& hatch_outline, Double raw_area) {
  const Double area = Round_Decimals(raw_area * 2, 6) * 0.5;
  Fill_Polygon(form, 0, hatch_outline.Count(), hatch_outline.x, hatch_outline.y, FillUpwardDiagonal,
               DivisionHatchColor);
  Double sx = 0, sy = 0;
  const int n = label_outline.Count();
  for (int i = 1; i <= n; ++i) sx += label_outline.x[i], sy += label_outline.y[i];
  const Double mx = n > 0 ? sx / n : 0, my = n > 0 ? sy / n : 0;
  const Double ten = form.Plan().Ten_Pixel_Length();
  // Two points larger than the plan's font: LabelFontSize, or the program's
  // font while none is set.
  const int font = (LabelFontSize > 0 ? int(LabelFontSize) : QGuiApplication::font().pointSize()) + 2;
  // The name 20 pixels above the area text, or a line of that font and a
  // pixel above it where the line is taller, so that it never runs over it.
  QFont label = QGuiApplication::font();
  label.setPointSize(font);
  const int gap = std::max(20, QFontMetrics(label).height() + 1);
  form.Plan().Draw_Text_At_Point(mx - ten + ten * gap / 10, my, DivisionYoutiName, ColorRed, font);
  form.Plan().Draw_Text_At_Point(mx - ten, my, Format_Decimals(Round_Decimals(area, 7), 7) + QStringLiteral("㎡"),
                                 ColorRed, font);
  return area;
}

void Mark_New_Point(Main_Screen& form, Double x, Double y, const QString& name) {
  form.Plan().Draw_Point_Circle(x, y, 5, ColorRed);
  if (!name.isEmpty()) form.Plan().Draw_Text_At_Point(x, y, name, ColorRed);
}

namespace {

bool Agree_To_Overwrite(const QString& file) {
  if (!File_Exists(GenbaFolder + file + QStringLiteral(".kak"))) return true;
  const QString text = QStringLiteral("同じ名前の画地があります。\r\n[ ") + file + QStringLiteral(" ]\r\n上書きしますか｡ ");
  return Ask_Message(text, MsgYesNo + MsgIconQuestion) == AnsYes;
}

void Refuse(const QString& text) {
  PlayBeep(2);
  Show_Message(text);
}

}  // namespace

bool Register_Division(const std::vector<New_Point>& points, const QStringList& youti, const QStringList& zanti) {
  const auto youti_file = Kakuti_File_Name(DivisionYoutiName);
  const auto zanti_file = Kakuti_File_Name(DivisionZantiName);
  if (!youti_file || !zanti_file || youti_file->compare(*zanti_file, Qt::CaseInsensitive) == 0) {
    Refuse(QStringLiteral("用地と残地に別々の画地名を入力してください。"));
    return false;
  }
  for (const New_Point& p : points) {
    if (p.name.isEmpty()) {
      Refuse(QStringLiteral("求点名を入力してください。"));
      return false;
    }
  }
  if (!Agree_To_Overwrite(*youti_file) || !Agree_To_Overwrite(*zanti_file)) return false;
  for (const New_Point& p : points) {
    CurPointName = p.name;
    CurPointX = p.x;
    CurPointY = p.y;
    CurPointH = NoHeight;
    Long index = 0;
    Register_Point(KindIntersection, index);
    if (index == 0) {
      Refuse(QStringLiteral("求点が登録されていないため、画地を保存しません。"));
      return false;
    }
  }
  Double area = 0, rest = 0;
  const bool youti_saved = Save_Division_Kakuti(youti, *youti_file, area);
  if (youti_saved) DivisionArea = area;
  if (!youti_saved || !Save_Division_Kakuti(zanti, *zanti_file, rest)) {
    Refuse(QStringLiteral("画地ファイルを保存できませんでした。"));
    return false;
  }
  PlayBeep(6);
  return true;
}

}  // namespace brolvex
