/*
 * Places a background picture on the plan. Place_Map_Background loads the chosen file and either
 * positions it at once from its world file or opens the dialog, where the user points out two
 * spots in the picture and gives their coordinates. The buttons and boxes steer this by setting
 * PlanTool; taps on the plan come back through Take_Point, and MapPickDone tells cmdOK_Click
 * whether both spots in the picture have been indicated. BackImagePlacing stays 1 from the loading
 * of the picture until the placement ends, by confirming, by closing the dialog or by a failure.
 */
#include "plan/frmMapZahyo.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Files.h"
#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/Plan_Tools.h"
#include "geodesy/PlaneRect.h"
#include "instruments/Link_State.h"
#include "plan/CadPalette.h"
#include "plan/MapGeoref.h"
#include "plan/MapImages.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"
#include "plan/PlanView.h"
#include "platform/File_Dialog.h"
#include "platform/Key_Filter.h"
#include "platform/Messages.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// The one open dialog. Form_Unload clears it at once, because the destruction that follows a close
// comes later.
QPointer<frmMapZahyo> TheDialog;

constexpr Double PiValue = 3.14159265358979;
// The slot of the picture under placement.
constexpr int ImageSlot = 1;
// The order is X then Y of point 1, then of point 2. Point p (0 or 1) therefore has boxes p * 2
// and p * 2 + 1, the same layout as a row of MapRefPoints.
const char* const Boxes[] = {"ZahyoX1", "ZahyoY1", "ZahyoX2", "ZahyoY2"};

QLineEdit* Box(const QWidget* form, int i) { return Control<QLineEdit>(form, QString::fromLatin1(Boxes[i])); }

// Site plane coordinates from latitude and longitude in radians.
void To_Plane(Double latitude, Double longitude, Double& x, Double& y) {
  Double scale = 0, conv = 0;
  x = y = 0;
  // Mode 0 goes from latitude and longitude to plane coordinates; Option1_Click uses mode 1 for
  // the way back.
  Convert_BL_XY(0, CoordZone, latitude, longitude, x, y, scale, conv);
}

}  // namespace

frmMapZahyo::frmMapZahyo(QWidget* main_form) : QWidget(main_form, Qt::Tool) {
  setObjectName(QStringLiteral("frmMapZahyo"));
  setWindowTitle(QStringLiteral("地図座標指示"));
  // Closing destroys the dialog, so a pointer to it must not be kept past close().
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(Gothic_Font());
  resize(Twips_To_Pixels(4320), Twips_To_Pixels(3780));
  const char* const frames[][2] = {{"Frame1", "画像１点目の座標"}, {"Frame2", "画像２点目の座標"}};
  const char* const labels[][2] = {{"Label2", "Label3"}, {"Label5", "Label6"}};
  for (int f = 0; f < 2; ++f) {
    QGroupBox* frame = Add_Frame(this, QString::fromLatin1(frames[f][0]), QString::fromUtf8(frames[f][1]), 120,
                                 120 + f * 1080, 2640, 1000);
    for (int r = 0; r < 2; ++r) {
      Add_Label(frame, QString::fromLatin1(labels[f][r]), QString(), 120, 300 + r * 340, 700, 255);
      QLineEdit* box = Add_Text(frame, QString::fromLatin1(Boxes[f * 2 + r]), 15, 840, 270 + r * 340, 1680, 300);
      box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const int which = f + 1;
      // Enter walks the boxes in a ring: from box 0 to 1, 2 and 3, and from 3, as (3 + 1) % 4 = 0,
      // back to the first.
      const int next = (f * 2 + r + 1) % 4;
      Text_Box_Handlers h;
      h.got_focus = [this, which] { Box_Focus(which); };
      h.key_press = [this, next](int& key) {
        if (key == KeyEnter) {
          key = 0;
          Box(this, next)->setFocus();
        } else if (!Is_Key_Allowed(key, 3)) {
          key = 0;
        }
      };
      Install_Text_Box_Events(box, std::move(h));
    }
  }
  QGroupBox* options = Add_Frame(this, QStringLiteral("Frame3"), QStringLiteral("入力座標"), 120, 2280, 2640, 1320);
  const char* const captions[] = {"平面座標", "緯度、経度 60進", "緯度、経度 10進"};
  for (int i = 0; i < 3; ++i) {
    QRadioButton* o = Add_Option(options, QStringLiteral("Option1_%1").arg(i), QString::fromUtf8(captions[i]), 120,
                                 300 + i * 320, 2400, 280);
    // clicked comes from the user and not from setChecked, which is why Form_Load and Take_Point
    // call Option1_Click themselves after checking a button.
    connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  const char* const buttons[][2] = {{"cmd1Ten", "画像１点目指示"}, {"cmd2Ten", "画像２点目指示"},
                                    {"cmdOK", "ＯＫ"}, {"Cmdcancel", "ｷｬﾝｾﾙ"}};
  for (int i = 0; i < 4; ++i) {
    QPushButton* b =
        Add_Button(this, QString::fromLatin1(buttons[i][0]), QString::fromUtf8(buttons[i][1]), 2880, 180 + i * 620, 1320, 500);
    b->setAutoDefault(false);
  }
  connect(Control<QPushButton>(this, QStringLiteral("cmd1Ten")), &QPushButton::clicked, this, [this] { cmd1Ten_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("cmd2Ten")), &QPushButton::clicked, this, [this] { cmd2Ten_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("cmdOK")), &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("Cmdcancel")), &QPushButton::clicked, this,
          [this] { Cmdcancel_Click(); });
}

void frmMapZahyo::Form_Load() {
  // Half over the main window's right edge at its top, clear of the
  // function keys and kept on the screen.
  if (QWidget* main = parentWidget()) {
    const QRect g = main->frameGeometry();
    // The dialog's middle lies on the main window's right edge. With a main window at x 0, 1000
    // wide, and a dialog 288 wide, x is 1000 - 144 = 856 before Keep_Frame_At adjusts it.
    Keep_Frame_At(this, QPoint(g.x() + g.width() - width() / 2, g.y()), main,
                  main->findChild<QWidget*>(QStringLiteral("Frame10")));
  }
  CancelFlag = -1;
  Control<QRadioButton>(this, QStringLiteral("Option1_0"))->setChecked(true);
  option_ = -1;
  Option1_Click(0);
  PlanTool = ToolMapRefPoint1;
  // Both spots must be indicated anew for each picture; cmdOK_Click goes no further until both
  // flags are 1.
  MapPickDone[0] = MapPickDone[1] = 0;
}

void frmMapZahyo::Box_Focus(int which) {
  if (QLineEdit* b = qobject_cast<QLineEdit*>(focusWidget())) b->selectAll();
  // Entering a box also arms the plan: the next tap is taken as the reference point that this box
  // belongs to.
  PlanTool = which == 1 ? 53 : 54;
}

void frmMapZahyo::cmd1Ten_Click() { PlanTool = ToolMapImagePoint1; }
void frmMapZahyo::cmd2Ten_Click() { PlanTool = ToolMapImagePoint2; }

// Changes the meaning of the four boxes. What was typed is not converted: plane input starts with
// empty boxes, while the two latitude and longitude forms are filled from the points stored in
// MapRefPoints.
void frmMapZahyo::Option1_Click(int index) {
  option_ = index;
  const bool plane = index == 0;
  for (const char* l : {"Label2", "Label5"})
    Control<QLabel>(this, QString::fromLatin1(l))->setText(plane ? QStringLiteral("Ｘ座標") : QStringLiteral("緯 度"));
  for (const char* l : {"Label3", "Label6"})
    Control<QLabel>(this, QString::fromLatin1(l))->setText(plane ? QStringLiteral("Ｙ座標") : QStringLiteral("経 度"));
  if (plane) {
    for (int i = 0; i < 4; ++i) Box(this, i)->clear();
    return;
  }
  for (int p = 0; p < 2; ++p) {
    Double x = MapRefPoints[ImageSlot][p * 2], y = MapRefPoints[ImageSlot][p * 2 + 1];
    Double lat = 0, lon = 0, scale = 0, conv = 0;
    Convert_BL_XY(1, CoordZone, lat, lon, x, y, scale, conv);
    // The conversion gives radians. Thirty-five and a half degrees is written 35.30 in the
    // ddd.mmss form of option 1 and 35.5 in the decimal form of option 2.
    const Double a = index == 1 ? Convert_To_Dms(1, lat) : lat / PiValue * 180;
    const Double b = index == 1 ? Convert_To_Dms(1, lon) : lon / PiValue * 180;
    Box(this, p * 2)->setText(General_Number_Text(a));
    Box(this, p * 2 + 1)->setText(General_Number_Text(b));
  }
}

// The results are written only when all four boxes could be read; on false the caller's variables
// are untouched and must not be used.
bool frmMapZahyo::Read_Points(Double& x1, Double& y1, Double& x2, Double& y2) {
  // Each box as a typed coordinate: empty or unreadable is refused in words,
  // never taken as 0, and its box takes the focus.
  static const char* const labels[] = {"Label2", "Label3", "Label5", "Label6"};
  Double v[4];
  for (int i = 0; i < 4; ++i) {
    QString what = Control<QLabel>(this, QString::fromLatin1(labels[i]))->text();
    // The caption serves as the coordinate's name in the refusal, so its layout space is taken
    // out: "緯 度" becomes "緯度".
    what.remove(u' ');
    QString why;
    const auto read = Read_Typed_Coordinate(Box(this, i)->text(), what, why);
    if (!read) {
      Tell_Refusal(why);
      Box(this, i)->setFocus();
      return false;
    }
    v[i] = *read;
  }
  if (option_ == 1 || option_ == 2) {
    // Both angle forms become radians first, as To_Plane expects; 90 decimal degrees give 90 / 180
    // * PiValue, about 1.5708.
    for (Double& a : v) a = option_ == 1 ? Convert_Dms_To_Rad(a) : a / 180 * PiValue;
    To_Plane(v[0], v[1], x1, y1);
    To_Plane(v[2], v[3], x2, y2);
    return true;
  }
  x1 = v[0];
  y1 = v[1];
  x2 = v[2];
  y2 = v[3];
  return true;
}

void frmMapZahyo::cmdOK_Click() {
  // A missing spot is not reported in words; the focus moves to the button that starts its
  // indication, the first point before the second.
  if (MapPickDone[0] != 1) {
    Control<QPushButton>(this, QStringLiteral("cmd1Ten"))->setFocus();
    return;
  }
  if (MapPickDone[1] != 1) {
    Control<QPushButton>(this, QStringLiteral("cmd2Ten"))->setFocus();
    return;
  }
  Double x1, y1, x2, y2;
  if (!Read_Points(x1, y1, x2, y2)) return;
  // Stored before the tilt and placement checks. If the placement is then refused and the dialog
  // stays open, Option1_Click can still show these points as latitude and longitude.
  Double* ref = MapRefPoints[ImageSlot];
  ref[0] = x1;
  ref[1] = y1;
  ref[2] = x2;
  ref[3] = y2;

  bool use = true;
  const Double tilt = Map_Tilt_Degrees(x1, y1, x2, y2);
  // The tilt counts in both directions: -6 asks for confirmation as 6 does, while exactly 5 passes
  // without a question.
  if (std::fabs(tilt) > 5) {
    const QString q = QStringLiteral("  画像が") + Map_Tilt_Text(tilt) + QStringLiteral(" 度傾いています。\r\n") +
                      QStringLiteral("  このまま使用しますか。");
    use = Ask_Message(q, MsgYesNo, QStringLiteral("　確　認　 ")) == AnsYes;
  }
  if (use) {
    Double top_x, left_y, bottom_x, right_y;
    // No placement can be computed from these points, so the dialog stays open for other values
    // and nothing below has been changed.
    if (!Compute_Map_Placement(x1, y1, x2, y2, top_x, left_y, bottom_x, right_y)) {
      Box(this, 0)->setFocus();
      return;
    }
    // X runs up the plan and Y across it, so the left and right edges are Y values and the top and
    // bottom edges X values. TwoPointFit takes them as left, top, right, bottom.
    TwoPointFit[1][0] = left_y;
    TwoPointFit[1][1] = top_x;
    TwoPointFit[1][2] = right_y;
    TwoPointFit[1][3] = bottom_x;
    BackImageTopX = top_x;
    BackImageLeftY = left_y;
    BackImageBottomX = bottom_x;
    BackImageRightY = right_y;
    Calc_Data_Extents(1);
    Save_Map_Info();   // reports a failure itself; the old files stay
  }
  // The end of the placement: the site's background as stored now.
  BackImagePlacing = 0;
  Set_Hourglass(0);
  Load_Background_Image();
  Fit_Plan_View();
  close();
}

void frmMapZahyo::Cmdcancel_Click() {
  BackImageState = 0;
  // The rest of the ending, PlanTool and BackImagePlacing, is done by Form_Unload through
  // closeEvent.
  close();
}

void frmMapZahyo::Take_Point(Byte tool, Double x, Double y) {
  // A tap near no point is taken where it is.
  const Long i = Find_Nearest_Point(x, y, Pick_Miss::Quiet);
  // A positive index is a registered point, whose exact coordinates replace those of the tap.
  if (i > 0) {
    x = PointX[i];
    y = PointY[i];
  }
  Draw_Plan(-1);
  // A tap yields plane coordinates, so the input form is switched to match. This empties all four
  // boxes, including the other point's latitude and longitude, and so has to come before the new
  // values are written.
  if (option_ != 0) {
    Control<QRadioButton>(this, QStringLiteral("Option1_0"))->setChecked(true);
    Option1_Click(0);
  }
  const int first = tool == 53 ? 0 : 2;
  Box(this, first)->setText(Format_Decimals(x, 3));
  Box(this, first + 1)->setText(Format_Decimals(y, 3));
  // Comes after Draw_Plan, since a redraw following it could paint over the mark.
  Mark_Reference_Point(x, y);
  PlayBeep(1);
  if (tool == 53) {
    Box(this, 2)->setFocus();
    PlanTool = ToolMapRefPoint2;   // as the second point's box does when it takes the focus
  } else {
    // With both points given, the tool is put away so that a further tap does not overwrite the
    // second one.
    PlanTool = ToolNone;
  }
}

void frmMapZahyo::closeEvent(QCloseEvent* event) {
  Form_Unload();
  event->accept();
}

void frmMapZahyo::Form_Unload() {
  // A close event can arrive more than once; the shared state is reset only the first time, so a
  // later one cannot switch off a tool chosen since.
  if (unloaded_) return;
  unloaded_ = true;
  if (TheDialog == this) TheDialog = nullptr;
  BackImagePlacing = 0;
  PlanTool = ToolNone;
}

frmMapZahyo* Loaded_frmMapZahyo() { return TheDialog.data(); }

void Show_frmMapZahyo(QWidget* main_form) {
  if (!TheDialog) {
    TheDialog = new frmMapZahyo(main_form);
    TheDialog->Form_Load();
  }
  TheDialog->show();
  Set_Form_Topmost(1, TheDialog);
}

void Unload_frmMapZahyo() {
  if (TheDialog) {
    // close() runs closeEvent, which empties TheDialog. The delete below then gets a null pointer
    // and does nothing, and the dialog is destroyed through WA_DeleteOnClose.
    TheDialog->close();
    delete TheDialog.data();
  }
}

void Place_Map_Background() {
  QString path;
  if (!Show_File_Dialog(DialogOpen, QStringLiteral("画像(*.Jpg;*.bmp;)|*.jpg;*.bmp;"), path, QString())) return;
  // Kept so that a picture that cannot be loaded leaves path, state and visibility as they were. A
  // cancelled file dialog has returned before any of them changed.
  const QString old_path = MapImagePath;
  const Integer old_state = BackImageState;
  const Byte old_show = ShowMap;
  auto restore = [&] {
    MapImagePath = old_path;
    BackImageState = old_state;
    ShowMap = old_show;
    BackImagePlacing = 0;
    Set_Hourglass(0);
  };
  MapImagePath = path;
  BackImageState = 1;
  ShowMap = 1;
  BackImagePlacing = 1;
  if (path.toUpper().contains(QLatin1String(".JPG"))) {
    // The world file is sought beside the picture under the same name: "area.v2.jpg" gives
    // "area.v2.jgw", as only the part after the last dot is exchanged.
    const QString world = path.left(path.lastIndexOf(u'.') + 1) + QStringLiteral("jgw");
    if (File_Exists(Resolve_Path_No_Case(world))) {
      const bool placed = Load_World_File_Image(path, world);
      if (!placed) restore();
      // Placed or not, the background is the site's as stored now.
      Load_Background_Image();
      Fit_Plan_View();
      BackImagePlacing = 0;
      Set_Hourglass(0);
      return;
    }
  }
  if (!Load_Map_Image(path, 0)) {
    restore();
    return;
  }
  // The view is fitted before the dialog opens, so the picture can be seen for pointing out the
  // spots. BackImagePlacing stays 1 here; the dialog clears it when it ends.
  Fit_Plan_View();
  Set_Hourglass(0);
  Main_Screen* s = Current_Main_Screen();
  Show_frmMapZahyo(s ? s->Form() : nullptr);
}

}  // namespace brolvex
