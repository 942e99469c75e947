/*
 * Lets the user rename points and change heights of an observation file by clicking on a station's
 * sketch. cmdFile_Click sets the shared KvtFilePath and KvtFileName and fills the grid; a mouse
 * release in the grid makes the extract of that station, from which the sketch is read, fitted and
 * drawn. Pointer events pass from the view through the form to sketch_, and a release on a point
 * opens the entry dialog, whose answer goes to Apply_Point_Edit. edit_row_ and edit_line_no_ tie
 * the sketch to its grid row. edit_dirty_ marks unsaved edits and decides whether opening another
 * file or closing asks first.
 */
#include "obsfiles/frmKvtEdit.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/Files.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/State.h"
#include "obsfiles/Kvt_Edit.h"
#include "obsfiles/frmKvtInput.h"
#include "platform/Cp932.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {

// The sketch's figures in pixels of its picture: a circle of the colour, and
// a line of the colour, width and style.
void Draw_Sketch_Circle(QPainter& p, double x, double y, double radius, const QColor& colour) {
  p.setPen(QPen(colour, 1));
  p.drawEllipse(QPointF(x, y), radius, radius);
}

void Draw_Sketch_Line(QPainter& p, double x1, double y1, double x2, double y2, const QColor& colour, int width,
                      Qt::PenStyle style) {
  p.setPen(QPen(colour, width, style));
  p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

}  // namespace

namespace {

// Only the left and right buttons are passed on; both held gives the two flags together.
int Buttons_Of(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? SketchLeft : 0) | (b & Qt::RightButton ? SketchRight : 0);
}

int Button_Of(Qt::MouseButton b) {
  return b == Qt::LeftButton ? SketchLeft : b == Qt::RightButton ? SketchRight : 4;
}

QString Number_Text(double v) { return General_Number_Text(v); }

}  // namespace

// ---- The sketch picture ---------------------------------------------------------------

Kvt_Sketch_View::Kvt_Sketch_View(frmKvtEdit& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("KvtPic"));
  // Without tracking, move events arrive only while a button is held, so idle pointer movement
  // costs nothing.
  setMouseTracking(false);
}

// Only copies the finished image, so uncovering the window needs no new drawing of the sketch.
// White fills whatever the image does not cover, and everything before the first station is
// chosen.
void Kvt_Sketch_View::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!image.isNull()) p.drawImage(0, 0, image);
}

void Kvt_Sketch_View::mousePressEvent(QMouseEvent* e) {
  form_.KvtPic_MouseDown(Button_Of(e->button()), Buttons_Of(e->buttons()), e->position().x(), e->position().y());
}

void Kvt_Sketch_View::mouseMoveEvent(QMouseEvent* e) {
  form_.KvtPic_MouseMove(Buttons_Of(e->buttons()), e->position().x(), e->position().y());
}

void Kvt_Sketch_View::mouseReleaseEvent(QMouseEvent* e) { form_.KvtPic_MouseUp(e->position().x(), e->position().y()); }

// ---- The form --------------------------------------------------------------------------

frmKvtEdit::frmKvtEdit(QWidget* parent) : Form_Dialog(QStringLiteral("frmKvtEdit"), QStringLiteral("KVTデータ編集"), parent) {
  // No control box: the window closes through "終了" only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  resize(800, 600);
  QFont label_font = Gothic_Font(12);
  // The controls below are created with an empty geometry and get their real one, in pixels, from
  // this helper.
  auto place = [](QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); };
  QLabel* l1 = Add_Label(this, QStringLiteral("Label1"), QStringLiteral("ファイル名："), 0, 0, 0, 0);
  QLabel* l2 = Add_Label(this, QStringLiteral("Label2"), QString(), 0, 0, 0, 0);
  QLabel* l3 = Add_Label(this, QStringLiteral("Label3"), QString(), 0, 0, 0, 0);
  for (QLabel* l : {l1, l2, l3}) l->setFont(label_font);
  place(l1, 8, 10, 100, 24);
  place(l2, 110, 8, 260, 26);
  place(l3, 380, 8, 100, 26);
  // Colours are given with red in the lowest byte: 0x80FFFF is blue 80, green FF, red FF.
  Set_Back_Color(l2, 0x80FFFF);   // light yellow
  Set_Back_Color(l3, 0x80FF80);   // light green
  QPushButton* file = Add_Button(this, QStringLiteral("cmdFile"), QStringLiteral("読込"), 0, 0, 0, 0);
  QPushButton* syubo = Add_Button(this, QStringLiteral("CmdSyubo"), QStringLiteral("手簿"), 0, 0, 0, 0);
  QPushButton* save = Add_Button(this, QStringLiteral("CmdSave"), QStringLiteral("保存"), 0, 0, 0, 0);
  QPushButton* end = Add_Button(this, QStringLiteral("cmdEnd"), QStringLiteral("終了"), 0, 0, 0, 0);
  place(file, 490, 4, 80, 32);
  place(syubo, 580, 4, 80, 32);
  place(save, 620, 4, 80, 32);
  place(end, 710, 4, 80, 32);
  // A push button in a dialog is otherwise an automatic default, and Enter would press it.
  for (QPushButton* b : {file, syubo, save, end}) b->setAutoDefault(false);
  // 保存 follows 終了 at the right edge: the form is never so narrow that
  // it comes over 手簿, which keeps its place.
  const int least = syubo->x() + syubo->width() + 20 + save->width() + 20 + end->width() + 20;
  setMinimumWidth(least);
  resize(std::max(width(), least), height());

  grid_ = new Flex_Grid(this, QStringLiteral("Grid1"));
  place(grid_, 4, 42, 310, 500);
  pic_ = new Kvt_Sketch_View(*this, this);
  place(pic_, 320, 42, 470, 500);

  connect(file, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
  connect(syubo, &QPushButton::clicked, this, [this] { CmdSyubo_Click(); });
  connect(save, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
  connect(end, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  // A scrolling view gets its mouse events on the viewport, not on the grid widget itself, so the
  // filter has to sit there.
  grid_->viewport()->installEventFilter(this);
}

void frmKvtEdit::Form_Load() {
  setWindowState(windowState() | Qt::WindowMaximized);
  Init_Station_Grid();
}

// Column 0 holds the row number, 2 the station name, 3 the date and 4 the line number that
// Grid1_MouseUp reads back; columns 1 and 4 are too narrow to be read. The call also drops the
// unsaved mark and disables 保存, so any question about saving must come before it.
void frmKvtEdit::Init_Station_Grid() {
  grid_->Set_Redraw(false);
  grid_->Set_Cols(5);
  grid_->Set_Rows(2);
  grid_->Set_Fixed_Rows(1);
  grid_->Set_Fixed_Cols(1);
  grid_->Clear();
  const int widths[] = {500, 5, 2000, 1800, 5};
  for (int c = 0; c < 5; ++c) grid_->Set_Col_Width(c, widths[c]);
  const std::pair<int, const char*> headings[] = {{2, "器械点"}, {3, "日付"}};
  for (const auto& [col, text] : headings) {
    // The cell setters act on the current cell, so row and column have to be set before them.
    grid_->Set_Row(0);
    grid_->Set_Col(col);
    grid_->Set_Cell_Alignment(4);
    grid_->Set_Cell_Font_Bold(true);
    grid_->Set_Cell_Font_Size(12);
    grid_->Set_Text(QString::fromUtf8(text));
  }
  grid_->Set_Row(1);
  grid_->Set_Col(2);
  grid_->Set_Redraw(true);
  edit_dirty_ = false;
  Control<QPushButton>(this, QStringLiteral("CmdSave"))->setEnabled(false);
}

// The mark is cleared only by Yes together with a successful save. After No or a failed save it
// stays, so if the user then cancels the choice of a file, the edits still count as unsaved and
// the question comes again.
void frmKvtEdit::Ask_Save_Edits() {
  if (!edit_dirty_) return;
  if (Ask_Message(QStringLiteral("編集データを保存しますか。"), MsgYesNo) == AnsYes && Save_Kvt_Edit(false))
    edit_dirty_ = false;
}

// The question comes first because the working copy is removed further down, and the edits with
// it.
void frmKvtEdit::cmdFile_Click() {
  Ask_Save_Edits();
  QString name, folder;
  // A cancelled choice keeps the file, the sketch, the working copy and
  // whether it holds unsaved edits.
  if (!Choose_Kvt_File(name, folder)) return;
  Remove_Kvt_Edit_Work();
  KvtFilePath = folder + name + ObsFileExt;
  KvtFileName = name + ObsFileExt;
  Init_Station_Grid();
  Control<QLabel>(this, QStringLiteral("Label2"))->setText(KvtFileName);
  Load_Kvt_Stations();
  // With no points in the sketch, Edit_Sketch_Point refuses every index, so nothing can be edited
  // until a station of the new file is chosen.
  sketch_ = Kvt_Sketch{};
  pic_->image = QImage();
  pic_->update();
}

void frmKvtEdit::Load_Kvt_Stations() {
  // The qualifier is needed: inside the class the bare name would find this method itself.
  const auto list = brolvex::Load_Kvt_Stations();
  if (!list) return;
  grid_->Set_Redraw(false);
  int r = 0;
  for (const Kvt_Edit_Station& s : list->stations) {
    ++r;
    // Row 0 is the heading, so station r needs r + 1 rows; three stations make a grid of four. A
    // file without stations leaves the one blank row from Init_Station_Grid.
    grid_->Set_Rows(r + 1);
    grid_->Set_Text_Matrix(r, 0, QString::number(r));
    grid_->Set_Text_Matrix(r, 2, s.name);
    grid_->Set_Text_Matrix(r, 3, s.date);
    grid_->Set_Text_Matrix(r, 4, QString::number(s.line_no));
    for (int col : {2, 3}) {
      grid_->Set_Row(r);
      grid_->Set_Col(col);
      grid_->Set_Cell_Alignment(1);
      grid_->Set_Cell_Font_Bold(false);
      grid_->Set_Cell_Font_Size(12);
    }
  }
  if (!list->last_kind.isEmpty()) Control<QLabel>(this, QStringLiteral("Label3"))->setText(list->last_kind);
  grid_->Set_Redraw(true);
}

// Remembers the row as well as the line number: the line number selects the station in the file,
// the row is where a new station name is written back after an edit.
void frmKvtEdit::Grid1_MouseUp() {
  edit_row_ = grid_->Row();
  edit_line_no_ = Parse_Integer(grid_->Text_Matrix(edit_row_, 4));
  Show_Station();
}

// When the extract cannot be made, the picture stays as it was.
void frmKvtEdit::Show_Station() {
  if (!Make_Station_Extract(edit_line_no_)) return;
  sketch_.Read_Sketch_Points(Read_Cp932_Lines(Kvt_Edit_Extract_Base() + QStringLiteral(".kek")));
  // The size is taken anew for each station because resizeEvent changes the picture with the
  // window; it must be set before Fit.
  sketch_.width = pic_->width();
  sketch_.height = pic_->height();
  sketch_.Fit();
  Draw_Sketch();
}

// Draws the whole sketch into a new image and hands it to the view. Point 0 is the station, in
// red; a line runs from it to each other point, magenta and 2 pixels wide for the first sight and
// thin blue for the rest.
void frmKvtEdit::Draw_Sketch() {
  QImage image(pic_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font = p.font();
  font.setPointSize(LabelFontSize > 0 ? LabelFontSize : 9);
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  const int label_size = LabelFontSize;
  double x0 = 0, y0 = 0;
  if (!sketch_.points.empty()) sketch_.Sketch_To_Pixel(sketch_.points[0].x, sketch_.points[0].y, x0, y0);
  QColor text_colour = Qt::black;
  for (size_t i = 0; i < sketch_.points.size(); ++i) {
    double x = 0, y = 0;
    sketch_.Sketch_To_Pixel(sketch_.points[i].x, sketch_.points[i].y, x, y);
    if (i == 0) {
      Draw_Sketch_Circle(p, x, y, 5, QColor(255, 0, 0));
      text_colour = QColor(255, 0, 0);
    } else {
      Draw_Sketch_Circle(p, x, y, 4, Qt::black);
      if (i == 1) Draw_Sketch_Line(p, x0, y0, x, y, QColor(255, 0, 255), 2, Qt::SolidLine);
      else Draw_Sketch_Line(p, x0, y0, x, y, QColor(0, 0, 255), 1, Qt::SolidLine);
      text_colour = Qt::black;
    }
    p.setPen(text_colour);
    // The label's box starts 5 pixels right of the point and the label size plus 5 above it: a
    // point at (100, 80) with size 9 gives (105, 66).
    p.drawText(QRectF(x + 5, y - label_size - 5, 400, 100), Qt::AlignLeft | Qt::AlignTop, sketch_.points[i].name);
  }
  // Painting has to end before the image is shared with the view.
  p.end();
  pic_->image = image;
  pic_->update();
}

void frmKvtEdit::KvtPic_MouseDown(int button, int buttons, double x, double y) { sketch_.Press(button, buttons, x, y); }

void frmKvtEdit::KvtPic_MouseMove(int buttons, double x, double y) {
  if (sketch_.Move(buttons, x, y)) Draw_Sketch();
}

// Release reports both a changed view and the number of the point hit, 0 for none. The redraw
// comes first, so the entry dialog opens over the current view.
void frmKvtEdit::KvtPic_MouseUp(double x, double y) {
  bool view_changed = false;
  const int i = sketch_.Release(x, y, view_changed);
  if (view_changed) Draw_Sketch();
  if (i != 0) Edit_Sketch_Point(i, x, y);
}

// Sends the point to the entry dialog and applies the answer to the files, the sketch and the
// grid. Points are counted from 1 here, so point i is points[i - 1].
void frmKvtEdit::Edit_Sketch_Point(int i, double x, double y) {
  if (i < 1 || i > int(sketch_.points.size())) return;
  const QString name = sketch_.points[size_t(i - 1)].name;
  const Point_Heights heights = Find_Extract_Point_Heights(name);
  // An instrument height in the extract, not the index, decides that the point is treated as the
  // station.
  const bool is_station = !heights.instrument.isEmpty();
  // The position goes row first and is moved from the picture to the form: a click at x 30, y 40
  // in a picture placed at (320, 42) becomes "82,350,", followed by name, instrument height and
  // target height.
  DialogText = Number_Text(pic_->y() + y) + QLatin1Char(',') + Number_Text(pic_->x() + x) + QLatin1Char(',') + name +
               QLatin1Char(',') + heights.instrument + QLatin1Char(',') + heights.target + QLatin1Char(',');
  Show_frmKvtInput(this);
  // The dialog empties DialogText when it loads, so an empty text means it was closed without OK.
  if (DialogText.isEmpty()) return;
  const QString new_name = DialogText.section(QLatin1Char(','), 0, 0);
  // The point itself is skipped, so its name may stay while only the height changes. Names are
  // compared without surrounding blanks.
  for (size_t j = 0; j < sketch_.points.size(); ++j) {
    if (int(j) + 1 != i && sketch_.points[j].name.trimmed() == new_name.trimmed()) {
      Show_Message(QStringLiteral("同一点名が既にあります。変更できません。"));
      return;
    }
  }
  // The edit is the index, the old name and the answer: sight 3 renamed from A3 to B3 with a
  // target height of 1.40 gives "3,A3,B3,,1.40,".
  const QString edit = QString::number(i) + QLatin1Char(',') + name + QLatin1Char(',') + DialogText;
  // The sketch and the list follow only an edit that reached the files.
  if (!Apply_Point_Edit(edit, is_station, edit_line_no_)) return;
  sketch_.points[size_t(i - 1)].name = new_name;
  if (is_station) grid_->Set_Text_Matrix(edit_row_, 2, new_name);
  edit_dirty_ = true;
  Control<QPushButton>(this, QStringLiteral("CmdSave"))->setEnabled(true);
  Draw_Sketch();
}

void frmKvtEdit::CmdSave_Click() {
  // A failed save keeps the mark, so closing still asks.
  if (Save_Kvt_Edit()) edit_dirty_ = false;
}

void frmKvtEdit::CmdSyubo_Click() { Show_Kvt_Edit_Field_Book(); }

// The order matters: the edits can be saved only while the working copy exists, and closing_ is
// set before the dialog is ended.
void frmKvtEdit::cmdEnd_Click() {
  Ask_Save_Edits();
  Remove_Kvt_Edit_Work();
  closing_ = true;
  QDialog::reject();
}

// Qt brings Esc and the close box here. The first call goes the way of 終了 with its question; once
// closing_ is set, a further call ends the dialog without asking twice.
void frmKvtEdit::reject() {
  if (closing_) {
    QDialog::reject();
    return;
  }
  cmdEnd_Click();
}

// The release is only observed; it goes on to the grid as usual.
bool frmKvtEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) Grid1_MouseUp();
  return Form_Dialog::eventFilter(watched, event);
}

// Qt holds back the resize event of a hidden window until it is shown, so grid_ and pic_ exist by
// then. The grid keeps its width and the picture takes the rest: at 880 wide it gets 880 - 310 -
// 25 = 545 pixels from x 320. The floor of 10 keeps sizes positive in a very small window.
void frmKvtEdit::resizeEvent(QResizeEvent* event) {
  Form_Dialog::resizeEvent(event);
  const int w = width(), h = height();
  grid_->resize(grid_->width(), std::max(10, h - grid_->y() - 30));
  pic_->setGeometry(grid_->x() + grid_->width() + 6, grid_->y(), std::max(10, w - grid_->width() - 25),
                    grid_->height());
  auto* end = Control<QPushButton>(this, QStringLiteral("cmdEnd"));
  auto* save = Control<QPushButton>(this, QStringLiteral("CmdSave"));
  end->move(w - end->width() - 20, end->y());
  save->move(end->x() - save->width() - 20, save->y());
}

void Show_frmKvtEdit(QWidget* screen) {
  frmKvtEdit form(screen);
  Run_Modal(form);
}

}  // namespace brolvex
