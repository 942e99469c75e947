#include "plot/frmKigou.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "plot/SymbolLines.h"

namespace brolvex {

// The drawing area: symbol coordinates with the origin in the middle.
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

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const Double h = form_->Half_Span();
    p.setPen(QColor(192, 192, 192));
    for (Double v = -h / 2; v <= h / 2; v += 0.125) {
      p.drawLine(To_Screen(v, -h / 2), To_Screen(v, h / 2));
      p.drawLine(To_Screen(-h / 2, v), To_Screen(h / 2, v));
    }
    p.setPen(QPen(QColor(128, 128, 0), 2));
    p.drawLine(To_Screen(0, -h / 2), To_Screen(0, h / 2));
    p.drawLine(To_Screen(-h / 2, 0), To_Screen(h / 2, 0));
    p.setPen(QPen(Qt::red, 1));
    const Editor_Figures& f = form_->Figures();
    if (f.size() > 1 && f[1].Param == 4)
      for (std::size_t i = 2; i < f.size(); ++i) Draw(p, f[i]);
    p.setBrush(Qt::red);
    p.setPen(Qt::white);
    const double r = 0.05 / h * width();
    p.drawEllipse(To_Screen(0, 0), r, r);
  }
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
  void Draw(QPainter& p, const LineSymbolElementRec& e) const {
    switch (e.ElementType) {
      case 2:
      case 5:
      case 8:
      case 10:
      case 17: p.drawLine(To_Screen(e.X1, e.Y1), To_Screen(e.X2, e.Y2)); break;
      case 3:
      case 6:
      case 12: {
        const QPointF c = To_Screen(e.X1, e.Y1);
        const double rx = e.Param / form_->Half_Span() * width(), ry = e.Param / form_->Half_Span() * height();
        p.drawEllipse(c, rx, ry);
        break;
      }
      case 4:
      case 7:
      case 9:
      case 11:
      case 18:
      case 19: {
        const int n = Editor_Arc_Chords(e.Param);
        if (n == 0) break;
        const Double a = e.X2 * Pi / 180, b = e.Y2 * Pi / 180;
        Double sweep = b - a;
        if (sweep <= 0) sweep += TwoPi;
        QPointF prev;
        for (int k = 0; k <= n; ++k) {
          const Double t = a + k * sweep / n;
          // Drawing angles from +y (right), across up.
          const QPointF q = To_Screen(e.X1 + e.Param * std::sin(t), e.Y1 + e.Param * std::cos(t));
          if (k > 0) p.drawLine(prev, q);
          prev = q;
        }
        break;
      }
      default: break;
    }
  }
  frmKigou* form_;
};

frmKigou::frmKigou(QWidget* parent) : Form_Dialog(QStringLiteral("frmKigou"), QStringLiteral("記号の作成"), parent) {
  const int w = KigouFormWidth > 0 ? KigouFormWidth : 5475, h = KigouFormWidth > 0 ? KigouFormHeight : 5640;
  resize(Twips_To_Pixels(w), Twips_To_Pixels(h));
  if (KigouFormWidth > 0) move(Twips_To_Pixels(KigouFormLeft), Twips_To_Pixels(KigouFormTop));
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("名称："), 120, 180, 600, 255);
  QLineEdit* name = Add_Text(this, QStringLiteral("txtName"), 20, 720, 120, 1800, 330);
  QComboBox* list = Add_Combo(this, QStringLiteral("CmbList"), 2640, 120, 1500, 330);
  QGroupBox* frame = Add_Frame(this, QStringLiteral("Frame1"), QString(), 120, 540, 2400, 420);
  Add_Option(frame, QStringLiteral("Option1_0"), QStringLiteral("ｸﾞﾘｯﾄﾞ"), 60, 90, 1100, 280)->setChecked(true);
  Add_Option(frame, QStringLiteral("Option1_1"), QStringLiteral("ﾌﾘｰ"), 1200, 90, 1100, 280);
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("サイズ"), 2640, 620, 600, 255);
  QLineEdit* size = Add_Text(this, QStringLiteral("txtSize"), 10, 3240, 560, 600, 330);
  size->setText(QStringLiteral("4"));
  size->setAlignment(Qt::AlignCenter);
  Add_Label(this, QStringLiteral("Label3"), QStringLiteral("mm"), 3900, 620, 300, 255);
  picture_ = new Kigou_Picture(this);
  picture_->setGeometry(Twips_To_Pixels(120), Twips_To_Pixels(1080), Twips_To_Pixels(4000), Twips_To_Pixels(4000));
  const char* const buttons[][2] = {{"cmdLine309", "ライン"}, {"cmden309", "円"}, {"cmdenco309", "円弧"},
                                    {"CmdDelete309", "削除"}, {"cmdSave309", "保存"}, {"CmdClear309", "全消"},
                                    {"CmdEnd309", "終了"}};
  const int tools[] = {2, 75, 18, 4};
  for (int i = 0; i < 7; ++i) {
    QPushButton* b = Add_Button(this, QString::fromLatin1(buttons[i][0]), QString::fromUtf8(buttons[i][1]), 4200,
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
  On_Enter_Key(size, [this] { Redraw(); });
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
  const QString path = AppFolder + QStringLiteral("Pat/") + name.trimmed() + QStringLiteral(".pat");
  if (!File_Exists(path)) return;
  const auto lines = Read_Cp932_Lines(Resolve_Path_No_Case(path));
  if (!lines) return;
  QString message;
  if (!Read_Editor_Lines(*lines, figures_, message)) Show_Message(message);
  Redraw();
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
  Redraw();
}

void frmKigou::List_Click() {
  const QString name = Control<QComboBox>(this, QStringLiteral("CmbList"))->currentText();
  Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(name);
  if (shown_name_ != name) return;  // kept the figures being drawn
  Read_Editor_Symbol(name);
}

void frmKigou::Redraw() {
  QLineEdit* size = Control<QLineEdit>(this, QStringLiteral("txtSize"));
  size->setText(QString::number(Editor_Size(Parse_Double(size->text()))));
  picture_->update();
}

void frmKigou::Set_Tool(int tool) {
  tool_ = tool;
  const struct { const char* name; int tool; } buttons[] = {
      {"cmdLine309", 2}, {"cmden309", 75}, {"cmdenco309", 18}, {"CmdDelete309", 4}};
  for (const auto& b : buttons)
    Control<QPushButton>(this, QString::fromLatin1(b.name))
        ->setStyleSheet(b.tool == tool ? QStringLiteral("background-color: rgb(255, 255, 128);") : QString());
}

void frmKigou::Picture_Move(Double x, Double y) {
  mx_ = x, my_ = y;
  picture_->update();
}

void frmKigou::Picture_Click(Double x, Double y, bool left) {
  const bool grid = Control<QRadioButton>(this, QStringLiteral("Option1_0"))->isChecked();
  if (grid) x = Snap_Editor_Point(x), y = Snap_Editor_Point(y);
  LineSymbolElementRec e;
  switch (tool_) {
    case 2:
      if (left) p1x_ = x, p1y_ = y, tool_ = 3;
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
      break;
    case 75:
      if (left) p1x_ = x, p1y_ = y, tool_ = 76;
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
      if (left) p1x_ = x, p1y_ = y, tool_ = 19;
      break;
    case 19:
      if (!left || (x == p1x_ && y == p1y_)) {
        tool_ = 18;
        break;
      }
      p2x_ = x, p2y_ = y, tool_ = 20;
      break;
    case 20: {
      if (!left) {
        tool_ = 19;
        break;
      }
      if (x == p2x_ && y == p2y_) {
        tool_ = 19;
        break;
      }
      Double cx, cy, r, a, b;
      if (Editor_Arc_Through_Points(p1x_, p1y_, p2x_, p2y_, x, y, cx, cy, r, a, b)) {
        e.ElementType = 4;
        e.X1 = cx, e.Y1 = cy, e.X2 = a * 180 / Pi, e.Y2 = b * 180 / Pi, e.Param = r;
        Add_Editor_Figure(figures_, e);
      }
      p1x_ = x, p1y_ = y;
      tool_ = 19;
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
  Redraw();
}

void frmKigou::CmdClear309_Click() {
  if (Ask_Message(QStringLiteral("消去しますか。"), MsgYesNo) != AnsYes) return;
  figures_.clear();
  Redraw();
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
  const QString path = Resolve_Path_No_Case(AppFolder + QStringLiteral("Pat/") + file + QStringLiteral(".pat"));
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
