// frmMain: the relayout of the input area, the key bar, the plan and the
// grid for the window size and the work mode.
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <cmath>

#include "core/State.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/Result_Grids_gui.h"
#include "observation/frmMain.h"

#include "core/Work_Modes.h"
#include "geodesy/frmGPS.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Twips.h"
#include "platform/Window_Place.h"

namespace brolvex {

namespace {


int Bottom(const QWidget* w) { return w->y() + w->height(); }

// The twelve keys keep their width of 1020 twips while the window is wide
// enough; a narrower window (the first start's 640 pixels) shares its width
// among them, so that F12 stays on the screen.
void Fit_Key_Bar(QWidget* bar, int width) {
  static const char* const keys[] = {"cmdZoom",    "cmdZentai", "cmdIn",     "cmDout",  "cmdTouroku", "cmdSetuzoku",
                                     "cmdTourokuTS", "CmdMemo",  "cmdLine",   "cmdF10",  "CmdF11",     "cmdSave"};
  const int key_w = std::max(1, std::min(Twips_To_Pixels(1020), width / 12));
  for (int i = 0; i < 12; ++i)
    if (QWidget* k = bar->findChild<QWidget*>(QString::fromLatin1(keys[i]))) k->setGeometry(i * key_w, 0, key_w, k->height());
  bar->resize(12 * key_w, bar->height());
}

}  // namespace

void frmMain::resize_cmd() {
  if (isMinimized()) return;
  const int window_w = Window_Width_Twips() / TwipsPerPixel;
  const int window_h = Window_Height_Twips() / TwipsPerPixel;
  QWidget* f8 = W("Frame8");
  QWidget* f10 = W("Frame10");

  int bottom;
  const Work_Mode_Row& mode = Current_Work_Mode();
  if (mode.Has(Mode_Trait::Stakeout)) bottom = Bottom(W("Frame1"));
  else if (mode.arrangement == Mode_Arrangement::Gps || mode.arrangement == Mode_Arrangement::LineEdit)
    bottom = f10->height();
  else if (mode.arrangement == Mode_Arrangement::Division) bottom = Bottom(W("Frame12"));
  else bottom = Bottom(f8);
  f10->move(f10->x(), bottom + 2);
  Fit_Key_Bar(f10, std::max(0, window_w - 8));

  const int pic_top = f10->y() + f10->height();
  pic_main_->setGeometry(0, pic_top, std::max(0, window_w - 8), std::max(0, window_h - pic_top - 50));

  Layout_Palette();

  Flex_Grid* g = grid1_;
  int grid_top, grid_h, grid_w;
  if (mode.grid == Mode_Grid::Panel) {
    // The grid ends where the panel's last row begins, which stays free.
    grid_top = f8->y();
    grid_h = W("txtTen")->y();
    grid_w = f8->width() + 8;
  } else if (mode.grid == Mode_Grid::Level_Book) {
    grid_top = g->y();
    grid_h = g->height();
    grid_w = pic_main_->width();
  } else {
    grid_top = pic_top;
    grid_h = pic_main_->height() - 10;
    grid_w = pic_main_->width();
  }
  g->setGeometry(1, grid_top, grid_w, std::max(0, grid_h));

  if (widget::Visible(g) && mode.grid == Mode_Grid::Side_List) {
    const int list_w = (WorkMode == ModeCoordArea ? 4650 : 6120) / TwipsPerPixel + 25;
    g->resize(list_w, g->height());
    const int left = g->x() + g->width() + 2;
    pic_main_->setGeometry(left, pic_main_->y(), std::max(0, pic_main_->width() - g->width() - 2),
                           pic_main_->height());
    GridVisibleRows = Grid_Visible_Rows(g);
  }

  // The busy label keeps its place over the plan; where the input area, the
  // key bar or a side list reach past it, it moves onto the plan beside or
  // below them, so that it covers no key or field while it shows.
  QWidget* busy = W("LblMax");
  busy->move(std::max(Twips_To_Pixels(1500), pic_main_->x() + 4), std::max(Twips_To_Pixels(1500), pic_main_->y() + 4));

  PlanPicLeft = pic_main_->x();
  PlanPicTop = pic_main_->y();
  PlanPicWidth = pic_main_->width();
  PlanPicHeight = pic_main_->height();

  W("picGtr")->setGeometry(pic_main_->geometry());
  QWidget* line2 = W("Line2");
  line2->resize(Window_Width_Twips(), line2->height());

  // The GPS panel follows the screen's top right corner and its key bar.
  if (frmGPS* gps = Loaded_frmGPS()) gps->Place_Beside(this);
}

// The busy label, as it shows, moves below a floating panel of this screen
// that lies over it (the line-editing panel at the screen's top right),
// staying on the plan.
void frmMain::Keep_Busy_Label_Clear() {
  QWidget* busy = W("LblMax");
  QWidget* holder = busy->parentWidget();
  for (QWidget* panel : QApplication::topLevelWidgets()) {
    if (panel == this || panel->parentWidget() != this || !panel->isVisible()) continue;
    const QRect frame = panel->frameGeometry();
    if (!frame.intersects(QRect(holder->mapToGlobal(busy->pos()), busy->size()))) continue;
    const int below = holder->mapFromGlobal(QPoint(0, frame.bottom() + 1)).y() + 4;
    if (below + busy->height() <= pic_main_->y() + pic_main_->height()) busy->move(busy->x(), below);
  }
}

void frmMain::resize_form() {
  resize_cmd();
  // The entry of WorkMode is selected again; an entry that is already
  // chosen raises no click, so a resize never enters a mode by itself. While
  // an entry runs the list already shows the mode being entered, which
  // WorkMode does not name yet: the list is left alone.
  if (!entering_ && WorkMode >= ModeRadial && WorkMode <= combo1_->count()) combo1_->setCurrentIndex(WorkMode - 1);
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (isVisible()) Form_Resize();
}

void frmMain::Form_Resize() {
  if (MainFormBusy != 0) return;
  MainFormBusy = 2;
  resize_form();
  MainFormBusy = 0;
  Plan_Redraw();
}

void frmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window's exposures tell when the window manager has framed it.
  if (QWindow* w = windowHandle()) w->installEventFilter(this);
  Place_Once_Framed();
  if (first_resize_done_) return;
  // The first resize of the shown form selects the entry of the starting
  // mode, and that selection enters it.
  first_resize_done_ = true;
  if (MainFormBusy != 0) return;
  MainFormBusy = 2;
  resize_form();
  MainFormBusy = 0;
  Plan_Redraw();
}

// The client area at the kept outer place, within that frame, on the
// primary screen's free area.
void frmMain::Place_Kept(const QMargins& frame) {
  const QScreen* sc = QGuiApplication::primaryScreen();
  const QRect place = Place_On_Screen(kept_place_, sc ? sc->availableGeometry() : QRect(), frame);
  // A window never sized is shown at its size hint (a few pixels for this
  // form's freely placed controls), even where the kept place matches the
  // size it has before showing: it is sized all the same.
  if (place != geometry() || !testAttribute(Qt::WA_Resized)) setGeometry(place);
}

// The window manager frames a window only after it is shown: the frame is
// known from the first exposure of the framed window on (it may already be
// at the show, where the platform frames windows itself). The first time the
// shown window has a frame it is placed again within it, so that the title
// bar does not push it off the screen. A platform without frames keeps the
// first placement, and a window moved or resized later is let be.
void frmMain::Place_Once_Framed() {
  if (place_framed_ || kept_place_.isNull() || !isVisible()) return;
  const QMargins frame = Frame_Margins(frameGeometry(), geometry());
  if (frame.isNull()) return;
  place_framed_ = true;
  Place_Kept(frame);
  if (frmGPS* gps = Loaded_frmGPS()) gps->Place_Beside(this);
}

}  // namespace brolvex
