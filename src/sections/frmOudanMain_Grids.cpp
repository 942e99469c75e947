// The side grids of frmOudanMain: their set-up, the row computation of a
// shot or a level reading, row deletion, the section file read and written,
// and the profile drawn from the grids.
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "core/Files.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"
#include "core/frmGenba.h"
#include "core/frmKansoku.h"
#include "instruments/Level_Link.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Ts_Receive.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "plan/PlanState.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "route/Chainage_Text.h"
#include "sections/Level_Book.h"
#include "sections/Level_Replies.h"
#include "sections/Oudan_Books.h"
#include "sections/Oudan_File.h"
#include "sections/Section_Profile.h"
#include "sections/frmOudanMain.h"

#include "sections/frmOudanMain_Helpers.h"

namespace brolvex {
namespace {

using oudan_form::F3;
using oudan_form::Trimmed;

// Keeps the left and right halves of a cross section as rows of grid text and derives offsets,
// elevations and a drawn profile from them. A total station shot or level reading goes through
// Compute_Section_Row into the current row of the current side; Calc_Side then works out the
// results and leaves the extreme values in calc_, which the maximum display and the profile read.
// Row 0 holds headings, and the last row normally waits blank for the next reading. What a reading
// means depends on measure_method_, shot_kind_ and level_step_, so these and current_side_ must be
// set beforehand. Loading refills both grids and saving writes their texts, and both clear
// GridDataChanged on success.
struct Side_Heading { const char* text; int width; };
// The position of an entry is its column number: set-up takes width and heading by the same index
// that the OudanCol constants use. Moving an entry without its constant would put a heading over
// the wrong values.
const Side_Heading SideHeadings[OudanCols] = {
    {"", 1},          {"RL", 450},       {"K", 450},   {"M", 450},   {"測　点", 1000},
    {"水　平", 1000}, {"鉛　直", 900},   {"斜距離", 800}, {"IH", 800}, {"FH", 800},
    {"メ　モ", 1000}, {"追加距離", 1000}, {"標　高", 1000}};

const QString OudanNotSavedMessage = QStringLiteral("横断データを保存できませんでした。");

}  // namespace

// ---------------------------------------------------------------- grids

void frmOudanMain::Format_Oudan_Row(Flex_Grid* g, int row, int alignment) {
  if (row < 0 || row >= g->Rows()) return;
  // Formatting acts on the grid's current cell, so the selection has to move along the row. It is
  // put back at the end because Compute_Section_Row and Delete_Section_Row take the current row as
  // their target.
  const int keep_row = g->Row(), keep_col = g->Col();
  for (int c = 1; c < OudanCols && c < g->Cols(); ++c) {
    g->Set_Row(row);
    g->Set_Col(c);
    g->Set_Cell_Alignment(alignment);
    g->Set_Cell_Font_Bold(true);
    g->Set_Cell_Font_Size(10);
    g->Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
  }
  g->Set_Row_Height(-1, 300);
  g->Set_Row(keep_row);
  g->Set_Col(keep_col);
}

// Has two outcomes. A grid with more than two rows holds data and keeps it; only the proposed
// point name is renewed. A smaller one is rebuilt with headings and one blank row, losing whatever
// row 1 held.
void frmOudanMain::Setup_Oudan_Grid(Flex_Grid* g, int side, bool visible) {
  g->setVisible(visible);
  g->raise();
  const QString first = side == 0 ? QStringLiteral("L1") : QStringLiteral("R1");
  if (g->Rows() > 2) {
    // The search runs upwards from the row above the last, since the last is normally the blank
    // entry row. Rows without a name, such as turning points, are passed over, so numbering
    // continues from the latest named point.
    for (int r = g->Rows() - 2; r >= 1; --r) {
      const QString name = Trimmed(g->Text_Matrix(r, OudanColName));
      if (name.isEmpty()) continue;
      Set_Text("txtOudanTen", Get_Next_Point_Name(name));
      return;
    }
    Set_Text("txtOudanTen", first);
    return;
  }
  g->Set_Redraw(false);
  g->Set_Rows(1);
  g->Clear();
  QWidget* keys = brolvex::Control<QWidget>(this, QStringLiteral("Frame10"));
  const int top = keys->y() + keys->height() + 1;
  // The grid fills the space under the key frame but never shrinks below 100 by 100. With a client
  // area of 800 by 600 and a top of 61 it becomes 790 by 509.
  g->setGeometry(2, top, std::max(100, client_->width() - 10), std::max(100, client_->height() - top - 30));
  g->Set_Cols(OudanCols);
  g->Set_Rows(2);
  g->Set_Fixed_Rows(1);
  g->Set_Selection_Mode(1);
  g->Set_Scroll_Bars(3);
  for (int c = 0; c < OudanCols; ++c) {
    g->Set_Col_Width(c, SideHeadings[c].width);
    g->Set_Text_Matrix(0, c, QString::fromUtf8(SideHeadings[c].text));
  }
  Format_Oudan_Row(g, 0, 4);
  Format_Oudan_Row(g, 1, 7);
  g->Set_Row(1);
  g->Set_Col(0);
  Set_Text("txtOudanTen", first);
  g->Set_Redraw(true);
}

void frmOudanMain::Setup_Side_Grid(int side) { Setup_Oudan_Grid(Side_Grid(side), side, true); }

// Copies the heading row and column 0 as well, so row and column numbers in the copy are the same
// as in the grid and results can be written back by index.
Text_Grid frmOudanMain::Side_Texts(const Flex_Grid* g) const {
  Text_Grid t(OudanCols, g->Rows());
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < OudanCols; ++c) t.Set_Text(r, c, g->Text_Matrix(r, c));
  return t;
}

Oudan_Reference_Input frmOudanMain::Reference_Input() const {
  Oudan_Reference_Input in;
  in.escape_distance = Text("txtLnige");
  in.escape_height = Text("txtLbm");
  in.stake_height = Text("txtKuitaka");
  // Option8 is tested first and wins over the other two. With no option checked the result is also
  // EscapeNone.
  in.escape_side = Checked("Option8") ? EscapeNone : Checked("Option6") ? EscapeLeft
                                                   : Checked("Option7") ? EscapeRight
                                                                        : EscapeNone;
  return in;
}

// The calculation works on a text copy, and only the offset and elevation columns come back to the
// grid, from start_row down. Measured cells therefore stay as they were entered. calc_ is updated
// in the same call, so Show_Max_Offset and the profile have to come after it.
void frmOudanMain::Calc_Side(int side, int start_row) {
  Flex_Grid* g = Side_Grid(side);
  if (g->Rows() < 2) return;
  Text_Grid t = Side_Texts(g);
  Calc_Oudan_Points(t, side, start_row, Reference_Input(), calc_);
  // Starting at 1 or later protects the headings even when start_row is 0.
  for (int r = std::max(1, start_row); r < t.Rows(); ++r) {
    for (int c : {OudanColOffset, OudanColElevation})
      if (g->Text_Matrix(r, c) != t.Text(r, c)) g->Set_Text_Matrix(r, c, t.Text(r, c));
  }
}

void frmOudanMain::Show_Max_Offset(int side) {
  Set_Text("lblkyori", F3(side == 0 ? calc_.MaxLeftOffset : calc_.MaxRightOffset));
}

// flag is 1 for the left side, while current_side_ is 0 for left. Both must name the same side
// before the call, because set-up and calculation use current_side_ and the rest uses flag.
void frmOudanMain::Show_Side(int flag, Flex_Grid* g, Flex_Grid* other) {
  Setup_Oudan_Grid(g, current_side_, true);
  // An empty side takes over the first row of the other side when that one has been started. This
  // must precede oudan_addset, which sees fewer than three rows as a side not yet begun.
  if (g->Rows() < 3 && Trimmed(g->Text_Matrix(1, OudanColDirection)).isEmpty() &&
      !Trimmed(other->Text_Matrix(1, OudanColDirection)).isEmpty())
    Copy_First_Row(flag, g, other);
  oudan_addset(g, flag);
  g->Set_Row(g->Rows() - 1);
}

void frmOudanMain::Copy_First_Row(int flag, Flex_Grid* g, Flex_Grid* other) {
  // The texts of the last shot are emptied so that they cannot be written into a row of the newly
  // opened side.
  TsHorizontalText.clear();
  TsVerticalText.clear();
  TsSlopeDistText.clear();
  for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(1, c, other->Text_Matrix(1, c));
  g->Set_Text_Matrix(1, OudanColDirection, flag == 1 ? QStringLiteral("L") : QStringLiteral("R"));
  g->Set_Rows(g->Rows() + 1);
  g->Set_Row(g->Rows() - 1);
  Format_Oudan_Row(g, g->Rows() - 1, 7);
  // This is the same button state that follows a backsight, since the copied row takes the place
  // of one.
  Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
  Enable({"cmdF6"}, false);
}

// Restores the buttons from the grid contents alone, which is needed after a change of side, when
// the step reached on that side is known only from its rows.
void frmOudanMain::oudan_addset(Flex_Grid* g, int flag) {
  if (g->Rows() < 3) {
    Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, false);
    Enable({"cmdF6"}, true);
    return;
  }
  Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
  const QString last = g->Text_Matrix(g->Rows() - 1, OudanColKind);
  const QString before = g->Text_Matrix(g->Rows() - 2, OudanColKind);
  // Both rows are checked because the methods differ: a level turning point stays the last row
  // until its backsight arrives, while a total station turning point already has a blank row below
  // it. Either way a backsight comes next.
  if (last == QLatin1String("TP") || before == QLatin1String("TP")) {
    Enable({"cmdF6"}, true);
    Enable({"cmdF5", "cmdF7"}, false);
  } else {
    Enable({"cmdF6"}, false);
  }
  Calc_Side(current_side_, 1);
  Show_Max_Offset(flag == 1 ? 0 : 1);
  // At least three rows exist here, so this index is 1 or more and cannot hit the headings. An
  // empty or unknown code gives 0 and leaves the method option alone.
  const QString method = g->Text_Matrix(g->Rows() - 2, OudanColMethod);
  const int m = method == QLatin1String("TS") ? 1 : method == QLatin1String("LV") ? 3
                                                  : method == QLatin1String("DS") ? 2
                                                                                  : 0;
  if (m != 0) {
    // The flag is up while the option is being changed, marking the change as made by code and not
    // by the user.
    option_set_by_code_ = true;
    Select_Method_Option(m);
  }
  option_set_by_code_ = false;
}

// kind 2 is a turning point, 3 a row typed from the txtPol boxes, 4 a backsight, and other values
// an ordinary point. kind 3 is tested before the method, so it works the same under the level.
// distance is a reference because a level backsight adds to it; reading counts only for the level.
void frmOudanMain::Compute_Section_Row(int kind, Double& distance, Double reading) {
  Flex_Grid* g = Side_Grid(current_side_);
  // Both texts are checked before the first cell is written, so a refusal leaves the row as it was
  // and the redraw switched on.
  if (Breaks_Record(Text("txtOudanTen"))) {
    Tell_Refusal(Breaks_Record_Message(QStringLiteral("測点")));
    return;
  }
  if (Breaks_Record(Text("cmbOudanMemo"))) {
    Tell_Refusal(Breaks_Record_Message(QStringLiteral("メモ")));
    return;
  }
  g->Set_Redraw(false);
  const int row = std::max(1, g->Row());
  g->Set_Text_Matrix(row, OudanColDirection, Checked("Option1") ? QStringLiteral("L") : QStringLiteral("R"));
  // Turning points and backsights get no point name, and the same test further down keeps the
  // proposed name from advancing for them.
  if (kind != 2 && shot_kind_ != 4) g->Set_Text_Matrix(row, OudanColName, Trimmed(Text("txtOudanTen")));
  QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
  // The memo is read before the list goes back to its first entry; the other way round the row
  // would receive the reset text.
  const QString memo_text = memo->currentText();
  if (memo->count() > 0) memo->setCurrentIndex(0);
  g->Set_Text_Matrix(row, OudanColMemo, memo_text);
  static const char* const method_codes[] = {"", "TS", "DS", "LV"};
  g->Set_Text_Matrix(row, OudanColMethod, QLatin1String(method_codes[std::clamp(measure_method_, 0, 3)]));
  const auto set = [&](int col, const QString& t) { g->Set_Text_Matrix(row, col, t); };
  if (kind == 3) {
    set(OudanColKind, QStringLiteral("P"));
    set(OudanColIh, F3(Parse_Double(Text("txtPolS"))));
    set(OudanColFh, F3(Parse_Double(Text("txtPolDh"))));
  } else if (measure_method_ == 3) {
    // Level steps: 1 is a backsight, 2 an ordinary point, 3 a turning point. Check1 decides
    // whether distances are kept for steps 1 and 3; step 2 writes the distance regardless.
    const bool with_distance = Checked("Check1");
    switch (level_step_) {
      case 1:
        set(OudanColIh, F3(reading));
        if (with_distance) {
          // A backsight after a turning point lands in that same row, whose cell already holds the
          // foresight distance, so the two are summed. With 20.000 in the cell and a new distance
          // of 15.000 the row ends with 35.000 and changes from TP to TB.
          distance += Parse_Double(g->Text_Matrix(row, OudanColSlope));
          set(OudanColSlope, F3(distance));
        } else {
          set(OudanColSlope, QString());
        }
        set(OudanColKind, row == 1 ? QStringLiteral("BS") : QStringLiteral("TB"));
        break;
      case 2:
        set(OudanColFh, F3(reading));
        set(OudanColSlope, F3(distance));
        set(OudanColKind, QString());
        break;
      case 3:
        set(OudanColFh, F3(reading));
        set(OudanColSlope, with_distance ? F3(distance) : QString());
        set(OudanColKind, QStringLiteral("TP"));
        break;
      default: break;
    }
  } else {
    set(OudanColHorizontal, TsHorizontalText);
    set(OudanColVertical, TsVerticalText);
    set(OudanColSlope, TsSlopeDistText);
    set(OudanColIh, F3(Parse_Double(Text("txtIH"))));
    // A total station backsight leaves the FH cell untouched, as txtFH plays no part in that row.
    if (!(kind == 4 && measure_method_ == 1)) set(OudanColFh, F3(Parse_Double(Text("txtFH"))));
    set(OudanColKind, kind == 2 ? QStringLiteral("TP") : kind == 4 ? QStringLiteral("BS") : QString());
    KeptIH = Parse_Double(Text("txtIH"));
    KeptFH = Parse_Double(Text("txtFH"));
  }
  Calc_Side(current_side_, row);
  Show_Max_Offset(current_side_);
  // A new entry row is added only when the last row was filled. With 5 rows, filling row 4 gives
  // 6, while measuring row 2 again leaves 5. A level turning point adds none, because its
  // backsight must go into the same row.
  if (!(measure_method_ == 3 && level_step_ == 3) && g->Rows() == row + 1) g->Set_Rows(g->Rows() + 1);
  if (kind != 2 && shot_kind_ != 4) Set_Text("txtOudanTen", Get_Next_Point_Name(Trimmed(Text("txtOudanTen"))));
  // The entry position returns to the last row even after an earlier row was replaced, so the next
  // reading does not overwrite the one below it.
  g->Set_Row(g->Rows() - 1);
  Format_Oudan_Row(g, g->Rows() - 1, 7);
  Format_Oudan_Row(g, row, 7);
  g->Set_Col(0);
  if (Profile_Showing()) Draw_Oudan_Profile();
  g->Set_Redraw(true);
  GridDataChanged = 1;
}

void frmOudanMain::Apply_Ts_Shot() {
  Double none = 0;
  Compute_Section_Row(shot_kind_, none, 0);
  if (shot_kind_ == 4) {
    Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
    Enable({"cmdF6"}, false);
  } else if (shot_kind_ == 2) {
    Enable({"cmdF6"}, true);
    Enable({"cmdF5"}, false);
  }
  // Special kinds last for one shot. The reset has to come after Compute_Section_Row and the
  // button choice, which both still read shot_kind_.
  shot_kind_ = 1;
}

void frmOudanMain::Apply_Section_Level_Reading(Double distance, Double reading) {
  Compute_Section_Row(shot_kind_, distance, reading);
  // The step moves on only after the row is written, because Compute_Section_Row reads it. A
  // backsight leads to ordinary points, which repeat at step 2, and a turning point leads back to
  // a backsight.
  if (level_step_ == 1) {
    level_step_ = 2;
    Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
    Enable({"cmdF6"}, false);
  } else if (level_step_ == 3) {
    level_step_ = 1;
    Enable({"cmdF6"}, true);
    Enable({"cmdF5", "cmdF7"}, false);
  }
}

void frmOudanMain::Delete_Section_Row(Flex_Grid* g) {
  g->Set_Redraw(false);
  const int r = g->Row();
  const auto empty_row = [g](int row) {
    for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(row, c, QString());
  };
  if (g->Rows() == 2 && r == 1) {
    empty_row(1);
  } else if (r == g->Rows() - 1) {
    empty_row(r);
  } else if (g->Rows() > 1 && r >= 1) {
    // Later rows move up one place before the count is cut. Deleting row 2 of 5 copies rows 3 and
    // 4 into 2 and 3, then leaves 4 rows.
    for (int i = r; i < g->Rows() - 1; ++i)
      for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(i, c, g->Text_Matrix(i + 1, c));
    g->Set_Rows(g->Rows() - 1);
    g->Set_Row(g->Rows() - 1);
    g->Set_Col(0);
  }
  // Everything is worked out again from row 1, so that the results and maxima no longer include
  // the deleted values.
  Calc_Side(current_side_, 1);
  Show_Max_Offset(current_side_);
  if (g->Rows() == 2) {
    Enable({"cmdF6"}, true);
    Enable({"cmdF5", "cmdF7", "CmdF8"}, false);
  }
  g->Set_Redraw(true);
  g->Set_Row(g->Rows() - 1);
  GridDataChanged = 1;
}

// ---------------------------------------------------------------- file

void frmOudanMain::Load_Oudan_File(int flag, const QString& path) {
  if (!File_Exists(path)) return;
  // Cutting the grids to the heading row makes the set-up below rebuild them; with more than two
  // rows it would keep the old data. With flag 0 existing rows stay and the file contents are not
  // read.
  if (flag != 0)
    for (Flex_Grid* g : {grid_, grid2_}) g->Set_Rows(1);
  Setup_Oudan_Grid(grid_, 0, false);
  Setup_Oudan_Grid(grid2_, 1, false);
  if (flag == 0) {
    Format_Oudan_Row(grid_, 1, 7);
    Format_Oudan_Row(grid2_, 1, 7);
    GridDataChanged = 0;
    return;
  }
  const auto data = Read_Oudan_File(path);
  if (!data) {
    Show_Message(QStringLiteral("ファイルを開けません。\n") + path);
    return;
  }
  if (data->obs) {
    const Oudan_Observation_Header& a = *data->obs;
    // A four-digit year is tried first, then a two-digit one, and either is kept in the two-digit
    // form. Text that fits neither is taken over unchanged.
    QDate date = QDate::fromString(a.date, QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid()) date = QDate::fromString(a.date, QStringLiteral("yy/MM/dd"));
    ObsDate = date.isValid() ? date.toString(QStringLiteral("yy/MM/dd")) : a.date;
    ObsWeather = a.weather;
    ObsWind = a.wind;
    LevelInstrument = a.instrument;
    OdnHeaderField5 = a.number;
    ObsObserver = a.observer;
  }
  if (data->section) {
    const Oudan_Section_Header& b = *data->section;
    Set_Text("cmBName", b.name);
    Set_Text("txtTuika", b.chainage);
    Set_Text("txtKuitaka", b.stake_height);
    Set_Text("txtJiban", b.ground_height);
    Set_Text("txtLnige", b.escape_distance);
    Set_Text("txtLbm", b.escape_height);
    // An unknown side value selects no button and leaves the present choice standing.
    const char* option = b.escape_side == EscapeNone ? "Option8" : b.escape_side == EscapeLeft ? "Option6"
                                                               : b.escape_side == EscapeRight ? "Option7"
                                                                                              : nullptr;
    if (option) brolvex::Control<QRadioButton>(this, QLatin1String(option))->setChecked(true);
  }
  const auto fill = [this](Flex_Grid* g, const std::vector<QStringList>& rows, bool ends_in_tp) {
    g->Set_Redraw(false);
    // Two extra rows are for the headings and the blank entry row, so 3 saved rows give 5.
    g->Set_Rows(int(rows.size()) + 2);
    for (int i = 0; i < int(rows.size()); ++i) {
      // value() yields an empty text past the end of a list, so a short saved row leaves its
      // remaining cells blank.
      for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(i + 1, c, rows[i].value(c));
      Format_Oudan_Row(g, i + 1, 7);
    }
    // After a closing level turning point the blank row is dropped again, 5 becoming 4 in that
    // example. The turning point is then the current row and receives its own backsight.
    if (ends_in_tp && !rows.empty()) g->Set_Rows(g->Rows() - 1);
    Format_Oudan_Row(g, g->Rows() - 1, 7);
    g->Set_Row(g->Rows() - 1);
    g->Set_Row_Height(-1, 300);
    g->Set_Redraw(true);
  };
  fill(grid_, data->left, data->left_ends_in_level_tp);
  fill(grid2_, data->right, data->right_ends_in_level_tp);
  GridDataChanged = 0;
}

bool frmOudanMain::Save_Oudan_File() {
  const QString typed = Trimmed(Text("cmBName"));
  if (typed.isEmpty()) {
    Tell_Refusal(NoSectionNameMessage);
    return false;
  }
  const QString path = GenbaFolder + QStringLiteral("横断/") + Oudan_File_Name(typed);
  // Another name that makes the same file, or a file that could not be read
  // whole, is only replaced when the user agrees.
  if (File_Exists(path)) {
    // The old file is read first to learn whether it is complete and which section name it
    // carries, since different typed names can lead to one file name.
    const auto old = Read_Oudan_File(path);
    const bool other_name = old && old->section && Trimmed(old->section->name) != typed;
    if ((!old || !old->whole || other_name) &&
        Ask_Message(QStringLiteral("上書きしますか？。"), MsgYesNo) != AnsYes)
      return false;
  }
  Oudan_Observation_Header obs{ObsDate, ObsWeather, ObsWind, LevelInstrument, OdnHeaderField5, ObsObserver};
  const Oudan_Section_Header section{Text("cmBName"),    Text("txtTuika"), Text("txtKuitaka"),
                                     Text("txtJiban"),   Text("txtLnige"), Text("txtLbm"),
                                     Reference_Input().escape_side};
  Site_Make_Folder(GenbaFolder, QStringLiteral("横断"));
  // On failure GridDataChanged keeps its value, so the entries still count as unsaved, and
  // write_failed_ is set. A missing name or a declined overwrite also returns false but does not
  // set it.
  if (!Site_Save_Lines(GenbaFolder, path, Oudan_File_Lines(obs, section, Side_Texts(grid_), Side_Texts(grid2_)))) {
    if (!Tell_Refused_Site_Files()) Show_Message(OudanNotSavedMessage);
    write_failed_ = true;
    return false;
  }
  GridDataChanged = 0;
  return true;
}

// ---------------------------------------------------------------- profile

bool frmOudanMain::Profile_Showing() const { return Button("cmdIn")->text() == QStringLiteral("入力(F3)"); }

void frmOudanMain::Draw_Oudan_Profile() {
  pic_->Clear();
  QImage& image = pic_->Image();
  const int w = image.width(), h = image.height();
  const Double stake = Parse_Double(Text("txtKuitaka"));
  const Double e1 = calc_.MinElevation, e2 = calc_.MaxElevation;
  // The left maximum is held as a positive number and is negated here to lie left of the centre
  // line.
  const Double o1 = -calc_.MaxLeftOffset, o2 = calc_.MaxRightOffset;
  const Profile_View view = Set_Profile_View(e1, o1, e2, o2, w, h);
  // In the view x is elevation and y is offset, and scale is the ground length of one pixel. With
  // scale 0.05, x_min 100, y_min -10 and a height of 400, elevation 102 at offset 5 falls on pixel
  // (300, 360).
  const Double scale = view.scale, x_min = view.x_min, x_max = view.x_max, y_min = view.y_min;
  // Elevation up the picture, offset to the right.
  const auto pixel = [&](Double x, Double y) { return QPointF((y - y_min) / scale, h - (x - x_min) / scale); };
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font = Gothic_Font(LabelFontSize > 0 ? LabelFontSize : 9);
  p.setFont(font);
  p.setPen(QPen(QColor(255, 0, 0), 1));
  // The vertical line marks offset 0 and stops ten pixels short of each end of the elevation
  // range.
  p.drawLine(pixel(x_min + 10 * scale, 0), pixel(x_max - 10 * scale, 0));
  const std::vector<Offset_Point> points = Profile_Points(Side_Texts(grid_), Side_Texts(grid2_), stake);
  for (size_t i = 0; i < points.size(); ++i) {
    const QPointF at = pixel(points[i].elevation, points[i].distance);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 4, 4);
    if (!Trimmed(points[i].name).isEmpty()) {
      p.setPen(QColor(255, 0, 255));
      // The font size cancels out, so the text starts 5 pixels right of the point and 5 above it:
      // for size 9, -14 + 9 = -5.
      p.drawText(at + QPointF(5, -(font.pointSizeF() + 5) + font.pointSizeF()), Trimmed(points[i].name));
    }
    // The last point has no successor, so n points are joined by n - 1 lines.
    if (i + 1 < points.size()) {
      p.setPen(QPen(QColor(0, 0, 255), 1));
      p.drawLine(at, pixel(points[i + 1].elevation, points[i + 1].distance));
    }
  }
  // The painter must let go of the image before the widget is asked to show it.
  p.end();
  pic_->update();
}

}  // namespace brolvex
