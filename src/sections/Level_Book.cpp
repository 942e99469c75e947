/*
 * Carries a levelling route from readings in a text grid to heights, corrections, file lines and
 * report lines. Calc_Level_Book comes first: it writes heights and corrections into the grid and
 * returns the route's last row, set-up count, sums and misclosure. The writers of the file and the
 * report take that result together with the same grid, so both must come from one run. On the way
 * back the parser keeps only the two heights and the row cells, and the book has to be run again
 * for the rest.
 */
#include "sections/Level_Book.h"

#include "core/Numbers.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"
#include "platform/Cp932.h"

namespace brolvex {
namespace {

// A typed 0 is a reading; only a blank cell is none. The end of the route and the turning points
// both hang on this difference, which Number alone would not show.
bool Has_Reading(const Text_Grid& grid, int row, int col) { return !Trim_Blanks(grid.Text(row, col)).isEmpty(); }
Double Number(const Text_Grid& grid, int row, int col) { return Parse_Double(grid.Text(row, col)); }

// x right-aligned in 8 characters.
QString R8(const QString& x) { return (QString(8, QLatin1Char(' ')) + x).right(8); }
QString R8(Double x) { return R8(Format_Decimals(x, 3)); }
// The same with "+" before a value of 0 or more.
QString S8(Double x) { return R8((x >= 0 ? QStringLiteral("+") : QString()) + Format_Decimals(x, 3)); }
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

// Rounding the running total instead of each share keeps the rounding error from adding up. A
// misclosure of 0.010 m over 3 set-ups gives 3, 7 and 10 mm, so the shares are 3, 4 and 3. k = 0
// gives 0, the base for the first difference.
int Level_Cumulative_Correction(Double misclosure, int setups, int k) {
  if (setups <= 0 || k <= 0) return 0;
  return int(Round_Decimals(misclosure / setups * k * 1000, 0));
}

// Works in two passes over the grid. The first writes unadjusted heights and finds the last row;
// after the sums and the misclosure are known, the second writes the heights again with the
// corrections in them.
std::optional<Level_Book_Result> Calc_Level_Book(Text_Grid& grid, const QString& start_height,
                                                 const QString& closing_height, bool adjust) {
  const int rows = grid.Rows();
  if (rows < 2) return std::nullopt;
  Level_Book_Result book;
  const Double h1 = Parse_Double(start_height);
  // The text decides, not its value: a closing height typed as 0 still closes the route.
  book.closes = !Trim_Blanks(closing_height).isEmpty();
  const Double h2 = Parse_Double(closing_height);

  // Heights only, as read.
  Double ih = h1 + Number(grid, 1, LevelColBs);
  Double last_height = h1;
  grid.Set_Text(1, LevelColHeight, Format_Decimals(h1, 3));
  // Stands when every row has a foresight; otherwise the loop sets it back to the row before the
  // gap.
  book.last_row = rows - 1;
  for (int r = 2; r <= rows - 1; ++r) {
    // Emptied before the foresight test, so the row that ends the route loses its old correction
    // too. Rows after it are not touched.
    grid.Set_Text(r, LevelColCorrection, QString());
    if (!Has_Reading(grid, r, LevelColFs)) {
      book.last_row = r - 1;
      break;
    }
    // With a start height of 10.000, a backsight of 1.500 and a foresight of 1.200, the instrument
    // stands at 11.500 and the point at 10.300.
    const Double h = ih - Number(grid, r, LevelColFs);
    grid.Set_Text(r, LevelColHeight, Format_Decimals(h, 3));
    last_height = h;
    // Only a row with a backsight moves the instrument; points sighted in between leave its height
    // as it is.
    if (Has_Reading(grid, r, LevelColBs)) ih = h + Number(grid, r, LevelColBs);
  }
  const int last = book.last_row;
  if (last == 1) last_height = h1;

  book.sum_bs = Number(grid, 1, LevelColBs);
  for (int r = 2; r <= last; ++r) {
    // A backsight in the last row starts a set-up from which nothing is sighted, so it is left out
    // of the count and the sum. The count begins at 1 for the set-up over row 1. Foresights to
    // intermediate points stay out of sum_fs, so that sum_bs - sum_fs is the height difference
    // from the first row to the last.
    const bool turning = r < last && Has_Reading(grid, r, LevelColBs);
    if (turning) {
      ++book.setups;
      book.sum_bs += Number(grid, r, LevelColBs);
      book.sum_fs += Number(grid, r, LevelColFs);
    }
  }
  if (last >= 2) book.sum_fs += Number(grid, last, LevelColFs);
  // Positive when the route came out too low, so it is added to the heights with its own sign.
  if (book.closes) book.misclosure = h2 - last_height;
  if (!adjust || !book.closes || last < 2) return book;

  // Each set-up's share reaches the heights through the turning row that
  // ends it; the last row takes what the rounded shares left of the misclosure.
  const Double e = book.misclosure;
  // The instrument height starts again from row 1, since the first pass left it at the end of the
  // route.
  ih = h1 + Number(grid, 1, LevelColBs);
  // With no turning row, the whole misclosure falls on the last row.
  Double remainder = e;
  int j = 0;
  for (int r = 2; r <= last; ++r) {
    grid.Set_Text(r, LevelColCorrection, QString());
    const bool has_bs = Has_Reading(grid, r, LevelColBs);
    const Double fs = Number(grid, r, LevelColFs);
    Double h;
    if (r == last) {
      // ih already holds the shares of the earlier set-ups, so only the rest is added. For 0.010 m
      // over 3 set-ups, 7 mm are given by the second turning row and 3 mm are left here.
      h = ih - fs + Round_Decimals(remainder, 3);
      if (remainder != 0) grid.Set_Text(r, LevelColCorrection, Format_Decimals(remainder * 1000, 0));
    } else if (has_bs) {
      ++j;
      const int cj = Level_Cumulative_Correction(e, book.setups, j);
      // This set-up's own share is the difference of two running totals; the earlier shares
      // already came in through ih.
      const int c = cj - Level_Cumulative_Correction(e, book.setups, j - 1);
      h = Round_Decimals(ih - fs + c / 1000.0, 3);
      if (c != 0) grid.Set_Text(r, LevelColCorrection, QString::number(c));
      // Taken from the running total, not by subtracting share after share, so the shares and the
      // rest add up to the misclosure in whole millimetres.
      remainder = Round_Decimals(e, 3) - Round_Decimals(cj / 1000.0, 3);
    } else {
      // An intermediate point gets no share of its own set-up and shows no correction, but its
      // height follows the corrected turning point before it.
      h = ih - fs;
    }
    grid.Set_Text(r, LevelColHeight, Format_Decimals(h, 3));
    if (has_bs) ih = h + Number(grid, r, LevelColBs);
  }
  return book;
}

QString Level_Date_Text(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

QStringList Level_File_Lines(const Text_Grid& grid, const QString& start_height,
                             const QString& closing_height, const Level_Book_Result& book,
                             const QDate& date) {
  QStringList lines;
  // Without a closing height 0.000 is stored, which Parse_Level_File turns back into an empty
  // text.
  const Double h2 = book.closes ? Parse_Double(closing_height) : 0;
  lines << Format_Decimals(Parse_Double(start_height), 3) + QLatin1Char(',') + Format_Decimals(h2, 3) +
               QLatin1Char(',') + Level_Date_Text(date) + QLatin1Char(',') + QString::number(book.last_row) +
               QStringLiteral(",,,,");
  lines << Format_Decimals(book.sum_bs, 3) + QLatin1Char(',') + Format_Decimals(book.sum_fs, 3) +
               QLatin1Char(',') + QString::number(book.setups) + QLatin1Char(',') +
               Format_Decimals(book.closes ? book.misclosure : 0, 3) + QStringLiteral(",,,,,,");
  // Goes by the grid and not by last_row, so rows typed beyond the end of the route are kept in
  // the file as well.
  for (int r = 1; r <= grid.Rows() - 2; ++r) {
    QStringList fields;
    for (int c = LevelColName; c <= LevelColFsDistance; ++c) fields << Trim_Blanks(grid.Text(r, c));
    lines << fields.join(QLatin1Char(',')) + QStringLiteral(",,,");
  }
  return lines;
}

Level_File_Data Parse_Level_File(const QStringList& lines) {
  Level_File_Data data;
  if (!lines.isEmpty() && lines[0].contains(QLatin1Char(','))) {
    const QStringList f = lines[0].split(QLatin1Char(','));
    data.has_header = true;
    data.start_height = f.value(0);
    data.closing_height = Parse_Double(f.value(1)) != 0 ? f.value(1) : QString();
  }
  // Line 2 holds the totals, which the book derives again.
  for (int i = 2; i < lines.size(); ++i) {
    // A line without a comma, such as an empty one at the end, makes no row.
    if (!lines[i].contains(QLatin1Char(','))) continue;
    const QStringList f = (lines[i] + QStringLiteral(",,,,")).split(QLatin1Char(','));
    QStringList row;
    // value() gives an empty string past the end, so each row has nine entries even from a short
    // line.
    for (int c = 0; c < 9; ++c) row << f.value(c);
    data.rows.push_back(row);
  }
  return data;
}

std::optional<Level_File_Data> Read_Level_File(const QString& path) {
  const auto lines = Read_Cp932_Lines(path);
  if (!lines) return std::nullopt;
  return Parse_Level_File(*lines);
}

QString Level_File_Name(const QString& route_name, int work_mode) {
  QString name = route_name;
  Sanitize_File_Name(name);
  // Both extensions are four characters long; Run_Level_Book_Save cuts off that many to get the
  // report's name.
  return name + (work_mode == ModeSuijyun ? QStringLiteral(".LVL") : QStringLiteral(".JVL"));
}

QStringList Level_Report_Lines(const Text_Grid& grid, const QString& safe_route_name,
                               const QString& start_height, const QString& closing_height,
                               const Level_Book_Result& book, int work_mode, const QDate& date) {
  const bool simple = work_mode == ModeSuijyun;
  const int last = book.last_row;
  const Double h1 = Parse_Double(start_height);
  const Double h2 = Parse_Double(closing_height);
  QStringList lines;
  lines << (simple ? QStringLiteral("水準測量観測手簿(器高式)") : QStringLiteral("縦断測量観測手簿(器高式)")) +
               Blanks(38) + Level_Date_Text(date);
  lines << QStringLiteral(" ");
  lines << QStringLiteral("路線名：") + safe_route_name + Blanks(10) + Trim_Blanks(grid.Text(1, LevelColName)) +
               QStringLiteral(" －－ ") + Trim_Blanks(grid.Text(last, LevelColName));
  lines << QStringLiteral(" ");
  lines << (simple ? QStringLiteral("測　点        　   距 離　   後視　  前視   補正   器械高     真 高   摘要")
                   : QStringLiteral("測　点        　   追加距離   後視　  前視   補正   器械高     真 高   摘要"));
  lines << QStringLiteral(" ");
  for (int r = 1; r <= last; ++r) {
    const bool has_bs = Has_Reading(grid, r, LevelColBs);
    // Names are padded or cut to 16 characters, so the columns after them keep their places.
    QString line = (Trim_Blanks(grid.Text(r, LevelColName)) + Blanks(16)).left(16) + Blanks(2);
    line += simple ? Blanks(8) : R8(Trim_Blanks(grid.Text(r, LevelColDistance)));
    line += has_bs ? R8(grid.Text(r, LevelColBs)) : Blanks(8);
    line += Has_Reading(grid, r, LevelColFs) ? R8(grid.Text(r, LevelColFs)) + Blanks(2) : Blanks(10);
    const QString correction = grid.Text(r, LevelColCorrection);
    if (correction.isEmpty()) {
      line += Blanks(6);
    } else {
      // Only the sign of a gain has to be added, as a negative number brings its own: 3 becomes "
      // +3" and -3 becomes "  -3".
      const QString sign = Parse_Double(correction) < 0 ? QStringLiteral("    ") : QStringLiteral("    +");
      line += (sign + correction).right(4) + Blanks(2);
    }
    // The instrument height is not kept in the grid; it is formed again from the height shown, so
    // it includes the corrections.
    line += has_bs ? R8(Number(grid, r, LevelColHeight) + Number(grid, r, LevelColBs)) + Blanks(2) : Blanks(10);
    const QString height = grid.Text(r, LevelColHeight);
    line += height.isEmpty() ? Blanks(10) : R8(height) + Blanks(2);
    const QString memo = Trim_Blanks(grid.Text(r, LevelColMemo));
    if (!memo.isEmpty()) line += memo;
    lines << line;
  }
  lines << QStringLiteral(" ");
  // 26 blanks are the name field with its gap (18) and the distance (8), which puts the sums under
  // the backsights and foresights.
  lines << Blanks(26) + R8(book.sum_bs) + R8(book.sum_fs);
  if (book.closes) lines << Blanks(52) + QStringLiteral("閉合点= ") + R8(h2);
  lines << Blanks(15) + QStringLiteral("(bs)-(fs)= ") + S8(book.sum_bs - book.sum_fs) + Blanks(11) +
               QStringLiteral("       出発点= ") + R8(h1);
  if (book.closes) {
    lines << Blanks(21) + QStringLiteral("Dh = ") + S8(h2 - h1) + Blanks(15) + QStringLiteral("   差　Dh= ") +
                 S8(h2 - h1);
    lines << Blanks(17) + QStringLiteral("閉合差 = ") + S8(book.misclosure);
  }
  return lines;
}

std::vector<std::pair<QString, Double>> Level_Heights_To_Write(const Text_Grid& grid, int last_row) {
  std::vector<std::pair<QString, Double>> out;
  // Row 1 is passed over, so the starting benchmark keeps its known height. The heights are read
  // from the cell text and so carry the rounding shown there.
  for (int r = 2; r <= last_row && r < grid.Rows(); ++r) {
    const QString height = Trim_Blanks(grid.Text(r, LevelColHeight));
    if (height.isEmpty()) continue;
    out.emplace_back(Trim_Blanks(grid.Text(r, LevelColName)), Parse_Double(height));
  }
  return out;
}

}  // namespace brolvex
