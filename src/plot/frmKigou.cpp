#include "plot/frmKigou.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text_Fit_gui.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"
#include "plot/Plot_Print.h"
#include "plot/SymbolLines.h"

namespace brolvex {

namespace {

const QColor FigureColour(255, 0, 0);
const QColor BandColour(0, 128, 0);
const QColor FineGridColour(192, 192, 192);
const QColor OliveColour(128, 128, 0);

// The column of buttons at the right, top to bottom: the four tools, then
// save, clear all and close.
const char* const Buttons[][2] = {{"cmdLine309", "ライン"}, {"cmden309", "円"},     {"cmdenco309", "円弧"},
                                  {"CmdDelete309", "削除"}, {"cmdSave309", "保存"}, {"CmdClear309", "全消"},
                                  {"CmdEnd309", "終了"}};

}  // namespace

// The drawing area: symbol coordinates with the origin in the middle. It
// keeps its drawing (grid, axes, figures) in an image; the rubber band is
// painted over that image and so goes with the next repaint.
class Kigou_Picture final : public QWidget {
 public:
  explicit Kigou_Picture(frmKigou* form) : QWidget(form), form_(form) {
    setObjectName(QStringLiteral("PicKigou"));
    setMouseTracking(true);
  }
  QPointF To_Screen(Double x, Double y) const {
    const Double h = form_->Half_Span();
    return QPointF((y + h / 2) / h * width(), (h / 2 - x) / h * height());
  }
  void To_Symbol(QPointF p, Double& x, Double& y) const {
    const Double h = form_->Half_Span();
    y = p.x() / width() * h - h / 2;
    x = h / 2 - p.y() / height() * h;
  }
  // Grid, axes, figures and the origin mark into the kept drawing.
  void Render() {
    kept_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    kept_.fill(Qt::white);
    QPainter p(&kept_);
    const Double h = form_->Half_Span();
    const QColor button = palette().color(QPalette::Button);
    auto across = [&](Double x, const QColor& c) {  // a line along y at height x
      p.setPen(QPen(c, 1));
      p.drawLine(To_Screen(x, -h / 2), To_Screen(x, h / 2));
    };
    auto along = [&](Double y, const QColor& c) {  // a line along x at y
      p.setPen(QPen(c, 1));
      p.drawLine(To_Screen(-h / 2, y), To_Screen(h / 2, y));
    };
    // Whole units on a large symbol; else eighths, with every half unit
    // drawn again in olive.
    const int c = int(std::nearbyint(h));
    if (c > 10) {
      for (int k = 1; k <= c; ++k) across(-h / 2 + k, button), along(-h / 2 + k, button);
    } else {
      for (int k = 1; k <= 8 * c; ++k) {
        const Double v = -h / 2 + k * 0.125;
        across(v, button);
        along(v, FineGridColour);
      }
      for (int k = 4; k <= 8 * c; k += 4) {
        const Double v = -h / 2 + k * 0.125;
        across(v, OliveColour);
        along(v, OliveColour);
      }
    }
    p.setPen(QPen(OliveColour, 2));
    p.drawLine(To_Screen(0, -h / 2), To_Screen(0, h / 2));
    p.drawLine(To_Screen(-h / 2, 0), To_Screen(h / 2, 0));
    p.setPen(QPen(FigureColour, 1));
    Draw_Editor_Symbol(p);
    p.setBrush(FigureColour);
    p.setPen(Qt::white);
    p.drawEllipse(To_Screen(0, 0), Across_Pixels(0.05), Down_Pixels(0.05));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (kept_.size() != size()) Render();
    p.drawImage(0, 0, kept_);
    const frmKigou::Rubber_Band band = form_->Band();
    p.setPen(QPen(BandColour, 1));
    p.setBrush(Qt::NoBrush);
    switch (band.kind) {
      case frmKigou::Rubber_Band::Line: p.drawLine(To_Screen(band.x1, band.y1), To_Screen(band.x2, band.y2)); break;
      case frmKigou::Rubber_Band::Circle:
        p.drawEllipse(To_Screen(band.x1, band.y1), Across_Pixels(band.r), Down_Pixels(band.r));
        break;
      case frmKigou::Rubber_Band::Arc: Draw_Arc_Rubber_Band(p, band); break;
      case frmKigou::Rubber_Band::None: break;
    }
  }
  void resizeEvent(QResizeEvent*) override { Render(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    Double x, y;
    To_Symbol(e->position(), x, y);
    form_->Picture_Click(x, y, e->button() == Qt::LeftButton);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    Double x, y;
    To_Symbol(e->position(), x, y);
    form_->Picture_Move(x, y);
  }

 private:
  double Across_Pixels(Double units) const { return units / form_->Half_Span() * width(); }
  double Down_Pixels(Double units) const { return units / form_->Half_Span() * height(); }
  // The arc through the pending points and the pointer, with the painter's
  // arc primitive (its angles run counter-clockwise from the right, as the
  // drawing angles of the symbol do).
  void Draw_Arc_Rubber_Band(QPainter& p, const frmKigou::Rubber_Band& band) const {
    const QPointF c = To_Screen(band.x1, band.y1);
    const double rx = Across_Pixels(band.r), ry = Down_Pixels(band.r);
    const int start = int(std::lround(band.start * 180 / Pi * 16));
    const int span = int(std::lround(Arc_Sweep(band.start, band.end) * 180 / Pi * 16));
    p.drawArc(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), start, span);
  }
  // The figures as one copy of the symbol at the origin (a symbol of
  // another kind shows the grid alone).
  void Draw_Editor_Symbol(QPainter& p) const {
    const Editor_Figures& f = form_->Figures();
    if (f.size() < 2 || f[1].Param != 4) return;
    for (std::size_t i = 2; i < f.size(); ++i) {
      const LineSymbolElementRec& e = f[i];
      switch (e.ElementType) {
        case 2:
        case 5:
        case 8:
        case 10:
        case 17: p.drawLine(To_Screen(e.X1, e.Y1), To_Screen(e.X2, e.Y2)); break;
        case 3:
        case 6:
        case 12: p.drawEllipse(To_Screen(e.X1, e.Y1), Across_Pixels(e.Param), Down_Pixels(e.Param)); break;
        case 4:
        case 7:
        case 9:
        case 11:
        case 18:
        case 19: Draw_Editor_Arc(p, e.X1, e.Y1, e.Param, e.X2 * Pi / 180, e.Y2 * Pi / 180); break;
        default: break;
      }
    }
  }
  // An arc by chords, 10 pi |r| of them and at most 30, from start
  // counter-clockwise to end (equal angles: the full circle).
  void Draw_Editor_Arc(QPainter& p, Double cx, Double cy, Double r, Double a, Double b) const {
    const int n = Editor_Arc_Chords(r);
    if (n == 0) return;
    Double sweep = b - a;
    if (sweep <= 0) sweep += TwoPi;
    QPointF prev;
    for (int k = 0; k <= n; ++k) {
      const Double t = a + k * sweep / n;
      // Drawing angles from +y (right), across up.
      const QPointF q = To_Screen(cx + r * std::sin(t), cy + r * std::cos(t));
      if (k > 0) p.drawLine(prev, q);
      prev = q;
    }
  }
  frmKigou* form_;
  QImage kept_;
};

frmKigou::frmKigou(QWidget* parent) : Form_Dialog(QStringLiteral("frmKigou"), QStringLiteral("記号の作成"), parent) {
  const int w = KigouFormWidth > 0 ? KigouFormWidth : 5475, h = KigouFormWidth > 0 ? KigouFormHeight : 5640;
  resize(Twips_To_Pixels(w), Twips_To_Pixels(h));
  // The kept place is that of the window's frame (as done() keeps it), moved
  // onto the screen where it lies (partly) off it.
  if (KigouFormWidth > 0)
    Keep_Frame_At(this, QPoint(Twips_To_Pixels(KigouFormLeft), Twips_To_Pixels(KigouFormTop)),
                  parentWidget() ? parentWidget() : this);
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("名称："), 120, 180, 600, 255);
  QLineEdit* name = Add_Text(this, QStringLiteral("txtName"), 20, 720, 120, 1800, 330);
  QComboBox* list = Add_Combo(this, QStringLiteral("CmbList"), 2640, 120, 1500, 330);
  QGroupBox* frame = Add_Frame(this, QStringLiteral("Frame1"), QString(), 120, 540, 2400, 420);
  Add_Option(frame, QStringLiteral("Option1_0"), QStringLiteral("ｸﾞﾘｯﾄﾞ"), 60, 90, 1100, 280)->setChecked(true);
  Add_Option(frame, QStringLiteral("Option1_1"), QStringLiteral("ﾌﾘｰ"), 1200, 90, 1100, 280);
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("サイズ"), 2640, 620, 600, 255);
  QLineEdit* size = Add_Text(this, QStringLiteral("txtSize"), 10, 3240, 560, 480, 330);
  size->setText(QStringLiteral("4"));
  size->setAlignment(Qt::AlignCenter);
  Fit_Text_To_Field(size);
  // The unit ends where the name row's list does, clear of the tool column.
  Add_Label(this, QStringLiteral("Label3"), QStringLiteral("mm"), 3780, 620, 360, 255);
  picture_ = new Kigou_Picture(this);
  picture_->setGeometry(Twips_To_Pixels(120), Twips_To_Pixels(1080), Twips_To_Pixels(4000), Twips_To_Pixels(4000));
  const int tools[] = {2, 75, 18, 4};
  for (int i = 0; i < 7; ++i) {
    QPushButton* b = Add_Button(this, QString::fromLatin1(Buttons[i][0]), QString::fromUtf8(Buttons[i][1]), 4200,
                                1080 + i * 540, 1080, 480);
    if (i < 4) connect(b, &QPushButton::clicked, this, [this, t = tools[i]] { Set_Tool(t); });
  }
  connect(Control<QPushButton>(this, QStringLiteral("cmdSave309")), &QPushButton::clicked, this,
          [this] { cmdSave309_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("CmdClear309")), &QPushButton::clicked, this,
          [this] { CmdClear309_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("CmdEnd309")), &QPushButton::clicked, this, [this] { accept(); });
  connect(name, &QLineEdit::textChanged, this, [this] { Name_Changed(); });
  connect(list, &QComboBox::activated, this, [this] { List_Click(); });
  On_Enter_Key(name, {});
  On_Enter_Key(size, [this] { Redraw_Symbol_Editor(); });
}

// The buttons keep to the right edge; the drawing takes the room left of
// them and below the rows at the top.
void frmKigou::resizeEvent(QResizeEvent* event) {
  Form_Dialog::resizeEvent(event);
  if (!picture_) return;
  int button_w = 0;
  for (const auto& name : Buttons) {
    QPushButton* b = Control<QPushButton>(this, QString::fromLatin1(name[0]));
    if (!b) return;
    b->move(width() - b->width() - Twips_To_Pixels(200), b->y());
    button_w = b->width();
  }
  picture_->resize(std::max(1, width() - button_w - Twips_To_Pixels(400)),
                   std::max(1, height() - picture_->y() - Twips_To_Pixels(600)));
  Redraw_Symbol_Editor();
}

Double frmKigou::Half_Span() const {
  return Editor_Size(Parse_Double(Control<QLineEdit>(this, QStringLiteral("txtSize"))->text())) / 2;
}

void frmKigou::Form_Load() {
  QComboBox* list = Control<QComboBox>(this, QStringLiteral("CmbList"));
  for (Integer i = 1; i <= LineSymbolCount; ++i)
    if (LineSymbol[i].PlacementKind == 4) list->addItem(LineSymbol[i].Name);
  quiet_ = true;
  Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(list->currentText());
  quiet_ = false;
  Read_Editor_Symbol(list->currentText());
  Set_Tool(2);
}

void frmKigou::Read_Editor_Symbol(const QString& name) {
  shown_name_ = name;
  const QString path = Symbol_File_Path(name);
  if (!File_Exists(path)) return;
  const auto lines = Read_Cp932_Lines(path);
  if (!lines) return;
  QString message;
  if (!Read_Editor_Lines(*lines, figures_, message)) Show_Message(message);
  Redraw_Symbol_Editor();
}

void frmKigou::Name_Changed() {
  if (quiet_) return;
  // A new name starts an empty symbol: figures drawn are not dropped unasked.
  if (figures_.size() > 2 &&
      Ask_Message(QStringLiteral("作成中の記号を消去しますか。"), MsgYesNo) != AnsYes) {
    quiet_ = true;
    Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(shown_name_);
    quiet_ = false;
    return;
  }
  shown_name_ = Control<QLineEdit>(this, QStringLiteral("txtName"))->text();
  figures_.clear();
  Redraw_Symbol_Editor();
}

void frmKigou::List_Click() {
  const QString name = Control<QComboBox>(this, QStringLiteral("CmbList"))->currentText();
  Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(name);
  if (shown_name_ != name) return;  // kept the figures being drawn
  Read_Editor_Symbol(name);
}

void frmKigou::Redraw_Symbol_Editor() {
  QLineEdit* size = Control<QLineEdit>(this, QStringLiteral("txtSize"));
  size->setText(QString::number(Editor_Size(Parse_Double(size->text()))));
  picture_->Render();
  picture_->update();
}

frmKigou::Rubber_Band frmKigou::Band() const {
  Rubber_Band b;
  switch (tool_) {
    case 3:
    case 19:
      b.kind = Rubber_Band::Line;
      b.x1 = p1x_, b.y1 = p1y_, b.x2 = mx_, b.y2 = my_;
      break;
    case 76:
      b.kind = Rubber_Band::Circle;
      b.x1 = p1x_, b.y1 = p1y_, b.r = band_radius_;
      break;
    case 20:
      // Three points on one line give no arc: the band shows none.
      if (Calc_Arc_Through_Points(p1x_, p1y_, p2x_, p2y_, mx_, my_, b.x1, b.y1, b.r, b.start, b.end))
        b.kind = Rubber_Band::Arc;
      break;
    default: break;
  }
  return b;
}

void frmKigou::Set_Tool(int tool) {
  tool_ = tool;
  const struct { const char* name; int tool; } buttons[] = {
      {"cmdLine309", 2}, {"cmden309", 75}, {"cmdenco309", 18}, {"CmdDelete309", 4}};
  for (const auto& b : buttons)
    Control<QPushButton>(this, QString::fromLatin1(b.name))
        ->setStyleSheet(b.tool == tool ? QStringLiteral("background-color: rgb(255, 255, 128);") : QString());
  picture_->update();  // a band of the tool left goes
}

// The band follows the pointer, unsnapped; the kept drawing stays as it is.
void frmKigou::Picture_Move(Double x, Double y) {
  switch (tool_) {
    case 3:
    case 19:
      if (x == mx_ && y == my_) return;
      break;
    case 76:
      if (x == p1x_ && y == p1y_) return;
      band_radius_ = Calc_Distance(p1x_, p1y_, x, y);
      break;
    case 20:
      if (x == p2x_ && y == p2y_) return;
      break;
    default: break;
  }
  mx_ = x, my_ = y;
  picture_->update();
}

void frmKigou::Picture_Click(Double x, Double y, bool left) {
  const Double pointer_x = x, pointer_y = y;
  const bool grid = Control<QRadioButton>(this, QStringLiteral("Option1_0"))->isChecked();
  if (grid) x = Snap_Editor_Point(x), y = Snap_Editor_Point(y);
  LineSymbolElementRec e;
  // A band starts collapsed on the point just clicked.
  auto collapse_band = [this] { mx_ = p1x_, my_ = p1y_; };
  switch (tool_) {
    case 2:
      if (left) p1x_ = x, p1y_ = y, tool_ = 3, collapse_band();
      break;
    case 3:
      if (!left) {
        tool_ = 2;
        break;
      }
      e.ElementType = 5;
      e.X1 = p1x_, e.Y1 = p1y_, e.X2 = x, e.Y2 = y;
      Add_Editor_Figure(figures_, e);
      p1x_ = x, p1y_ = y;
      collapse_band();
      break;
    case 75:
      if (left) p1x_ = x, p1y_ = y, band_radius_ = 0.5, tool_ = 76;
      break;
    case 76:
      if (left) {
        e.ElementType = 3;
        e.X1 = p1x_, e.Y1 = p1y_, e.X2 = x, e.Y2 = y;
        e.Param = std::hypot(x - p1x_, y - p1y_);
        Add_Editor_Figure(figures_, e);
      }
      tool_ = 75;
      break;
    case 18:
      if (left) p1x_ = x, p1y_ = y, tool_ = 19, collapse_band();
      break;
    case 19:
      if (!left || (x == p1x_ && y == p1y_)) {
        tool_ = 18;
        break;
      }
      // The arc band starts through a third point just beside the pointer.
      p2x_ = x, p2y_ = y, tool_ = 20;
      mx_ = pointer_x + 0.1, my_ = pointer_y + 0.1;
      break;
    case 20: {
      if (!left) {
        tool_ = 19;
        collapse_band();
        break;
      }
      if (x == p2x_ && y == p2y_) {
        tool_ = 19;
        break;
      }
      Double cx, cy, r, a, b;
      if (Calc_Arc_Through_Points(p1x_, p1y_, p2x_, p2y_, x, y, cx, cy, r, a, b)) {
        e.ElementType = 4;
        e.X1 = cx, e.Y1 = cy, e.X2 = a * 180 / Pi, e.Y2 = b * 180 / Pi, e.Param = r;
        Add_Editor_Figure(figures_, e);
      }
      p1x_ = x, p1y_ = y;
      tool_ = 19;
      collapse_band();
      break;
    }
    case 4:
      if (!left) {
        Set_Tool(2);
        break;
      }
      if (const int i = Find_Editor_Figure(figures_, x, y)) figures_[i].ElementType = 0;
      break;
    default: break;
  }
  Redraw_Symbol_Editor();
}

void frmKigou::CmdClear309_Click() {
  if (Ask_Message(QStringLiteral("消去しますか。"), MsgYesNo) != AnsYes) return;
  figures_.clear();
  Redraw_Symbol_Editor();
  Set_Tool(2);
}

void frmKigou::cmdSave309_Click() {
  const QString name = Control<QLineEdit>(this, QStringLiteral("txtName"))->text().trimmed();
  // The name is the file's: made safe for Pat/<name>.pat and at most 16 bytes.
  const QString file = Symbol_File_Name(name);
  if (file.isEmpty() || figures_.size() < 2) return;
  Find_Line_Symbol(file);
  const bool existed = CurLineSymbol != 0;
  if (existed && Ask_Message(QStringLiteral("上書きしますか？。"), MsgYesNo) != AnsYes) return;
  // The symbols' folder (in any letter case) is made when the settings folder lacks it.
  const QString path = Symbol_File_Path(file);
  QDir().mkpath(QFileInfo(path).path());
  const QString size = Control<QLineEdit>(this, QStringLiteral("txtSize"))->text();
  if (!Save_Cp932_Lines(path, Editor_Symbol_File_Lines(figures_, size))) {
    Show_Message(QStringLiteral("保存できません。"));
    return;
  }
  Load_Line_Symbols(QStringLiteral("Pat"), QStringLiteral("pat"));
  Show_Message(QStringLiteral("保存しました。"));
  if (!existed) Control<QComboBox>(this, QStringLiteral("CmbList"))->addItem(file);
}

void frmKigou::done(int r) {
  // x() and y() are those of the window's frame, width() and height() those
  // of its client area.
  KigouFormLeft = Pixels_To_Twips(x());
  KigouFormTop = Pixels_To_Twips(y());
  KigouFormWidth = Pixels_To_Twips(width());
  KigouFormHeight = Pixels_To_Twips(height());
  // The site's symbol lines follow the symbols as they now are; lines drawn
  // since the last save stay.
  Link_Symbol_Lines();
  Form_Dialog::done(r);
}

void Show_frmKigou() {
  Main_Screen* s = Current_Main_Screen();
  frmKigou form(s ? s->Form() : nullptr);
  Run_Modal(form);
}

}  // namespace brolvex
