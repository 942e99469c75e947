#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/Genba.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "core/Text.h"
#include "plan/PlanDraw.h"
#include "platform/Printer_gui.h"
#include "plot/Drawing.h"
#include "plot/Plot_Print.h"
#include "plot/frmZu.h"
#include "support/Test_Doubles.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "core/Forms_gui.h"
#include "support/Hang_Fuse.h"

namespace brolvex {
namespace {

TEST(Plot_Print, SheetsWidthsDashesAndChords) {
  const struct {
    Integer index;
    int code;
  } codes[] = {{0, 9}, {1, 9}, {3, 8}, {5, 256}, {10, 13}, {13, 12}, {14, 256}};
  for (const auto& c : codes) EXPECT_EQ(Printer_Paper_Code(c.index), c.code) << c.index;
  Long h = 0, w = 0;
  Printer_Sheet_Twips(594, 420, h, w);
  EXPECT_EQ(h, 33680);
  EXPECT_EQ(w, 23814);
  const struct {
    int dpi;
    int widths[3];
  } pens[] = {{600, {2, 5, 8}}, {300, {1, 2, 4}}, {240, {1, 2, 3}}};
  for (const auto& p : pens)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Pen_Width_Pixels(Integer(k + 1), p.dpi), p.widths[k]) << p.dpi;
  // 10 mm of type 1: three repeats of 3.333 mm, dashes 1.111, 2.222, 2.222, 1.111.
  const auto dashes = Styled_Line_Dashes(1, 1.0, 10);
  ASSERT_EQ(dashes.size(), 4u);
  const Double lengths[] = {1.111, 2.222, 2.222, 1.111};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(dashes[k].second - dashes[k].first, lengths[k], 1e-3);
  EXPECT_NEAR(dashes[1].first - dashes[0].second, 1.111, 1e-3);
  // Too short for a repeat, and a type without a pattern: one solid piece.
  for (Integer type : {Integer(1), Integer(7)}) {
    const auto solid = Styled_Line_Dashes(type, 1.0, type == 1 ? 1.0 : 10.0);
    ASSERT_EQ(solid.size(), 1u);
  }
  // Chords by the arc's length; equal angles are a full circle.
  EXPECT_EQ(Print_Arc_Chord_Count(100, 0, 0), int(std::nearbyint(std::nearbyint(200 * Pi) / 5)));
  EXPECT_EQ(Print_Arc_Chord_Count(10, 0, 1.25), 2);  // 12.5 mm of arc: 12, 12 / 5 = 2.4
  EXPECT_EQ(Print_Arc_Chord_Count(1, 0, 0.5), 1);
  EXPECT_DOUBLE_EQ(Arc_Sweep(1, 1), TwoPi);
  EXPECT_EQ(Character_Advance(QLatin1Char('A')), 0.8);
  EXPECT_EQ(Character_Advance(QChar(0x5E73)), 1.0);  // 平
  EXPECT_EQ(Character_Advance(QChar(0xFF71)), 0.8);  // half-width katakana
}

// The strokes of the plus, the cross and the triangles, in their order,
// for marks of size 4 at (10, 20) on paper.
TEST(Plot_Print, MarkStrokes) {
  const std::vector<PlotMarkRec> marks = PlotMark;
  const Integer count = PlotMarkCount;
  using Stroke = std::array<Double, 4>;
  const Double h = 2 / std::sqrt(2.0), r3 = 1.7320508075;
  const struct {
    Integer type;
    void (*draw)(Integer, const Mark_Line&);
    std::vector<Stroke> strokes;
  } cases[] = {
      {5, Draw_Plus_Mark, {{8, 20, 12, 20}, {10, 18, 10, 22}}},
      {6, Draw_Cross_Mark, {{10 + h, 20 + h, 10 - h, 20 - h}, {10 - h, 20 + h, 10 + h, 20 - h}}},
      {2, Draw_Triangle_Mark,
       {{10 + 4 / r3, 20, 10 - 2 / r3, 18}, {10 + 4 / r3, 20, 10 - 2 / r3, 22}, {10 - 2 / r3, 18, 10 - 2 / r3, 22}}},
      {3, Draw_Triangle_Mark,
       {{10 - 4 / r3, 20, 10 + 2 / r3, 18}, {10 - 4 / r3, 20, 10 + 2 / r3, 22}, {10 + 2 / r3, 18, 10 + 2 / r3, 22}}},
  };
  for (const auto& c : cases) {
    PlotMarkRec m;
    m.MarkType = c.type, m.Size = 4, m.X = 10, m.Y = 20;
    PlotMark = {PlotMarkRec{}, m};
    PlotMarkCount = 1;
    std::vector<Stroke> drawn;
    c.draw(1, [&](Double x1, Double y1, Double x2, Double y2) { drawn.push_back({x1, y1, x2, y2}); });
    ASSERT_EQ(drawn.size(), c.strokes.size()) << c.type;
    for (size_t k = 0; k < drawn.size(); ++k)
      for (int e = 0; e < 4; ++e) EXPECT_NEAR(drawn[k][e], c.strokes[k][e], 1e-9) << c.type << " stroke " << k;
  }
  PlotMark = marks;
  PlotMarkCount = count;
}

// A drawing printed on JIS B5 portrait, read back by poppler.
class Plot_Pdf_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    pdf_ = dir_.filePath(QStringLiteral("zu.pdf"));
    Set_Print_To_File(pdf_);
    Clear_Plot_List();
    PointCount = 0;
  }
  void TearDown() override {
    Set_Print_To_File(QString());
    Clear_Plot_List();
    PointCount = 0;
    Set_Paper_Size(0);
    PaperIndex = 0;
    PrintOffsetX = PrintOffsetY = 0;
  }
  static QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(Hang_Fuse_Ms)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // The left and top of the word in mm from the sheet's top-left corner
  // (and its width and height).
  bool Word_Box(const QString& word, double& left, double& top, double* width = nullptr,
                double* height = nullptr) {
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf_, QStringLiteral("-")});
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">") +
        QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const auto m = re.match(html);
    if (!m.hasMatch()) return false;
    const double mm = 25.4 / 72;
    left = m.captured(1).toDouble() * mm;
    top = m.captured(2).toDouble() * mm;
    if (width) *width = (m.captured(3).toDouble() - m.captured(1).toDouble()) * mm;
    if (height) *height = (m.captured(4).toDouble() - m.captured(2).toDouble()) * mm;
    return true;
  }
  // The dialog's sheet: a frame from (1000, 2000) along the turn of 90
  // degrees, JIS B5 portrait, a margin of 10 mm and the scale given.
  static void Set_B5_Sheet(frmZu& form, const char* scale) {
    PaperFrameX1 = 1000, PaperFrameY1 = 2000;
    ZuRotation = HalfPi;
    ZuRotateSet = 0;
    PaperFrameX2 = PaperFrameX1, PaperFrameY2 = PaperFrameY1 + 100;
    Control<QComboBox>(&form, QStringLiteral("CnbYousi"))->setCurrentIndex(5);  // B5
    Control<QRadioButton>(&form, QStringLiteral("Option1_0"))->setChecked(true);
    Control<QLineEdit>(&form, QStringLiteral("txtZuwaku"))->setText(QStringLiteral("10"));
    Control<QLineEdit>(&form, QStringLiteral("txtScale"))->setText(QString::fromLatin1(scale));
  }
  // One named point, KP1, inside the sheet's frame, drawn with its name
  // and the title block and without the north arrow.
  static void Add_Kp1() {
    ++PointCount;
    PointName[1] = QStringLiteral("KP1");
    PointX[1] = 1050, PointY[1] = 2030, PointH[1] = NoHeight, PointKind[1] = 1;
    ZuDrawName = 1, ZuFrameTitle = 1, ZuDrawNorth = 0;
  }
  // The printed page's width and height in mm, by pdfinfo.
  bool Page_Size_Mm(double& width, double& height) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf_});
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    if (!size.hasMatch()) return false;
    width = size.captured(1).toDouble() / 72 * 25.4;
    height = size.captured(2).toDouble() / 72 * 25.4;
    return true;
  }
  QTemporaryDir dir_;
  QString pdf_;
};

TEST_F(Plot_Pdf_Test, DrawingOnJisB5SheetWithTitleScaleAndNames) {
  Add_Kp1();
  PaperFrameX1 = 1000, PaperFrameY1 = 2000;
  ZuRotation = HalfPi;
  Drawing_Settings s;
  s.paper = 5, s.orientation = 1, s.margin = 10, s.scale = 500;
  ASSERT_TRUE(Read_Drawing_Settings(s));
  PaperFrameX2 = PaperFrameX1, PaperFrameY2 = PaperFrameY1 + ZuGroundWidth;
  Set_Paper_World_Centre();
  Build_Drawing(1);
  const Single drawable_h = PaperHeight;
  Set_Paper_Size(PaperIndex);
  {
    const std::unique_ptr<QPrinter> printer = Open_Plot_Printer();
    QPainter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    EXPECT_TRUE(Print_Plot_List(painter, *printer));
    painter.end();
    EXPECT_TRUE(Finish_Print(*printer));
  }
  double page_w = 0, page_h = 0;
  ASSERT_TRUE(Page_Size_Mm(page_w, page_h));
  EXPECT_NEAR(page_w, 182, 0.5);
  EXPECT_NEAR(page_h, 257, 0.5);
  // Texts stand where the plot list puts them: (Y, X) from the sheet's
  // lower-left corner, X the top of the text.
  const struct {
    const char* word;
    double left, top_from_bottom;
  } words[] = {
      {"平", (2 * 10 + 162) / 2.0 - 5 * 3, 10 + drawable_h - 10 + 6},
      {"縮尺＝１：", 30, 10 + drawable_h - 10 + 5},
  };
  for (const auto& w : words) {
    double left = 0, top = 0;
    ASSERT_TRUE(Word_Box(QString::fromUtf8(w.word), left, top)) << w.word;
    EXPECT_NEAR(left, w.left, 0.5) << w.word;
    EXPECT_NEAR(257 - top, w.top_from_bottom, 0.5) << w.word;
  }
  double left = 0, top = 0;
  ASSERT_TRUE(Word_Box(QStringLiteral("KP1"), left, top));
  Double px, py;
  World_To_Paper(1050, 2030, px, py);
  EXPECT_NEAR(left, py + 1, 0.5);
  EXPECT_NEAR(257 - top, px + 1.5, 0.5);  // class 0: lower edge 0.5 below, 2 mm high
}

// The dialog's 印刷: the paper, scale and frame of its controls, printed
// once the question is answered Yes; No prints nothing.
TEST_F(Plot_Pdf_Test, DrawingDialogPrintsOnTheChosenSheet) {
  Scripted_Messages messages;
  // The names are drawn, the frame's second corner lies along the turn.
  Add_Kp1();
  frmZu form;
  Set_B5_Sheet(form, "0");
  messages.answers = {AnsNo};
  Control<QPushButton>(&form, QStringLiteral("Command3"))->click();
  EXPECT_FALSE(QFile::exists(pdf_));
  messages.answers = {AnsYes};
  Control<QPushButton>(&form, QStringLiteral("Command3"))->click();
  ASSERT_TRUE(QFile::exists(pdf_));
  EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("txtScale"))->text(), QStringLiteral("500"));
  EXPECT_EQ(PaperIndex, 10);
  double page_w = 0, page_h = 0;
  ASSERT_TRUE(Page_Size_Mm(page_w, page_h));
  EXPECT_NEAR(page_w, 182, 0.5);
  EXPECT_NEAR(page_h, 257, 0.5);
  double left = 0, top = 0;
  EXPECT_TRUE(Word_Box(QStringLiteral("KP1"), left, top));
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(messages.boxes[0].text, QStringLiteral("印刷しますか。"));
  // A margin of half the sheet, and a margin or a scale that the drawing's
  // fields cannot hold (a byte of millimetres, a Long), are refused with a
  // message, nothing printed: A0 takes a margin of 300 mm, its byte not.
  const struct {
    int paper;
    const char* margin;
    const char* scale;
    const char* message;
  } refused[] = {
      {5, "91", "500", "用紙と図枠の寸法を確かめてください。"},
      {4, "300", "500", "図枠は255mmまでです。"},
      {5, "10", "9999999999", "縮尺の値が大きすぎます。"},
  };
  for (const auto& r : refused) {
    QFile::remove(pdf_);
    Control<QComboBox>(&form, QStringLiteral("CnbYousi"))->setCurrentIndex(r.paper);
    Control<QLineEdit>(&form, QStringLiteral("txtZuwaku"))->setText(QString::fromLatin1(r.margin));
    Control<QLineEdit>(&form, QStringLiteral("txtScale"))->setText(QString::fromLatin1(r.scale));
    messages.answers = {AnsYes};
    Control<QPushButton>(&form, QStringLiteral("Command3"))->click();
    EXPECT_FALSE(QFile::exists(pdf_)) << r.margin << " " << r.scale;
    EXPECT_EQ(messages.boxes.back().text, QString::fromUtf8(r.message)) << r.margin << " " << r.scale;
  }
}

// The printer set-up's zoom: at 50 % the drawing is printed half size from
// the printable area's top-left corner (5 mm in), on the same sheet.
TEST_F(Plot_Pdf_Test, DrawingPrintsAtThePrintersZoom) {
  Scripted_Messages messages;
  messages.default_answer = AnsYes;
  Add_Kp1();
  frmZu form;
  Set_B5_Sheet(form, "500");
  struct Box {
    double left = 0, top = 0, width = 0, height = 0;
  } boxes[2];
  const int zooms[] = {100, 50};
  for (int k = 0; k < 2; ++k) {
    Set_Current_Printer_Zoom(zooms[k]);
    QFile::remove(pdf_);
    Control<QPushButton>(&form, QStringLiteral("Command3"))->click();
    Set_Current_Printer_Zoom(100);
    Box& b = boxes[k];
    ASSERT_TRUE(Word_Box(QStringLiteral("KP1"), b.left, b.top, &b.width, &b.height)) << zooms[k];
    b.left -= 5, b.top -= 5;   // from the printable area's corner
    double page_w = 0, page_h = 0;
    ASSERT_TRUE(Page_Size_Mm(page_w, page_h)) << zooms[k];
    EXPECT_NEAR(page_w, 182, 0.5) << zooms[k];   // JIS B5 at any zoom
    EXPECT_NEAR(page_h, 257, 0.5) << zooms[k];
  }
  EXPECT_GT(boxes[0].top, 100);
  EXPECT_NEAR(boxes[1].left, boxes[0].left / 2, 0.3);
  EXPECT_NEAR(boxes[1].top, boxes[0].top / 2, 0.3);
  EXPECT_NEAR(boxes[1].width, boxes[0].width / 2, 0.2);
  EXPECT_NEAR(boxes[1].height, boxes[0].height / 2, 0.2);
  EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("印刷しますか。"), QStringLiteral("印刷しますか。")}));
}

// A drawing that overflows the plot list prints what fits and says once how
// many elements it left out: every point adds its name and its elevation, so
// 16,100 points want 32,200 texts besides the title block's.
TEST_F(Plot_Pdf_Test, DrawingAtTheCapSaysOnceWhatWasLeftOut) {
  Scripted_Messages messages;
  ZuDrawName = 1, ZuDrawHeight = 1, ZuFrameTitle = 1, ZuDrawNorth = 0;
  frmZu form;
  Set_B5_Sheet(form, "500");
  messages.default_answer = AnsYes;
  Control<QPushButton>(&form, QStringLiteral("Command3"))->click();  // the sheet alone
  const Integer title_texts = PlotTextCount;
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("印刷しますか。")});

  const int points = 16100;
  PointCount = points;
  for (int k = 1; k <= points; ++k) {
    PointName[k] = QStringLiteral("P%1").arg(k);
    PointX[k] = 1010 + (k / 100) * 0.5, PointY[k] = 2005 + (k % 100) * 0.7;
    PointH[k] = 12.5, PointKind[k] = 1;
  }
  messages.boxes.clear();
  Control<QPushButton>(&form, QStringLiteral("Command3"))->click();
  EXPECT_EQ(PlotTextCount, PlotListCap);
  EXPECT_EQ(PlotMarkCount, points);
  const int left_out = 2 * points + title_texts - PlotListCap;
  EXPECT_EQ(messages.Texts(),
            (QStringList{QStringLiteral("印刷しますか。"),
                         QStringLiteral("図面の要素が多すぎるため、%1 個を省きました。").arg(left_out)}));
  EXPECT_TRUE(QFile::exists(pdf_));
  ZuDrawHeight = 0;
}

// The two "辺長" switches say whose lengths they write by where they stand:
// on the row of "画地" and of "結線", right of it.
TEST(Drawing_Dialog, EachSideLengthSwitchStandsBesideItsOwn) {
  frmZu form;
  for (const auto& [owner, lengths] : {std::pair{"chkKakuti", "chkKakutiL"}, std::pair{"chkLine", "chkLineL"}}) {
    SCOPED_TRACE(lengths);
    const QWidget* o = Control<QWidget>(&form, QString::fromLatin1(owner));
    const QWidget* l = Control<QWidget>(&form, QString::fromLatin1(lengths));
    ASSERT_TRUE(o && l);
    EXPECT_EQ(l->y(), o->y());
    EXPECT_GT(l->x(), o->geometry().right());
  }
}

}  // namespace
}  // namespace brolvex
