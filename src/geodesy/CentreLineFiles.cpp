// The files of the centre-line intersection: the input file (".cen", one
// "left index,left name,right index,right name," line per row) and the
// calculation sheet (fixed columns of 12 characters per value).
#include <QStringList>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoFrame.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"

namespace brolvex {

using namespace cogo;

namespace {

constexpr int ColumnWidth = 12;
const QString Ideographic = QStringLiteral("\u3000");

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString Wide(int n) { return Ideographic.repeated(n); }

// The trimmed name of a point of the list; empty for no point.
QString Station_Name(Long index) { return Has_Point(index) ? Trim_At_Nul(PointName[index]) : QString(); }

// One side of an input line: "index,name," or ",," for no station.
QString Cen_Side(Long index) {
  if (index == 0) return QStringLiteral(",,");
  return QString::number(index) + QLatin1Char(',') + Station_Name(index) + QLatin1Char(',');
}

// A block of the sheet: name left aligned and cut, X and Y right aligned.
QString Sheet_Block(const QString& name, Double x, Double y) {
  return name.left(ColumnWidth).leftJustified(ColumnWidth, QLatin1Char(' ')) +
         Format_Decimals(x, 3).rightJustified(ColumnWidth, QLatin1Char(' ')) +
         Format_Decimals(y, 3).rightJustified(ColumnWidth, QLatin1Char(' '));
}

QString Station_Block(Long index) {
  if (!Has_Point(index)) return Blanks(3 * ColumnWidth);
  return Sheet_Block(Station_Name(index), PointX[index], PointY[index]);
}

QString Sheet_Heading1() {
  return Wide(2) + Blanks(7) + Wide(2) + QStringLiteral("左") + Wide(1) + QStringLiteral("測") + Wide(1) +
         QStringLiteral("点") + Wide(1) + Blanks(4) + Wide(7) + Blanks(5) + Wide(2) + Blanks(1) +
         QStringLiteral("右") + Wide(1) + QStringLiteral("測") + Wide(1) + QStringLiteral("点") +
         Wide(11) + Blanks(2) + Wide(2) + QStringLiteral("センター測点");
}

QString Sheet_Heading2() {
  const QString name = QStringLiteral("点") + Wide(1) + QStringLiteral("名");
  const QString xy = QStringLiteral("Ｘ座標") + Wide(3) + QStringLiteral("Ｙ座標");
  return name + Wide(2) + Blanks(5) + Wide(1) + xy + Blanks(5) + name + Wide(2) + Blanks(5) + Wide(1) +
         xy + Wide(1) + Blanks(3) + name + Blanks(7) + Wide(2) + xy;
}

}  // namespace

void Save_Center_Kouten_File(Main_Screen& /*form*/, int count, const QString& path) {
  QStringList lines;
  for (int i = 1; i <= count && i < static_cast<int>(CenterLeftIndex.size()); ++i)
    lines << Cen_Side(CenterLeftIndex[i]) + Cen_Side(CenterRightIndex[i]);
  Tell_If_Refused(Site_Save_Lines(GenbaFolder, path, lines));
}

void Write_Center_Kouten_Sheet(Main_Screen& /*form*/, int count, const QString& path) {
  const QDateTime now = Clock().Now();
  QStringList lines;
  lines << QStringLiteral("センター交点計算書") + Blanks(84) + now.toString(QStringLiteral("yyyy/MM/dd")) +
               Blanks(3) + now.toString(QStringLiteral("H:mm:ss"));
  lines << QStringLiteral("現場名： ") + GenbaName;
  lines << QString() << Sheet_Heading1() << Sheet_Heading2() << QString();
  for (int i = 1; i <= count && i < static_cast<int>(CenterResultX.size()); ++i) {
    const QString centre = Sheet_Block(Station_Name(CenterResultIndex[i]), CenterResultX[i], CenterResultY[i]);
    lines << Station_Block(CenterLeftIndex[i]) + Blanks(4) + Station_Block(CenterRightIndex[i]) + Blanks(4) +
                 centre;
  }
  Tell_If_Refused(Site_Save_Lines(GenbaFolder, path, lines));
}

void Load_Center_Kouten_File(Main_Screen& form, const QString& path) {
  const auto lines = Read_Cp932_Lines(path);
  if (!lines) return;
  form.Grid1().Set_Redraw(false);
  form.Grid1().Set_Rows(1);
  int r = 1;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(','))) continue;
    // Fields beyond the end of a short line read as empty.
    const QStringList a = line.split(QLatin1Char(','));
    const auto field = [&a](int k) { return k < a.size() ? a[k] : QString(); };
    ++r;
    form.Grid1().Set_Rows(r);
    const int row = r - 1;
    form.Grid1().Set_Row(row);
    form.Grid1().Set_Cell_Style(row, 1, 1, true, 10);
    form.Grid1().Set_Cell_Style(row, 2, 1, true, 10);
    // A stored station counts only while its index still names a live point
    // of the same name.
    const auto side = [&](int index_field, int name_col, int index_col) {
      const Long index = Parse_Integer(field(index_field));
      if (Has_Point(index) && PointKind[index] != KindDeleted &&
          Trim_At_Nul(PointName[index]) == Trim_At_Nul(field(index_field + 1))) {
        form.Grid1().Set_Text(row, name_col, field(index_field + 1));
        form.Grid1().Set_Text(row, index_col, field(index_field));
      } else {
        form.Grid1().Set_Text(row, name_col, QString());
        form.Grid1().Set_Text(row, index_col, QStringLiteral("0"));
      }
    };
    side(0, 1, 3);
    side(2, 2, 4);
  }
  form.Grid1().Set_Col(0);
  form.Grid1().Set_Rows(r + 1);
  form.Grid1().Set_Row(form.Grid1().Rows() - 1);
  form.Grid1().Set_Row_Height(-1, 270);
  form.Grid1().Set_Redraw(true);
}

}  // namespace brolvex
