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
#include "platform/Twips.h"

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
  preview_->image = QImage(preview_->size(), QImage::Format_RGB32);
  preview_->image.fill(Qt::white);
  Add_Button(this, QStringLiteral("Command1"), QStringLiteral("ＯＫ"), 4800, 4620, 1500, 500)->setAutoDefault(false);
  Add_Button(this, QStringLiteral("Command2"), QStringLiteral("ｷｬﾝｾﾙ"), 6600, 4620, 1500, 500)->setAutoDefault(false);

  connect(drives, &QComboBox::activated, this, [this](int) { Drive1_Change(); });
  auto* dirs = Control<QListWidget>(this, QStringLiteral("Dir1"));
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
  if (!QFileInfo(start).isDir()) start = start.left(start.lastIndexOf(u'/') + 1);
  // A folder that cannot be read any more: the program folder.
  Dir1_Change(QFileInfo(start).isDir() ? start : AppFolder);
  if (const QWidget* main = parentWidget())
    move((main->width() - width()) / 2 + main->x(), (main->height() - height()) / 2 + main->y());
  PlotX1 = PlotY1 = -999;
  CancelFlag = -1;
}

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
  if (!dir.isRoot()) dirs->addItem(QStringLiteral(".."));
  dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
  auto* files = Control<QListWidget>(this, QStringLiteral("File1"));
  files->clear();
  // The pattern matches without regard to case.
  for (const QString& f : QDir(folder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (f.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) files->addItem(f);
}

void gzu_open::Set_Path_From_List() {
  auto* files = Control<QListWidget>(this, QStringLiteral("File1"));
  if (QListWidgetItem* item = files->currentItem()) PartFilePath = folder_ + item->text();
}

void gzu_open::File1_Click() {
  Set_Path_From_List();
  PartFileRead = -1;
  PartBase2Set = PartBase1Set = PartPickCount = 0;
  if (PartFilePath.right(3).toUpper() == QStringLiteral("DXF")) {
    Set_Hourglass(1);
    if (!Services().Read_Dxf_File(PartFilePath)) CancelFlag = -1;
    Fit_Preview();
    Draw_Part_Preview();
    Set_Hourglass(0);
  } else if (PartFilePath.right(3).toUpper() == QStringLiteral("JWC")) {
    // A Jw_cad drawing is drawn on the preview only; the plot list stays empty.
    Services().Read_Jwc_File(&preview_->image, 0);
    preview_->update();
  }
}

void gzu_open::File1_DblClick() {
  Set_Path_From_List();
  Command1_Click();
}

void gzu_open::Fit_Preview() {
  Double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  bool any = false;
  auto take = [&](Double x, Double y) {
    if (!any) {
      min_x = max_x = x;
      min_y = max_y = y;
      any = true;
    }
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  };
  for (Long i = 1; i <= PlotLineCount && i < Long(PlotLine.size()); ++i) {
    const PlotLineRec& r = PlotLine[i];
    if (r.Shape == 1) {
      take(r.X1, r.Y1);
      take(r.X2, r.Y2);
    } else if (r.Shape == 2) {
      take(r.X1 - r.Size, r.Y1 - r.Size);
      take(r.X1 + r.Size, r.Y1 + r.Size);
    }
  }
  const Double w = preview_->width(), h = preview_->height();
  const Double span_x = any ? std::max(max_x - min_x, 1e-9) : 1, span_y = any ? std::max(max_y - min_y, 1e-9) : 1;
  // A tenth of the picture left free around the part.
  scale_ = std::min(w * 0.9 / span_y, h * 0.9 / span_x);
  origin_y_ = (any ? min_y : 0) - (w / scale_ - span_y) / 2;
  origin_x_ = (any ? min_x : 0) - (h / scale_ - span_x) / 2;
  PreviewTolerance = Double(10) / TwipsPerPixel / scale_;
}

QPointF gzu_open::Preview_To_World(QPointF p) const {
  return QPointF(origin_x_ + (preview_->height() - p.y()) / scale_, origin_y_ + p.x() / scale_);
}

QPointF gzu_open::World_To_Preview(Double x, Double y) const {
  return QPointF((y - origin_y_) * scale_, preview_->height() - (x - origin_x_) * scale_);
}

void gzu_open::Draw_Part_Preview() {
  QImage& img = preview_->image;
  img = QImage(preview_->size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (Long i = 1; i <= PlotLineCount && i < Long(PlotLine.size()); ++i) {
    const PlotLineRec& r = PlotLine[i];
    p.setPen(QPen(Plan_Color(r.Color), 1));
    if (r.Shape == 1) {
      p.drawLine(World_To_Preview(r.X1, r.Y1), World_To_Preview(r.X2, r.Y2));
    } else if (r.Shape == 2) {
      const QPointF c = World_To_Preview(r.X1, r.Y1);
      const Double rad = r.Size * scale_;
      const QRectF box(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad);
      Double start = r.X2, end = r.Y2;
      if (start == 0 && end == 0) end = 2 * Pi;
      Double sweep = end - start;
      if (sweep <= 0) sweep += 2 * Pi;
      p.drawArc(box, int(std::lround(start * 180 / Pi * 16)), int(std::lround(sweep * 180 / Pi * 16)));
    }
  }
  auto mark = [&](Double x, Double y, const QColor& colour, const QString& text) {
    p.setPen(colour);
    const QPointF c = World_To_Preview(x, y);
    const Double rad = 0.5 * PreviewTolerance * scale_;
    p.drawEllipse(c, std::max(rad, 3.0), std::max(rad, 3.0));
    p.drawText(World_To_Preview(x + 2 * PreviewTolerance, y), text);
  };
  if (PartBase1Set == 1) mark(PlotX3, PlotY3, Qt::red, QStringLiteral("1"));
  if (PartBase2Set == -1) mark(PlotX4, PlotY4, Qt::blue, QStringLiteral("2"));
  preview_->update();
}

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
        best = Integer(std::min<Long>(i, 32767));
        best_d = d;
        bx = ex;
        by = ey;
      }
    }
  }
  if (best == 0 || !(best_d < factor * PreviewTolerance)) return 0;
  x = bx;
  y = by;
  return best;
}

void gzu_open::Picture1_MouseUp(Double x, Double y) {
  if (Find_Part_Endpoint(x, y, 100) == 0) return;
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
  if (PartFileRead != -1 || PartBase2Set != -1) {
    PlayBeep(2);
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

bool Open_Drawing_Part() {
  Main_Screen* s = Current_Main_Screen();
  gzu_open form(s ? s->Form() : nullptr);
  Run_Modal(form);
  form.Form_Unload();
  return CancelFlag == 0;
}

}  // namespace brolvex
