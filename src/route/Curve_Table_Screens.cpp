// The table modes 20 and 23 on the observation screen: their fields read,
// their inputs kept with the site, their rows written into Grid1.
#include <cmath>

#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Sound.h"
#include "platform/Messages.h"
#include "route/Curve_Formulas.h"
#include "route/Offset_Curve.h"
#include "route/Vertical_Curve.h"

namespace brolvex {
namespace {

constexpr int AlignCentre = 4, AlignRight = 7;

Double Field(Main_Screen& s, QStringView name) { return Parse_Double(s.Control(name).Text()); }

// A table with rows loses them (txtTen emptied unless it holds a pitch) and
// gets its header again.
void Reset_Table(Main_Screen& s, const QStringList& header) {
  Screen_Grid& g = s.Grid1();
  // A table with only its header row is left alone, and so is txtTen.
  if (g.Rows() <= 1) return;
  g.Set_Rows(1);
  if (Field(s, u"txtTen") >= 0) s.txtTen().Set_Text(QString());
  for (int c = 0; c < header.size(); ++c) {
    g.Set_Cell_Style(0, c + 1, AlignCentre, true, 10);
    g.Set_Text(0, c + 1, header.at(c));
  }
}

// The row whose first column holds the value to 3 decimals; 0 when none
// before the first empty row.
int Find_Row(Screen_Grid& g, Double value) {
  for (int r = 1; r < g.Rows(); ++r) {
    const QString t = g.Text(r, 1).trimmed();
    if (t.isEmpty()) return 0;
    // Cells hold 3 decimals, so both sides are rounded alike: 12.3456 is listed as 12.346 and
    // still finds its own row.
    if (Round_Decimals(Parse_Double(t), 3) == Round_Decimals(value, 3)) return r;
  }
  return 0;
}

int Append_Row(Screen_Grid& g, int columns) {
  const int row = g.Rows();
  g.Set_Rows(row + 1);
  for (int c = 1; c <= columns; ++c) g.Set_Cell_Style(row, c, AlignRight, true, 10);
  return row;
}

void End_Listing(Screen_Grid& g) {
  g.Set_Row(0);
  g.Set_Col(0);
  g.Set_Row_Height(-1, 300);
  g.Set_Redraw(true);
}

}  // namespace

// With flag 0 the table is reset and the inputs are kept, but no rows are written. A negative
// txtTen, a pitch, also resets the table first, so its rows start a fresh listing, while other
// values add to the rows already there.
void Calc_Vertical_Curve(Main_Screen& s, int flag) {
  Screen_Grid& g = s.Grid1();
  if (Field(s, u"txtTen") < 0 || flag == 0)
    Reset_Table(s, {QStringLiteral("追加距離"), QStringLiteral("ｙ"), QStringLiteral("計画高")});
  Vertical_Curve v;
  v.h = Field(s, u"txtKikai");
  v.i1 = Field(s, u"txtBs");
  v.i2 = Field(s, u"txtSuihei");
  v.vcl = Field(s, u"txtVerti");
  v.sv = Field(s, u"txtKyori");
  // Leaving here keeps the stored inputs of the last usable curve, though the table may already be
  // reset.
  if (!Vertical_Curve_Usable(v)) return;
  VertCurvePlanHeight = v.h;
  VertCurveGrade1 = Single(v.i1);
  VertCurveGrade2 = Single(v.i2);
  VertCurveLength = Single(v.vcl);
  VertCurveChainage = v.sv;
  // Read again because Reset_Table may just have emptied the field.
  const Double t = Field(s, u"txtTen");
  if (t >= 0) s.txtTen().Set_Text(Format_Decimals(t, 3));
  if (flag != 0) {
    // Drawing stays off while rows are written, and End_Listing turns it on again; a return added
    // in between would leave the grid frozen.
    g.Set_Redraw(false);
    for (Double c : Vertical_Curve_Chainages(v, t)) {
      const Vertical_Curve_Point p = Vertical_Curve_At(v, c);
      // A chainage already listed has its row overwritten, so changed grades show up without a
      // duplicate row.
      int row = Find_Row(g, c);
      if (row == 0) row = Append_Row(g, 3);
      g.Set_Text(row, 1, Format_Decimals(p.chainage, 3));
      g.Set_Text(row, 2, Format_Decimals(p.y, 3));
      g.Set_Text(row, 3, Format_Decimals(p.height, 3));
    }
  }
  End_Listing(g);
}

void Calc_Offset_Curve(Main_Screen& s, int flag) {
  Screen_Grid& g = s.Grid1();
  Double t = Field(s, u"txtTen");
  const Double chord = Field(s, u"txtKikai");
  const Integer divisions = Parse_Integer(s.txtdh().Text());
  // Without a distance the number of divisions sets the pitch, kept negative to mark it as one: a
  // chord of 20 in 4 divisions gives -5.
  if (t == 0 && divisions > 0) t = -Round_Decimals(chord / divisions, 3);
  if (t < 0 || flag == 0) Reset_Table(s, {QStringLiteral("距　離"), QStringLiteral("支　距")});
  std::optional<Offset_Curve> o;
  // A filled radius field wins over the ordinate. Since the ordinate branch writes the radius it
  // found into that field, the next call starts from the radius until the field is emptied.
  if (!s.txtVerti().Text().isEmpty()) {
    bool bad_radius = false;
    o = Offset_Curve_From_Radius(chord, Field(s, u"txtVerti"), bad_radius);
    if (bad_radius) {
      s.txtVerti().Set_Text(QString());
      Tell_Refusal(RadiusBelowHalfChordMessage);
      return;
    }
    if (!o) return;
    s.txtSuihei().Set_Text(Format_Decimals(o->ordinate, 3));
  } else {
    o = Offset_Curve_From_Ordinate(chord, Field(s, u"txtSuihei"));
    if (!o) return;
    s.txtVerti().Set_Text(Format_Decimals(o->radius, 3));
  }
  // Radius, centre distance and ordinate must close on each other: a chord of 60 on radius 50 has
  // 40 + 10 = 50. A gap above 0.01 stops the listing before anything is stored.
  const Double difference = std::fabs(o->radius - (o->centre_distance + o->ordinate));
  if (difference > 0.01) {
    Show_Message(OffsetMismatchMessage + General_Number_Text(difference));
    return;
  }
  OffsetCurveChord = Single(o->chord);
  OffsetCurveOrdinate = Single(o->ordinate);
  OffsetCurveRadius = Single(o->radius);
  // With neither a distance nor divisions the curve is kept but no offsets are listed.
  if (t == 0) return;
  if (t > 0) s.txtTen().Set_Text(Format_Decimals(t, 3));
  // Rows already listed keep their values.
  g.Set_Redraw(false);
  for (Double x : Offset_Curve_Distances(*o, t)) {
    if (Find_Row(g, x) != 0) continue;
    const int row = Append_Row(g, 2);
    g.Set_Text(row, 1, Format_Decimals(x, 3));
    g.Set_Text(row, 2, Format_Decimals(Offset_At(*o, x), 3));
  }
  End_Listing(g);
}

}  // namespace brolvex
