/*
 * Lets the user choose a part drawing and pick two of its segment ends as base points. A click in
 * the file list has the reader fill the plot list, the picture drawing_ and the scale view_;
 * releases on the preview are then turned into world positions and snapped to segment ends.
 * Results leave through globals: PlotX3/Y3, PlotX4/Y4, PartFilePath and CancelFlag, which stays -1
 * unless Command1_Click accepts. Form_Load must run before the dialog is used, and choosing
 * another file discards the points picked so far.
 */
#include "plan/Gzu_Open_gui.h"

#include <QCloseEvent>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanPicture.h"
#include "platform/Messages.h"
#include "platform/Read_Limits.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {

// The preview Picture1: the part in the plot list, white, with the base points.
class Part_Preview final : public QWidget {
 public:
  Part_Preview(gzu_open* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPointF w = form_->Preview_To_World(e->position());
    form_->Picture1_MouseUp(w.x(), w.y());
  }

 private:
  gzu_open* form_;
};

namespace {

// A drawing that could not be opened, with the words why when a read refused it.
void Show_Part_File_Refused() {
  // Without a reason the standard message stands alone; otherwise the reason follows on a line of
  // its own.
  const QString why = Take_Read_Refusal();
  Show_Message(why.isEmpty() ? PartFileRefusedMessage : PartFileRefusedMessage + QStringLiteral("\r\n") + why);
}


// folder_ is joined to item names by plain concatenation, so it must end with a slash. "C:/parts"
// becomes "C:/parts/", while a root such as "C:/" stays as it is.
QString With_Slash(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

gzu_open::gzu_open(QWidget* parent) : Form_Dialog(QStringLiteral("gzu_open"), QStringLiteral("部品読込"), parent) {
  resize(Twips_To_Pixels(8400), Twips_To_Pixels(5400));
  QComboBox* drives = Add_Combo(this, QStringLiteral("Drive1"), 120, 120, 3000, 300);
  for (const QFileInfo& d : QDir::drives()) drives->addItem(d.absolutePath());
  Add_List(this, QStringLiteral("Dir1"), 120, 540, 3000, 2100);
  Add_List(this, QStringLiteral("File1"), 120, 2760, 3000, 2100);
  preview_ = new Part_Preview(this, this);
  preview_->setGeometry(Twips_To_Pixels(3300), Twips_To_Pixels(120), Twips_To_Pixels(4920), Twips_To_Pixels(4320));
  // A QImage made from a size has undefined pixels, so it is filled before the first paint.
  // drawing_ starts as the same white picture.
  preview_->image = QImage(preview_->size(), QImage::Format_RGB32);
  preview_->image.fill(Qt::white);
  drawing_ = preview_->image;
  Add_Button(this, QStringLiteral("Command1"), QStringLiteral("ＯＫ"), 4800, 4620, 1500, 500)->setAutoDefault(false);
  Add_Button(this, QStringLiteral("Command2"), QStringLiteral("ｷｬﾝｾﾙ"), 6600, 4620, 1500, 500)->setAutoDefault(false);

  connect(drives, &QComboBox::activated, this, [this](int) { Drive1_Change(); });
  auto* dirs = Control<QListWidget>(this, QStringLiteral("Dir1"));
  // The argument is a finished string before Dir1_Change clears the list that owns the item. For
  // ".." the absolute path also resolves the step up: "/a/b/.." becomes "/a".
  connect(dirs, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Dir1_Change(item->text() == QStringLiteral("..") ? QDir(folder_ + QStringLiteral("..")).absolutePath()
                                                     : folder_ + item->text());
  });
  auto* files = Control<QListWidget>(this, QStringLiteral("File1"));
  connect(files, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { File1_Click(); });
  connect(files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { File1_DblClick(); });
  connect(Control<QPushButton>(this, QStringLiteral("Command1")), &QPushButton::clicked, this,
          [this] { Command1_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("Command2")), &QPushButton::clicked, this,
          [this] { Command2_Click(); });
}

void gzu_open::Form_Load() {
  if (PartFilePath.isEmpty()) PartFilePath = AppFolder;
  QString start = PartFilePath;
  // PartFilePath may name a file or a folder. "D:/parts/a.dxf" is cut to "D:/parts/"; a text
  // without a slash becomes empty, is no folder, and so leads to AppFolder.
  if (!QFileInfo(start).isDir()) start = start.left(start.lastIndexOf(u'/') + 1);
  // A folder that cannot be read any more: the program folder.
  Dir1_Change(QFileInfo(start).isDir() ? start : AppFolder);
  // Centres the dialog over its parent: a parent 1000 wide at x 100 and a dialog 560 wide give x =
  // 220 + 100 = 320.
  if (const QWidget* main = parentWidget())
    Keep_Frame_At(this, QPoint((main->width() - width()) / 2 + main->x(), (main->height() - height()) / 2 + main->y()),
                  main);
  PlotX1 = PlotY1 = -999;
  // Cancelled is the starting state, so closing the dialog by any way other than an accepted
  // Command1_Click reports no part.
  CancelFlag = -1;
}

// An unreadable drive leaves the lists and folder_ alone, though the combo box goes on showing the
// drive chosen.
void gzu_open::Drive1_Change() {
  const QString drive = Control<QComboBox>(this, QStringLiteral("Drive1"))->currentText();
  if (QDir(drive).isReadable()) Dir1_Change(drive);
}

void gzu_open::Dir1_Change(const QString& folder) {
  const QDir dir(folder);
  // A folder that cannot be read keeps the lists on the previous one.
  if (!dir.exists() || !dir.isReadable()) return;
  folder_ = With_Slash(dir.absolutePath());
  auto* dirs = Control<QListWidget>(this, QStringLiteral("Dir1"));
  dirs->clear();
  // entryList is told to leave out "..", so the way up is added by hand as the first entry, except
  // at a root.
  if (!dir.isRoot()) dirs->addItem(QStringLiteral(".."));
  dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
  auto* files = Control<QListWidget>(this, QStringLiteral("File1"));
  files->clear();
  // The pattern matches without regard to case.
  for (const QString& f : QDir(folder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (f.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) files->addItem(f);
}

// With no current item, as after the list was refilled, PartFilePath keeps its former value.
void gzu_open::Set_Path_From_List() {
  auto* files = Control<QListWidget>(this, QStringLiteral("File1"));
  if (QListWidgetItem* item = files->currentItem()) PartFilePath = folder_ + item->text();
}

void gzu_open::File1_Click() {
  Set_Path_From_List();
  // Records that a file was chosen, not that it was read. After a refused read Command1_Click
  // still stops at the base points, which have just been reset.
  PartFileRead = -1;
  PartBase2Set = PartBase1Set = PartPickCount = 0;
  if (PartFilePath.right(3).toUpper() == QStringLiteral("DXF")) {
    Set_Hourglass(1);
    // The reader fits the picture to the drawing and draws all of it.
    const bool read = Services().Read_Dxf_File(&drawing_, PartFilePath, view_);
    if (read) Draw_Part_Preview();
    else CancelFlag = -1;
    // The busy cursor ends before the refusal is shown, since that message waits for the user.
    Set_Hourglass(0);
    if (!read) Show_Part_File_Refused();
  } else if (PartFilePath.right(3).toUpper() == QStringLiteral("JWC")) {
    // A Jw_cad drawing is drawn on the preview only; the plot list stays empty.
    const bool read = Services().Read_Jwc_File(&preview_->image, 0);
    // Draw_Part_Preview starts from drawing_, so the new picture is kept there too; otherwise the
    // next redraw would bring back the former one.
    drawing_ = preview_->image;
    preview_->update();
    if (!read) Show_Part_File_Refused();
  }
}

void gzu_open::File1_DblClick() {
  Set_Path_From_List();
  Command1_Click();
}

// World X runs along the picture's height and Y along its width. With top 100, height -100 and a
// preview 288 pixels high, pixel row 72 gives X = 100 - 25 = 75. Before any fit the pixels
// themselves count, with the axes swapped.
QPointF gzu_open::Preview_To_World(QPointF p) const {
  if (view_.pixels) return QPointF(p.y(), p.x());
  return QPointF(view_.top + p.y() / preview_->height() * view_.height,
                 view_.left + p.x() / preview_->width() * view_.width);
}

// Exact inverse of Preview_To_World: it takes X, Y and returns across, down, hence the swapped
// order.
QPointF gzu_open::World_To_Preview(Double x, Double y) const {
  if (view_.pixels) return QPointF(y, x);
  return QPointF((y - view_.left) / view_.width * preview_->width(),
                 (x - view_.top) / view_.height * preview_->height());
}

// Scaled by the width alone: 10 units in a view 200 wide on 400 pixels are 20 pixels. A zero width
// returns the length unchanged rather than dividing by it.
Double gzu_open::Preview_Length(Double d) const {
  return view_.pixels || view_.width == 0 ? d : d / view_.width * preview_->width();
}

void gzu_open::Draw_Part_Preview() {
  QImage& img = preview_->image;
  // Starting from the unmarked drawing removes the earlier marks. The two images share pixels only
  // until the painter opens img, which then gets its own copy, so drawing_ stays unmarked.
  img = drawing_;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto mark = [&](Double x, Double y, const QColor& colour, const QString& text) {
    p.setPen(colour);
    const QPointF c = World_To_Preview(x, y);
    // The circle grows with the scale but never falls below 3 pixels, so a base point stays
    // visible on a large drawing.
    const Double rad = Preview_Length(0.5 * PreviewTolerance);
    p.drawEllipse(c, std::max(rad, 3.0), std::max(rad, 3.0));
    p.drawText(World_To_Preview(x + 2 * PreviewTolerance, y), text);
  };
  // The two flags use different values for "set", 1 here and -1 for the second point;
  // Picture1_MouseUp and Command1_Click rely on the same values.
  if (PartBase1Set == 1) mark(PlotX3, PlotY3, Qt::red, QStringLiteral("1"));
  if (PartBase2Set == -1) mark(PlotX4, PlotY4, Qt::blue, QStringLiteral("2"));
  // update() only queues the repaint, so the painter above has ended before paintEvent reads the
  // image.
  preview_->update();
}

// Compares both ends of the plot records with Shape 1, counted from 1; of equally near ends the
// first found wins. On 0 the caller's x and y are untouched.
Integer gzu_open::Find_Part_Endpoint(Double& x, Double& y, Double factor) const {
  Integer best = 0;
  Double best_d = 0, bx = 0, by = 0;
  for (Long i = 1; i <= PlotLineCount && i < Long(PlotLine.size()); ++i) {
    const PlotLineRec& r = PlotLine[i];
    if (r.Shape != 1) continue;
    for (int e = 0; e < 2; ++e) {
      const Double ex = e == 0 ? r.X1 : r.X2, ey = e == 0 ? r.Y1 : r.Y2;
      const Double d = Calc_Distance(x, y, ex, ey);
      if (best == 0 || d < best_d) {
        // The record number is capped to fit the 16-bit Integer. Picture1_MouseUp only asks
        // whether it is 0.
        best = Integer(std::min<Long>(i, 32767));
        best_d = d;
        bx = ex;
        by = ey;
      }
    }
  }
  // With factor 100 and a tolerance of 0.5 an end must lie closer than 50. The negated test also
  // turns away a distance that is not a number.
  if (best == 0 || !(best_d < factor * PreviewTolerance)) return 0;
  x = bx;
  y = by;
  return best;
}

void gzu_open::Picture1_MouseUp(Double x, Double y) {
  if (Find_Part_Endpoint(x, y, 100) == 0) return;
  // Picks alternate 1, 2, 1, 2: a third pick moves base point 1 and leaves point 2 set, a fourth
  // moves point 2.
  PartPickCount = PartPickCount == 1 ? 2 : 1;
  PlotX1 = x;
  PlotY1 = y;
  if (PartPickCount == 1) {
    PlotX3 = x;
    PlotY3 = y;
    PartBase1Set = 1;
  } else {
    PlotX4 = x;
    PlotY4 = y;
    PartBase2Set = -1;
  }
  Draw_Part_Preview();
}

void gzu_open::Command1_Click() {
  if (PartFileRead != -1) {
    Tell_Refusal(QStringLiteral("部品ファイルを選択してください。"));
    return;
  }
  // The second point can only be set after the first, so this one test covers both.
  if (PartBase2Set != -1) {
    Tell_Refusal(QStringLiteral("部品の基準点を２点指示してください。"));
    return;
  }
  CancelFlag = 0;
  accept();
}

void gzu_open::Command2_Click() {
  PlotX1 = PlotY1 = 0;
  CancelFlag = -1;
  reject();
}

// Reached from done, from closeEvent and from Open_Drawing_Part; the flag lets only the first call
// act. Afterwards PartFilePath holds the folder alone, "D:/parts/" for "D:/parts/a.dxf", and no
// longer names the part file.
void gzu_open::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // The next opening starts in the folder of this part.
  PartFilePath = PartFilePath.left(PartFilePath.lastIndexOf(u'/') + 1);
}

void gzu_open::done(int result) {
  Form_Unload();
  Form_Dialog::done(result);
}

void gzu_open::closeEvent(QCloseEvent* event) {
  Form_Unload();
  Form_Dialog::closeEvent(event);
}

// Without a main screen the dialog has no parent and Form_Load skips the centring. The answer is
// taken from the global CancelFlag, not from the dialog's result code.
bool Open_Drawing_Part() {
  Main_Screen* s = Current_Main_Screen();
  gzu_open form(s ? s->Form() : nullptr);
  Run_Modal(form);
  form.Form_Unload();
  return CancelFlag == 0;
}

}  // namespace brolvex
