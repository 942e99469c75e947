/*
 * Keeps the drawing list of a plot: lines, texts and marks in global vectors indexed from 1, with
 * record 0 as a placeholder. An add copies the current registers (pen, line, text and mark
 * settings) into a record picked by Choose_Record, so a caller sets the registers first and then
 * adds; the box, table and header helpers end in those same adds. Deleting sets Deleted to -1 and
 * queues the index on a heap, from which later mode-0 adds reuse it. A cell grid beside the marks
 * serves the nearest-mark search and is told when a mark is written here.
 */
#include "core/PlotList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex {
namespace {

// The free slots of one list, lowest index first, so that a mode-0 add
// takes the first free record without walking the list. An entry is checked
// when it comes to the top: a slot that was reused, or lies beyond the count
// since it was freed, is dropped there.
using Free_Slots = std::priority_queue<Integer, std::vector<Integer>, std::greater<Integer>>;
Free_Slots FreeLines, FreeTexts, FreeMarks;

template <typename Rec>
Integer First_Free_Slot(const std::vector<Rec>& list, Integer count, Free_Slots& free) {
  while (!free.empty()) {
    const Integer i = free.top();
    // The slot is handed out without being popped. If the caller then leaves it unwritten, as
    // Add_Plot_Line does for a zero-length line, it is still on offer to the next add; once
    // written, its Deleted is no longer -1 and the next call drops it.
    if (i >= 1 && i <= count && std::size_t(i) < list.size() && list[i].Deleted == -1) return i;
    free.pop();
  }
  return 0;
}

template <typename Rec>
void Free_Slot(std::vector<Rec>& list, Integer count, Free_Slots& free, Integer index) {
  if (index < 1 || index > count || std::size_t(index) >= list.size()) return;
  // Freeing the same record twice queues its index twice. That does no harm: after the slot is
  // reused through the first entry, the second fails the Deleted test and is dropped.
  list[index].Deleted = -1;
  free.push(index);
}

// The marks by position, in square cells of CellMm, so that the search for
// the mark nearest a line end looks only at the cells around it. It covers
// marks 1 to `indexed`; marks added since are taken in before a search, and
// a shorter list than that is indexed anew. Marks far out or not finite are
// kept apart and looked at by every search.
class Mark_Grid {
 public:
  static constexpr Double CellMm = 1.0;
  static constexpr Double FarMm = 1e8;

  void Reset() {
    cells_.clear();
    far_.clear();
    where_.assign(1, Far);
    indexed_ = 0;
  }

  // Takes in the marks added since the last search.
  void Catch_Up() {
    // A count below indexed_ means the list was cut back, so the noted cells may belong to records
    // that no longer exist.
    if (PlotMarkCount < indexed_) Reset();
    // Record 0 is not a mark, so a vector of size n holds at most n - 1 of them; top never runs
    // past either the count or the vector.
    const std::size_t held = PlotMark.empty() ? 0 : PlotMark.size() - 1;
    const Integer top = Integer(std::min<std::size_t>(std::size_t(std::max<Integer>(PlotMarkCount, 0)), held));
    for (Integer i = Integer(indexed_ + 1); i <= top && i > indexed_; ++i) Insert(i);
    if (top > indexed_) indexed_ = top;
  }

  // Record `index` has been written at a new place.
  void Moved(Integer index) {
    // A mark not yet taken in needs nothing here: Catch_Up will read its position when the next
    // search comes.
    if (index < 1 || index > indexed_) return;
    // Called after the record has been overwritten, so the old cell cannot be worked out from X
    // and Y any more; Remove goes by the key noted in where_.
    Remove(index);
    Insert(index);
  }

  // The search of Find_Nearest_Plot_Mark over the cells within `limit` of
  // (x, y); false when the search is not one the cells can answer (a limit
  // too wide or not finite, a point far out), which the caller then does
  // over the whole list.
  bool Nearest(Double x, Double y, Double limit, Integer first, Integer& found) {
    found = 0;
    // A limit of 0 or less is answered here as "none found". NaN fails both tests and goes to the
    // whole-list search.
    if (!(limit > 0)) return std::isfinite(limit) || limit < 0;  // nothing is nearer than 0
    if (!std::isfinite(limit) || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > FarMm ||
        std::fabs(y) > FarMm)
      return false;
    // Roughly the number of cells along one side of the searched square. When the square has many
    // more cells than the list has marks, walking the list is cheaper. A limit of 5 gives 13, so
    // 169 cells, which is accepted from 27 marks on (4 * 27 + 64 = 172); a limit of 2 gives 49 and
    // is accepted even for an empty list.
    const Double span = 2 * limit / CellMm + 3;
    if (span * span > 4.0 * PlotMarkCount + 64) return false;
    Catch_Up();
    // Starting from the limit with a strict comparison leaves out a mark exactly at that distance.
    Double best = limit;
    auto consider = [&](Integer i) {
      if (i < first || i > PlotMarkCount || std::size_t(i) >= PlotMark.size()) return;
      const PlotMarkRec& m = PlotMark[i];
      // Freed marks stay in their cells, so they have to be passed over here.
      if (m.Deleted == -1) return;
      const Double d = std::hypot(m.X - x, m.Y - y);
      // Cells are not visited in index order, so a tie goes to the lower index explicitly, which
      // matches the ascending walk over the whole list. The test of found keeps a mark at exactly
      // the limit from winning as a tie.
      if (d < best || (d == best && found != 0 && i < found)) {
        best = d;
        found = i;
      }
    };
    // One more cell on each side than the limit asks for, so that rounding of x - limit or x +
    // limit at a cell edge cannot lose a mark.
    const std::int64_t x0 = Cell_Of(x - limit) - 1, x1 = Cell_Of(x + limit) + 1;
    const std::int64_t y0 = Cell_Of(y - limit) - 1, y1 = Cell_Of(y + limit) + 1;
    for (std::int64_t cx = x0; cx <= x1; ++cx)
      for (std::int64_t cy = y0; cy <= y1; ++cy) {
        const auto it = cells_.find(Key(cx, cy));
        if (it == cells_.end()) continue;
        for (const Integer i : it->second) consider(i);
      }
    for (const Integer i : far_) consider(i);
    return true;
  }

 private:
  static constexpr std::uint64_t Far = ~std::uint64_t(0);

  // Rounds down rather than towards zero: -0.5 falls in cell -1 and 0.5 in cell 0, so the cells on
  // both sides of zero are equally wide.
  static std::int64_t Cell_Of(Double v) { return std::int64_t(std::floor(v / CellMm)); }
  // Packs the two cell numbers into one value, cx in the high half and cy in the low. Marks within
  // FarMm have cell numbers of at most 1e8 in size, which fit the 32 bits each half has.
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
    return (std::uint64_t(std::uint32_t(std::int32_t(cx))) << 32) | std::uint32_t(std::int32_t(cy));
  }

  void Insert(Integer i) {
    if (where_.size() <= std::size_t(i)) where_.resize(std::size_t(i) + 1, Far);
    const PlotMarkRec& m = PlotMark[i];
    // The finite and range tests come before Cell_Of, whose cast to an integer is undefined for
    // NaN or a value too large for it.
    if (std::isfinite(m.X) && std::isfinite(m.Y) && std::fabs(m.X) <= FarMm && std::fabs(m.Y) <= FarMm) {
      const std::uint64_t k = Key(Cell_Of(m.X), Cell_Of(m.Y));
      cells_[k].push_back(i);
      where_[i] = k;
    } else {
      far_.push_back(i);
      where_[i] = Far;
    }
  }

  void Remove(Integer i) {
    std::vector<Integer>* from = &far_;
    if (where_[i] != Far) {
      const auto it = cells_.find(where_[i]);
      if (it == cells_.end()) return;
      from = &it->second;
    }
    const auto at = std::find(from->begin(), from->end(), i);
    if (at != from->end()) from->erase(at);
  }

  std::unordered_map<std::uint64_t, std::vector<Integer>> cells_;
  std::vector<Integer> far_;
  std::vector<std::uint64_t> where_ = std::vector<std::uint64_t>(1, Far);
  Integer indexed_ = 0;
};
Mark_Grid MarkGrid;

// The record an add writes: mode 0 a free slot or a new one, mode 3 a new
// one, other modes the record `last` names. 0 when refused or out of range.
template <typename Rec>
Integer Choose_Record(std::vector<Rec>& list, Integer& count, Free_Slots& free, Integer mode, Integer last,
                      bool* appended = nullptr) {
  if (appended) *appended = false;
  if (mode == 0) {
    // A free slot is looked for before the cap is tested, so a full list still takes an add when
    // one of its records has been freed. The slot comes back with its old contents, and the caller
    // must overwrite what matters.
    if (const Integer i = First_Free_Slot(list, count, free)) return i;
  }
  if (mode == 0 || mode == 3) {
    if (count >= PlotListCap) {
      ++PlotRefusedCount;
      return 0;
    }
    ++count;
    // Index count needs count + 1 elements because of record 0. The vector may already be longer,
    // as after a zero-length line was taken back, so it grows only when needed. Growing can move
    // the records: take references to them after this call, not before.
    if (Integer(list.size()) <= count) list.resize(std::size_t(count) + 1);
    list[count] = Rec{};
    if (appended) *appended = true;
    return count;
  }
  // The named record is not tested for Deleted, so a rewrite can reach a freed one.
  return last >= 1 && last <= count ? last : 0;
}

QString Cut(const QString& text, int n) { return text.size() > n ? text.left(n) : text; }

}  // namespace

void Add_Plot_Line(Integer mode, Integer shape, Byte decoration) {
  bool appended = false;
  const Integer i = Choose_Record(PlotLine, PlotLineCount, FreeLines, mode, LastPlotLine, &appended);
  LastPlotLine = i;
  if (i == 0) return;
  // Only straight lines are tested, since for an arc X2 and Y2 are angles and equality with the
  // centre means nothing.
  if (shape == 1 && PlotX1 == PlotX2 && PlotY1 == PlotY2) {
    // A zero-length line is not kept. Only a record this add appended is
    // taken back; a free slot or a rewritten record stays as it was.
    if (appended) {
      PlotLine[i] = PlotLineRec{};
      --PlotLineCount;
    }
    // With 0 here, a following rewrite of the "last" line is refused instead of landing on some
    // other record.
    LastPlotLine = 0;
    return;
  }
  PlotLineRec& r = PlotLine[i];
  // Mode 2 moves an existing line: it keeps its colour, line type, width, shape and Deleted state,
  // and takes new ends, end marks and kind.
  if (mode != 2) {
    r.Color = PlotPenColor;
    r.LineType = shape == 2 && PlotLineType == 5 ? 0 : PlotLineType;
    r.Shape = shape;
    r.Width = PlotLineWidth;
    r.Size = PlotSize;
    r.EndDecoration = decoration;
    r.Deleted = 0;
  }
  r.X1 = PlotX1;
  r.Y1 = PlotY1;
  r.X2 = PlotX2;
  r.Y2 = PlotY2;
  r.StartMark = LineStartMark;
  r.EndMark = LineEndMark;
  r.Kind = PlotElementKind;
  if (mode == 0 || mode == 3) r.GroupNo = PlotGroupNo;
}

// Shifts the point along the direction a quarter turn on from the text's own, by a share of the
// text height. Angle and height come from the registers, not from the record. Note the argument
// order, y before x.
void Place_Plot_Text(Single y, Single x, Integer index, Integer anchor) {
  if (index < 1 || index > PlotTextCount) return;
  const Single a = PlotTextAngle, h = PlotTextHeight;
  // The angle is in tenths of a degree, 1800 being half a turn. At angle 0, c is a quarter turn,
  // so cc is about 0 and sc is 1: with height 3, anchor 0 moves the text by 2.55 in x and leaves y
  // alone.
  const Single c = Single(a / 1800.0f * Single(Pi) + Single(HalfPi));
  const Single cc = std::cos(c), sc = std::sin(c);
  Single ny = y, nx = x;
  switch (anchor) {
    case 0: ny = y + 0.85f * h * cc; nx = x + 0.85f * h * sc; break;
    case 1: break;
    case 2:
      if (a < 450) ny = y + h * cc, nx = x + h * sc;
      else if (a < 900) ny = y + h * cc, nx = x + 2 * h * sc;
      else if (a < 1350) ny = y + h * cc, nx = x - h * sc;
      else if (a < 1800) ny = y + 1.5f * h * cc, nx = x - 0.5f * h * sc;
      else if (a < 2700) ny = y - 0.5f * h * cc, nx = x;
      else ny = y, nx = x + h * sc;
      break;
    // An unknown anchor leaves the record's position as it was.
    default: return;
  }
  PlotText[index].Y = ny;
  PlotText[index].X = nx;
}

void Add_Plot_Text(Integer mode, const QString& surface_font, Single y, Single x) {
  int n = 0;
  PlotTextValue = Trim_Right_Len(PlotTextValue, n);
  // Blank text adds nothing and leaves LastPlotText alone, but still resets the angle below.
  if (!PlotTextValue.isEmpty()) {
    const Integer i = Choose_Record(PlotText, PlotTextCount, FreeTexts, mode, LastPlotText);
    if (i == 0) {
      if (mode == 0 || mode == 3) {
        LastPlotText = 0;
        return;  // refused at the cap: the registers stay as they are
      }
      PlotTextAngle = 0;
      return;
    }
    LastPlotText = i;
    PlotTextRec& r = PlotText[i];
    const bool fresh = mode == 0 || mode == 3;
    if (fresh) {
      r.Anchor = 0;
      r.MarkLink = TextMarkLink;
    }
    if (PlotTextAnchorMode == 1) {
      Place_Plot_Text(y, x, i, PlotTextAnchor);
    } else if (PlotTextAnchorMode == 0) {
      // On a rewrite r.Angle is still the record's former angle. For a fresh record it may be left
      // over from the slot's earlier text, which is why fresh is tested first.
      if (fresh || r.Angle == 0) {
        r.Y = y;
        r.X = x + PlotTextHeight;
      } else {
        // A turned text is placed again by the anchor it was stored with, using the new angle and
        // height from the registers.
        Place_Plot_Text(y, x, i, r.Anchor);
      }
    }
    r.Deleted = 0;
    r.Text = Cut(PlotTextValue, 70);
    r.Color = PlotPenColor;
    r.Height = PlotTextHeight;
    r.Angle = PlotTextAngle;
    r.FontName = Cut(surface_font, 40);
    r.Bold = PlotTextBold;
    r.Italic = PlotTextItalic;
    r.Underline = PlotTextUnderline;
    r.Kind = PlotElementKind;
    if (PlotTextAnchorMode == 1) r.Anchor = PlotTextAnchor;
    if (fresh) r.GroupNo = PlotGroupNo;
  }
  // The angle serves one text only; a caller that wants several turned texts sets it before each
  // add.
  PlotTextAngle = 0;
}

void Add_Plot_Mark(Integer mode, Double x, Double y) {
  const Integer i = Choose_Record(PlotMark, PlotMarkCount, FreeMarks, mode, LastPlotMark);
  LastPlotMark = i;
  if (i == 0) return;
  PlotMarkRec& r = PlotMark[i];
  r.PointIndex = MarkPointIndex;
  r.Deleted = 0;
  r.Color = PlotPenColor;
  r.MarkType = PlotMarkType;
  r.X = x;
  r.Y = y;
  r.Size = r.ExtentX = r.ExtentY = Single(PlotMarkSize);
  r.Kind = PlotElementKind;
  if (mode == 0 || mode == 3) r.GroupNo = PlotGroupNo;
  // Must follow the writing of X and Y, because the grid reads the new position from the record.
  MarkGrid.Moved(i);
}

void Free_Plot_Line(Integer index) { Free_Slot(PlotLine, PlotLineCount, FreeLines, index); }
void Free_Plot_Text(Integer index) { Free_Slot(PlotText, PlotTextCount, FreeTexts, index); }
void Free_Plot_Mark(Integer index) { Free_Slot(PlotMark, PlotMarkCount, FreeMarks, index); }

void Clear_Plot_List() {
  PlotLine.assign(1, PlotLineRec{});
  PlotText.assign(1, PlotTextRec{});
  PlotMark.assign(1, PlotMarkRec{});
  PlotFigure.assign(1, PlotFigureRec{});
  PlotLineCount = PlotTextCount = PlotMarkCount = 0;
  PlotFigureCount = 0;
  PlotRefusedCount = 0;
  TextMarkLink = 0;
  MarkPointIndex = 0;
  FreeLines = FreeTexts = FreeMarks = Free_Slots();
  // Needed even though Catch_Up notices a shorter list: if the list were refilled beyond indexed_
  // before the next search, the old cells would go unnoticed.
  MarkGrid.Reset();
}

// Loads the registers the adds read. The text value, element kind and group number are not among
// them and keep what they held.
void Start_Plot_Registers(const Plot_Register_Start& start) {
  PlotPenColor = start.pen_color;
  PlotLineType = start.line_type;
  PlotLineWidth = start.line_width;
  LineStartMark = start.start_mark;
  LineEndMark = start.end_mark;
  PlotSize = start.arc_size;
  PlotTextHeight = start.text_height;
  PlotTextAngle = start.text_angle;
  PlotTextAnchorMode = start.anchor_mode;
  PlotTextAnchor = start.anchor;
  PlotTextBold = start.bold;
  PlotTextItalic = start.italic;
  PlotTextUnderline = start.underline;
  PlotLabelHeight = start.label_height;
  PlotMarkType = start.mark_type;
  PlotMarkSize = start.mark_size;
  TextMarkLink = 0;
  MarkPointIndex = 0;
}

void Add_Plot_Box(Single x1, Single y1, Single x2, Single y2) {
  const Double sides[4][4] = {{x1, y1, x1, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}};
  // Each side is a record of its own. With x1 equal to x2, two sides have no length and are
  // dropped by Add_Plot_Line, leaving two lines on top of each other.
  for (const auto& s : sides) Add_Plot_Segment(s[0], s[1], s[2], s[3]);
}

void Add_Plot_Column_Lines(Single x_top, const std::vector<Single>& column_y, Single x_bottom, Integer first,
                           Integer last) {
  for (Integer i = first; i <= last; ++i)
    if (i >= 0 && std::size_t(i) < column_y.size()) Add_Plot_Segment(x_top, column_y[i], x_bottom, column_y[i]);
}

void Add_Plot_Row_Lines(Single x0, Single y_left, Single y_right, Integer first, Integer last, Single pitch) {
  // Rows go towards smaller x: x0 = 250 with a pitch of 8 gives lines at 250, 242 and 234 for rows
  // 0 to 2.
  for (Integer i = first; i <= last; ++i) Add_Plot_Segment(x0 - i * pitch, y_left, x0 - i * pitch, y_right);
}

void Add_Report_Header(Integer page, Single y, Single x) {
  int n = 0;
  PlotTextValue = Trim_Right_Len(QStringLiteral("- ") + QString::number(page) + QStringLiteral(" -"), n);
  PlotTextHeight = 3;
  PlotTextLength = Single(n);
  // Starts the page number half its reckoned width (length times height 3) before the middle of
  // the sheet: length 5 on a width of 210 gives 105 - 7.5 = 97.5.
  Add_Plot_Text(0, PlotFontName, Single(PaperWidth * 0.5 - PlotTextLength * 3 * 0.5), 18);
  if (WorkMode == ModePerpendicular) {
    PlotTextValue = QStringLiteral("路線名：") + Trim_At_Nul(RosenName);
    PlotTextHeight = 4;
    Add_Plot_Text(0, PlotFontName, y, x + 1);
  }
  // The height register is left at 3 whichever branch ran; the caller's former height is not
  // brought back.
  PlotTextHeight = 3;
}

// On entry pos1 is compared with the marks' Y and pos2 with their X; on success pos1 receives X
// and pos2 receives Y. When nothing is found, both stay unchanged and LastPlotMark is 0.
void Find_Nearest_Plot_Mark(Double& pos1, Double& pos2, Double limit, Integer first) {
  LastPlotMark = 0;
  Integer found = 0;
  if (MarkGrid.Nearest(pos2, pos1, limit, std::max<Integer>(first, 1), found)) {
    LastPlotMark = found;
  } else {
    // The whole list, for the searches the cells cannot answer.
    Double best = 999999999999.0;
    for (Integer i = std::max<Integer>(first, 1); i <= PlotMarkCount; ++i) {
      const PlotMarkRec& m = PlotMark[i];
      if (m.Deleted == -1) continue;
      const Double d = std::hypot(m.X - pos2, m.Y - pos1);
      if (d < best) {
        best = d;
        LastPlotMark = i;
      }
    }
    // The limit is applied after the walk. A NaN limit makes this test false, so the nearest mark
    // then stands whatever its distance.
    if (best >= limit) LastPlotMark = 0;
  }
  if (LastPlotMark > 0) {
    pos1 = PlotMark[LastPlotMark].X;
    pos2 = PlotMark[LastPlotMark].Y;
  }
}

void Next_Plot_Group() {
  Integer top = 0;
  // Deleted lines count too, so a freed line's number is not given out while its record stands.
  // Groups 1, 4 and 2 give 5; an empty list gives 1.
  for (Integer i = 1; i <= PlotLineCount; ++i) top = std::max(top, PlotLine[i].GroupNo);
  PlotGroupNo = Integer(top + 1);
}

void Add_Plot_Segment(Double x1, Double y1, Double x2, Double y2) {
  PlotX1 = x1, PlotY1 = y1, PlotX2 = x2, PlotY2 = y2;
  Add_Plot_Line(0, 1, 0);
}

void Add_Plot_Text_At(const QString& text, Double x, Double y) {
  PlotTextValue = text;
  // Add_Plot_Text takes y first, hence the swap.
  Add_Plot_Text(0, PlotFontName, Single(y), Single(x));
}

void Append_Plot_Line(const PlotLineRec& r) {
  // Mode 3 ignores free slots, so records appended one after another keep their order. Since the
  // list may move as it grows, r must not refer to a record inside it.
  const Integer i = Choose_Record(PlotLine, PlotLineCount, FreeLines, 3, 0);
  LastPlotLine = i;
  if (i == 0) return;
  PlotLine[i] = r;
  // A record that arrives deleted keeps its place in the order and is offered to later mode-0
  // adds.
  if (r.Deleted == -1) FreeLines.push(i);
}

void Append_Plot_Text(const PlotTextRec& r) {
  const Integer i = Choose_Record(PlotText, PlotTextCount, FreeTexts, 3, 0);
  LastPlotText = i;
  if (i == 0) return;
  PlotText[i] = r;
  if (r.Deleted == -1) FreeTexts.push(i);
}

void Append_Plot_Mark(const PlotMarkRec& r) {
  const Integer i = Choose_Record(PlotMark, PlotMarkCount, FreeMarks, 3, 0);
  LastPlotMark = i;
  if (i == 0) return;
  PlotMark[i] = r;
  if (r.Deleted == -1) FreeMarks.push(i);
  MarkGrid.Moved(i);
}

void Set_Paper_Size(Integer index) {
  // The standard sheets less 10 mm each way, as the table keeps them.
  static const Single table[14][2] = {{287, 200},  {200, 287},  {410, 287}, {287, 410}, {584, 410},
                                      {410, 584},  {831, 584},  {584, 831}, {1179, 831}, {831, 1179},
                                      {247, 172},  {172, 247},  {354, 247}, {247, 354}};
  if (index >= 0 && index <= 13) {
    // Puts the 10 mm back: index 0 gives a height of 297 and a width of 210.
    PaperHeight = table[index][0] + 10;
    PaperWidth = table[index][1] + 10;
  } else if (index >= 14) {
    // Indexes from 14 on are sizes loaded from elsewhere, numbered from 1. A negative index leaves
    // the paper as it is.
    Load_Paper_Sizes(Integer(index - 13), PaperHeight, PaperWidth);
  }
}

bool Plot_Within_Limit_Or_Told() {
  Coordinate_Limit limit;
  for (Integer i = 1; i <= PlotMarkCount && i < Integer(PlotMark.size()); ++i) {
    const PlotMarkRec& m = PlotMark[size_t(i)];
    if (m.Deleted == -1) continue;
    // A mark is named after its point only if its index lies within the point list; 0 means it
    // belongs to none.
    const bool of_point = m.PointIndex >= 1 && m.PointIndex <= PointCount && m.PointIndex < PointSlots;
    limit.Check(of_point ? PointName[m.PointIndex] : QStringLiteral("記号 %1").arg(i), {m.X, m.Y});
  }
  for (Integer i = 1; i <= PlotLineCount && i < Integer(PlotLine.size()); ++i) {
    const PlotLineRec& l = PlotLine[size_t(i)];
    if (l.Deleted == -1) continue;
    // An arc's X2 and Y2 are its angles; its radius reaches as far as its centre does.
    if (l.Shape == 2) limit.Check(QStringLiteral("線 %1").arg(i), {l.X1, l.Y1, l.Size});
    else limit.Check(QStringLiteral("線 %1").arg(i), {l.X1, l.Y1, l.X2, l.Y2});
  }
  for (Integer i = 1; i <= PlotTextCount && i < Integer(PlotText.size()); ++i) {
    const PlotTextRec& t = PlotText[size_t(i)];
    if (t.Deleted != -1) limit.Check(QStringLiteral("文字「") + t.Text + QStringLiteral("」"), {t.X, t.Y});
  }
  return limit.Passed_Or_Told();
}

}  // namespace brolvex
