/*
 * Runs the DXF import as a dialog of two steps in one window, with a preview on the plan in
 * between. The first step takes file and options, and cmdOK1_Click loads the drawing into the
 * background arrays; the second takes two points of the drawing and the matching two of the site.
 * From there the file is read again with the fit, taken without it, or dropped. Keep_Counts marks
 * where the background ended before the preview, and Restore_Kept_Counts goes back to that mark.
 * Clicks on the plan arrive through Pick_Dxf_Ref_Point, steered by the shared PlanTool.
 */
#include "cadio/dxf/frmDxfLoad.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "cadio/dxf/DxfFit.h"
#include "cadio/dxf/DxfImport.h"
#include "core/Files.h"
#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Plan_Tools.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/MapImages.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"
#include "platform/File_Dialog.h"
#include "platform/Key_Filter.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

// The one open dialog. The pointer turns null by itself when the widget is destroyed.
QPointer<frmDxfLoad> TheDialog;

const QString HiddenBackgroundNote =
    QStringLiteral("DXFを背景に読み込みましたが、背景表示がオフのため表示されていません。\r\n"
                   "条件の「表示条件」で「DXFを背景表示する」をオンにすると表示されます。");

// The reference boxes in the order Enter walks them, their slots of
// TwoPointFit[1] and the tool each arms.
const char* const Boxes[8] = {"txtDxfX1", "txtDxfY1", "txtDxfX2", "txtDxfY2", "txtGX1", "txtGY1", "txtGX2", "txtGY2"};
constexpr int Slots[8] = {0, 1, 2, 3, 16, 17, 18, 19};
// The X and Y boxes of one point share a tool, because a single click on the plan fills both.
constexpr Integer Tools[8] = {32, 32, 33, 33, 34, 34, 35, 35};
constexpr Integer Switches[6] = {0, 1, 1, 0, 1, 1};

void Redraw_Plan() {
  if (Main_Screen* s = Current_Main_Screen()) s->Plan().Redraw_Plan();
}

bool Checked(const QWidget* form, const char* name) {
  return Control<QRadioButton>(form, QString::fromLatin1(name))->isChecked();
}

}  // namespace

// Builds both steps at once, one frame over the other. The starting state is set by Form_Load,
// which has to run before the dialog is shown.
frmDxfLoad::frmDxfLoad(QWidget* main_form) : QWidget(main_form, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmDxfLoad"));
  setWindowTitle(QStringLiteral("DXF"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(Gothic_Font(11.25));
  setFixedSize(Twips_To_Pixels(5900), Twips_To_Pixels(4200));

  QGroupBox* f1 = Add_Frame(this, QStringLiteral("Frame1"), QString(), 120, 60, 5540, 3900);
  Add_Label(f1, QStringLiteral("Label1"), QStringLiteral("ﾌｧｲﾙ："), 120, 330, 700, 300);
  QLineEdit* path = Add_Text(f1, QStringLiteral("Text1"), 0, 820, 300, 3660, 330);
  path->setReadOnly(true);   // the path comes only from 参照
  Add_Button(f1, QStringLiteral("cmdLoad"), QStringLiteral("参照"), 4560, 270, 840, 400)->setAutoDefault(false);
  struct Pair {
    const char* frame;
    const char* caption;
    const char* option;
    const char* first;
    const char* second;
    int left, top, width;
  };
  const Pair pairs[] = {{"Frame3", "読込", "Option2", "新規", "追加", 120, 780, 2600},
                        {"Frame2", "単位", "Option1", "m", "mm", 2820, 780, 2600},
                        {"Frame7", "読み込み後のデータ", "Option3", "DXF背景", "ﾗｲﾝﾃﾞｰﾀ", 120, 1560, 5300}};
  for (const Pair& p : pairs) {
    QGroupBox* g = Add_Frame(f1, QString::fromLatin1(p.frame), QString::fromUtf8(p.caption), p.left, p.top, p.width, 680);
    // Two equal columns with a margin of 120 at each side: a width of 2600 gives 1180 each, the
    // second starting at 1300.
    const int half = (p.width - 240) / 2;
    // The endings _0 and _1 form the names by which Checked and Form_Load find the buttons.
    // Sharing a group box as parent makes the two exclude each other.
    Add_Option(g, QStringLiteral("%1_0").arg(QLatin1String(p.option)), QString::fromUtf8(p.first), 120, 300, half, 300);
    Add_Option(g, QStringLiteral("%1_1").arg(QLatin1String(p.option)), QString::fromUtf8(p.second), 120 + half, 300,
               half, 300);
  }
  QGroupBox* f8 = Add_Frame(f1, QStringLiteral("Frame8"), QStringLiteral("ﾗｲﾝﾃﾞｰﾀ　POINT"), 120, 2340, 5300, 680);
  Add_Check(f8, QStringLiteral("Check1"), QStringLiteral("Pointﾃﾞｰﾀを測点として登録する。"), 120, 300, 5000, 300);
  const char* const buttons1[][2] = {{"CmdLineDEL", "ﾗｲﾝ消去"}, {"CmdDxfDel", "DXF消去"}, {"cmdOK1", "ＯＫ"}};
  for (int i = 0; i < 3; ++i)
    Add_Button(f1, QString::fromLatin1(buttons1[i][0]), QString::fromUtf8(buttons1[i][1]), 120 + i * 1780, 3180, 1660,
               500)
        ->setAutoDefault(false);

  // Takes the same rectangle as Frame1, so only one of the two may be visible at a time.
  QGroupBox* f4 = Add_Frame(this, QStringLiteral("Frame4"), QString(), 120, 60, 5540, 3900);
  const char* const ref_frames[][2] = {{"Frame5", "DXF 座標指示"}, {"Frame6", "現況 座標指示"}};
  for (int f = 0; f < 2; ++f) {
    QGroupBox* g =
        Add_Frame(f4, QString::fromLatin1(ref_frames[f][0]), QString::fromUtf8(ref_frames[f][1]), 120, 120 + f * 1320, 5300, 1200);
    for (int row = 0; row < 2; ++row) {
      const int top = 330 + row * 420;
      Add_Label(g, QStringLiteral("LblX%1_%2").arg(f).arg(row),
                row == 0 ? QStringLiteral("１点目　　Ｘ：") : QStringLiteral("２点目　　Ｘ："), 120, top + 30, 1400, 300);
      Add_Label(g, QStringLiteral("LblY%1_%2").arg(f).arg(row), QStringLiteral("Ｙ："), 3180, top + 30, 420, 300);
      for (int c = 0; c < 2; ++c) {
        // Position in Boxes from frame, row and column: the Y of the second site point is 1 * 4 +
        // 1 * 2 + 1 = 7.
        const int i = f * 4 + row * 2 + c;
        QLineEdit* box = Add_Text(g, QString::fromLatin1(Boxes[i]), 0, c == 0 ? 1520 : 3600, top, 1560, 330);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Text_Box_Handlers h;
        // The handlers run long after the loop has ended, so they hold their own copy of i.
        h.got_focus = [this, i] { Box_Focus(i); };
        // The key comes by reference, and setting it to 0 swallows it. Enter goes on to the next
        // box and from the last one to 確定; other keys must pass the filter.
        h.key_press = [this, i](int& key) {
          if (key == KeyEnter) {
            key = 0;
            if (i < 7) {
              Box(i + 1)->setFocus();
            } else {
              Control<QPushButton>(this, QStringLiteral("cmdOk2"))->setFocus();
            }
          } else if (!Is_Key_Allowed(key, 3)) {
            key = 0;
          }
        };
        Install_Text_Box_Events(box, std::move(h));
      }
    }
  }
  const char* const buttons2[][2] = {{"cmdOk2", "確定"}, {"CmdOK3", "無変換"}, {"cmdOK", "ｷｬﾝｾﾙ"}};
  for (int i = 0; i < 3; ++i)
    Add_Button(f4, QString::fromLatin1(buttons2[i][0]), QString::fromUtf8(buttons2[i][1]), 120 + i * 1780, 3000, 1660,
               500)
        ->setAutoDefault(false);

  const std::pair<const char*, void (frmDxfLoad::*)()> clicks[] = {
      {"cmdLoad", &frmDxfLoad::cmdLoad_Click}, {"CmdDxfDel", &frmDxfLoad::CmdDxfDel_Click},
      {"CmdLineDEL", &frmDxfLoad::CmdLineDEL_Click}, {"cmdOK1", &frmDxfLoad::cmdOK1_Click},
      {"cmdOk2", &frmDxfLoad::cmdOk2_Click}, {"CmdOK3", &frmDxfLoad::CmdOK3_Click},
      {"cmdOK", &frmDxfLoad::cmdOK_Click}};
  // The member pointer is copied into the lambda by name, as a structured binding cannot be
  // captured plainly in C++17.
  for (const auto& [name, slot] : clicks)
    connect(Control<QPushButton>(this, QString::fromLatin1(name)), &QPushButton::clicked, this,
            [this, slot = slot] { (this->*slot)(); });
}

QLineEdit* frmDxfLoad::Box(int i) const { return Control<QLineEdit>(this, QString::fromLatin1(Boxes[i])); }

void frmDxfLoad::Form_Load() {
  // At the observation screen's top right, its frame on the screen and clear
  // of the function keys.
  if (const QWidget* main = parentWidget())
    Keep_Top_Right_Of(this, main, main->findChild<QWidget*>(QStringLiteral("Frame10")));
  for (const char* o : {"Option2_0", "Option1_0", "Option3_0"})
    Control<QRadioButton>(this, QString::fromLatin1(o))->setChecked(true);
  Control<QCheckBox>(this, QStringLiteral("Check1"))->setChecked(false);
  Control<QLineEdit>(this, QStringLiteral("Text1"))->clear();
  Control<QWidget>(this, QStringLiteral("Frame1"))->show();
  Control<QWidget>(this, QStringLiteral("Frame4"))->hide();
  // Sets a first mark at the background as it stands, before any file is loaded.
  Keep_Counts();
}

void frmDxfLoad::Box_Focus(int i) {
  Box(i)->selectAll();
  // Focus decides which point the next click on the plan fills, so typing and picking can be mixed
  // freely.
  PlanTool = Tools[i];
}

// Besides the counts it keeps the entry just past the end of each array. The reads use at(), which
// throws unless the arrays reach index count + 1.
void frmDxfLoad::Keep_Counts() {
  kept_lines_ = DxfLineCount;
  kept_vertices_ = DxfVertexCount;
  kept_points_ = DxfPointCount;
  kept_line_tail_ = DxfLines.at(std::size_t(kept_lines_) + 1);
  kept_vertex_tail_ = DxfVertices.at(std::size_t(kept_vertices_) + 1);
  kept_point_tail_ = DxfPoints.at(std::size_t(kept_points_) + 1);
}

// What was added since the last Keep_Counts falls outside the counts again, and the entry past the
// end gets its kept content back. The kept values do not change, so it may be called more than
// once, as CmdOK3_Click does.
void frmDxfLoad::Restore_Kept_Counts() {
  Set_Dxf_Counts(kept_lines_, kept_vertices_, kept_points_);
  DxfLines[std::size_t(kept_lines_) + 1] = kept_line_tail_;
  DxfVertices[std::size_t(kept_vertices_) + 1] = kept_vertex_tail_;
  DxfPoints[std::size_t(kept_points_) + 1] = kept_point_tail_;
}

void frmDxfLoad::cmdLoad_Click() {
  QString path;
  if (Show_File_Dialog(DialogOpen, QStringLiteral("*.dxf|*.DXF"), path, QString()))
    Control<QLineEdit>(this, QStringLiteral("Text1"))->setText(path);
}

void frmDxfLoad::CmdDxfDel_Click() {
  if (Ask_Message(QStringLiteral("背景に表示している、ＤＸＦデータを消去しますか。"), MsgYesNo) != AnsYes) return;
  Clear_Dxf_Background();
  // The mark has to move to the emptied background; the old one would bring back counts of entries
  // that are gone.
  Keep_Counts();
  Calc_Data_Extents(1);
  Redraw_Plan();
}

void frmDxfLoad::CmdLineDEL_Click() {
  if (Ask_Message(QStringLiteral("ラインデータを消去しますか。"), MsgYesNo) != AnsYes) return;
  Clear_Cad_Lines();
  Redraw_Plan();
}

// Returns whether the background has gained lines or points since the last Keep_Counts: with 40
// lines kept and 55 now, true. That says nothing about an import into line data, and the callers
// of the second step do not use the result. Notes are gathered and shown in one message.
bool frmDxfLoad::Import(Integer fit_mode, bool tell_hidden) {
  const Dxf_Import_Result r =
      Import_Dxf_File(Control<QLineEdit>(this, QStringLiteral("Text1"))->text(), fit_mode, Switches, 1);
  QStringList message;
  if (const QString m = Dxf_Import_Message(r); !m.isEmpty()) message << m;
  // A background loaded while the display of the background is off leaves
  // the plan as it was: the user is told so and where it is switched on.
  const bool added = DxfLineCount > kept_lines_ || DxfPointCount > kept_points_;
  if (tell_hidden && added && DxfImportToBackground == 1 && ShowDxfBackground == 0) message << HiddenBackgroundNote;
  if (!message.isEmpty()) Show_Message(message.join(QStringLiteral("\r\n")));
  return added;
}

void frmDxfLoad::cmdOK1_Click() {
  const QString path = Control<QLineEdit>(this, QStringLiteral("Text1"))->text();
  if (path.isEmpty()) return;
  // A file that is not there, or that gives no drawing (no file it can read,
  // too large, empty, no DXF), is told and leaves the dialog at this step
  // with the background as it was: another file may be chosen.
  if (!File_Exists(Resolve_Path_No_Case(path))) {
    Tell_Refusal(Missing_File_Text(path, Read_Kind::Dxf, QStringLiteral("ファイルがありません。\r\n") + path));
    return;
  }
  // 新規 previews on an empty background; the old one comes back when the
  // file gives nothing.
  std::vector<DxfLineRec> old_lines;
  std::vector<DxfXYRec> old_vertices, old_points;
  // Held apart from the kept members, since Keep_Counts overwrites those before the import is
  // tried.
  const Long old_counts[3] = {DxfLineCount, DxfVertexCount, DxfPointCount};
  const bool renew = Checked(this, "Option2_0");
  if (renew) {
    // Swapping puts the old drawing aside without copying it but leaves the arrays empty.
    // Clear_Dxf_Background must therefore run before Keep_Counts reads its entries past the end.
    old_lines.swap(DxfLines);
    old_vertices.swap(DxfVertices);
    old_points.swap(DxfPoints);
    Clear_Dxf_Background();
  }
  // The factor is metres per drawing unit, so 12500 in a millimetre drawing stands for 12.5 m.
  DxfUnitFactor = Checked(this, "Option1_0") ? 1.0 : 0.001;
  // The preview goes to the background whatever target is chosen; Set_Targets applies the choice
  // in the second step.
  DxfImportToBackground = 1;
  // Has to come after the clearing and before the import, as Import measures its gain from here.
  // With 新規 the mark is the emptied background, and later restores return to that.
  Keep_Counts();
  if (!Import(4, true)) {
    // 新規 gets its old arrays and counts back whole, while 追加 only drops what was appended.
    if (renew) {
      DxfLines.swap(old_lines);
      DxfVertices.swap(old_vertices);
      DxfPoints.swap(old_points);
      Set_Dxf_Counts(old_counts[0], old_counts[1], old_counts[2]);
    } else {
      Restore_Kept_Counts();
    }
    // Moves the mark back to the restored background, ready for another file.
    Keep_Counts();
    Redraw_Plan();
    return;
  }
  QWidget* f4 = Control<QWidget>(this, QStringLiteral("Frame4"));
  f4->move(Control<QWidget>(this, QStringLiteral("Frame1"))->pos());
  f4->show();
  Control<QWidget>(this, QStringLiteral("Frame1"))->hide();
  Redraw_Plan();
  // Comes after Frame4 is visible, so that the focus takes hold and Box_Focus arms the tool for
  // the first point.
  Box(0)->setFocus();
}

// Passes the choices made in the first step to the shared settings the import works with, so it
// has to run before the second import.
void frmDxfLoad::Set_Targets() {
  DxfImportToBackground = Checked(this, "Option3_0") ? 1 : 0;
  if (DxfImportToBackground == 0) CurPointName = Get_Next_Point_Name(QStringLiteral("0"));
  DxfPointsAsSurveyPoints = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check1")));
}

void frmDxfLoad::cmdOk2_Click() {
  Set_Targets();
  Double values[8];
  for (int i = 0; i < 8; ++i) {
    const QString text = Box(i)->text();
    // One empty box ends the attempt with the dialog still open. The numbers are collected first,
    // so TwoPointFit is not left half filled.
    if (text.isEmpty()) return;
    values[i] = Leading_Number(text);
  }
  for (int i = 0; i < 8; ++i) TwoPointFit[1][Slots[i]] = values[i];
  // Takes the preview away before the file is read again; otherwise the drawing would stand in the
  // background twice, fitted and unfitted.
  Restore_Kept_Counts();
  Set_Dxf_Fit_Scale();
  Import(1);
  // When the lines were meant for the line data, the background is set back to what it was before
  // the preview.
  if (DxfImportToBackground == 0) Restore_Kept_Counts();
  Redraw_Plan();
  close();
}

void frmDxfLoad::CmdOK3_Click() {
  Set_Targets();
  // For the background the preview already is the result and simply stays. For line data it is
  // removed and the file read again into the other target.
  if (DxfImportToBackground == 0) {
    Restore_Kept_Counts();
    Calc_Data_Extents(1);
    Import(4);
    Restore_Kept_Counts();
  }
  Redraw_Plan();
  close();
}

void frmDxfLoad::cmdOK_Click() {
  // Cancelling drops the preview but keeps what the background held at the last mark.
  Restore_Kept_Counts();
  Calc_Data_Extents(1);
  Redraw_Plan();
  close();
}

void frmDxfLoad::Pick_Dxf_Ref_Point(Byte tool, Double x, Double y) {
  if (tool < 32 || tool > 35) return;
  // Tools 32 and 33 look for a vertex of the drawing, 34 and 35 for a point of the site. The
  // snapped position is what goes into the boxes and under the circle.
  if (tool <= 33) {
    Snap_To_Dxf_Vertex(x, y);
  } else {
    Snap_To_Site_Point(x, y);
  }
  // Tool 34 gives 4, so the click fills txtGX1 and the box after it.
  const int first = (tool - 32) * 2;
  // The box keeps three decimals, and cmdOk2_Click reads its number back from this text.
  Box(first)->setText(Format_Decimals(x, 3));
  Box(first + 1)->setText(Format_Decimals(y, 3));
  // After the last point nothing moves on: tool 35 stays armed, and another click replaces the
  // second site point.
  if (tool < 35) Box(first + 2)->setFocus();
  // The box that takes the focus arms its own tool; so does one focused already.
  if (tool < 35) PlanTool = Tools[first + 2];
  Plan_Picture& picture = PicMain_Picture();
  picture.fill_solid = false;
  picture.fore_color = 0x0000FF;
  if (Main_Screen* s = Current_Main_Screen()) s->Plan().Draw_Point_Circle(x, y, 8, 0x0000FF);
}

void frmDxfLoad::closeEvent(QCloseEvent* event) {
  Form_Unload();
  event->accept();
}

void frmDxfLoad::Form_Unload() {
  // Lets the clean-up run only once, so a second close cannot disarm a tool chosen in the
  // meantime.
  if (unloaded_) return;
  unloaded_ = true;
  // Clears the pointer only while it still names this dialog, so a newer one is left alone.
  if (TheDialog == this) TheDialog = nullptr;
  PlanTool = ToolNone;
}

frmDxfLoad* Loaded_frmDxfLoad() { return TheDialog.data(); }

void Show_frmDxfLoad(QWidget* main_form) {
  // Every showing starts afresh.
  Unload_frmDxfLoad();
  // Stored before Form_Load, so the dialog can be found through Loaded_frmDxfLoad from then on.
  TheDialog = new frmDxfLoad(main_form);
  TheDialog->Form_Load();
  TheDialog->show();
  Set_Form_Topmost(1, TheDialog);
}

void Unload_frmDxfLoad() {
  if (TheDialog) {
    // Closing runs Form_Unload, which clears TheDialog, so the pointer has to be held here for the
    // delete. The deletion Qt schedules on close is only deferred, and destroying the object now
    // cancels it.
    frmDxfLoad* d = TheDialog.data();
    d->close();
    delete d;
  }
}

void Pick_Dxf_Ref_Point(Byte tool, Double x, Double y) {
  // A click that arrives with no dialog open is ignored.
  if (frmDxfLoad* d = Loaded_frmDxfLoad()) d->Pick_Dxf_Ref_Point(tool, x, y);
}

}  // namespace brolvex
