// A full site laid out on A0 at 1:100 and printed to a PDF file: 30,000
// points with names and heights, 10,000 CAD lines, 500 lots and 300 symbol
// lines. Beside it, the baseline: the same elements only turned into paper
// millimetres, without the plot list; the ratio is printed.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "core/Genba.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "platform/Printer_gui.h"
#include "plot/Drawing.h"
#include "plot/Plot_Print.h"
#include "plot/SymbolLines.h"

using namespace brolvex;

namespace {

void Make_Site() {
  // A grid of 200 by 150 points 5 m apart, inside an A0 sheet at 1:100 (84 by 118 m).
  PointCount = 0;
  for (int r = 0; r < 200; ++r)
    for (int c = 0; c < 150; ++c) {
      // The count is raised first, so points are numbered from 1, row by row: point = 150 * r + c
      // + 1. The lots below rely on this numbering; r = 1, c = 0 gives 151.
      ++PointCount;
      PointName[PointCount] = QStringLiteral("P%1").arg(PointCount);
      // Rows lie 0.4 m apart and columns 0.55 m, so the grid spans 79.6 m by 81.95 m from (1000,
      // 2000).
      PointX[PointCount] = 1000 + r * 0.4;
      PointY[PointCount] = 2000 + c * 0.55;
      PointH[PointCount] = 10 + (PointCount % 97) * 0.1;
      PointKind[PointCount] = 1;
    }
  CadLineCount = CadPointCount = 0;
  for (int i = 1; i <= 10000; ++i) Add_Cad_Line(1, Integer(i), Integer(i + 1), 0, Byte(1 + i % 5), 0, 0, 0);
  // Slot 0 of each list is a filler, so that lots and their vertices count from 1.
  KakutiVertex.assign(1, 0);
  KakutiRunLength.assign(1, 0);
  KakutiName.assign(1, QString());
  KakutiLabelX.assign(1, 0);
  KakutiLabelY.assign(1, 0);
  for (int k = 0; k < 500; ++k) {
    // The lot's lowest corner: one row further for each lot, and 3 columns further after every 199
    // lots. The row stops at 198 because the lot also needs the row after it. k = 200 gives 150 +
    // 3 + 1 = 154.
    const Long a = 150 * (k % 199) + (k / 199) * 3 + 1;
    // One grid cell, closed by repeating its first point: 154, 155, 305, 304, 154.
    const Long ring[] = {a, a + 1, a + 151, a + 150, a};
    for (int v = 0; v < 5; ++v) {
      KakutiVertex.push_back(ring[v]);
      // Runs parallel to KakutiVertex: the lot's first vertex carries the length 5, the other four
      // carry 0.
      KakutiRunLength.push_back(v == 0 ? 5 : 0);
    }
    KakutiName.push_back(QStringLiteral("L%1").arg(k + 1));
    KakutiLabelX.push_back(PointX[a] + 0.2);
    KakutiLabelY.push_back(PointY[a] + 0.25);
  }
  // The filler in slot 0 is not counted: 500 lots of 5 vertices give 2500.
  KakutiVertexTotal = Long(KakutiVertex.size()) - 1;
  KakutiCount = 500;
  QString m;
  Parse_Line_Symbol(QStringLiteral("fence"),
                    {QStringLiteral("'"), QStringLiteral("1,0,0,0,1,0,"), QStringLiteral("2,0,0,0.5,0,0,")}, m);
  Clear_Symbol_Lines();
  Find_Line_Symbol(QStringLiteral("fence"));
  for (int k = 0; k < 300; ++k) {
    const Double x = 1000 + (k % 100) * 0.8, y = 2000 + (k / 100) * 25;
    Add_Symbol_Line_Vertex(0, QStringLiteral("fence"), x, y, 0, 1, 0);
    Add_Symbol_Line_Vertex(1, QStringLiteral("fence"), x, y + 20, 0, 1, 0);
  }
}

void Set_Sheet() {
  ZuRotation = HalfPi;
  ZuDrawName = ZuDrawHeight = ZuDrawLines = ZuDrawLineSides = ZuDrawLots = ZuDrawLotSides = 1;
  ZuFrameTitle = 1;
  PaperFrameX1 = 995, PaperFrameY1 = 1995;
  Drawing_Settings s;
  s.paper = 4, s.orientation = 1, s.margin = 10, s.scale = 100;
  Read_Drawing_Settings(s);
  // The second corner differs from the first only in y, by the ground width, which is read after
  // the settings above have been passed on.
  PaperFrameX2 = PaperFrameX1, PaperFrameY2 = PaperFrameY1 + ZuGroundWidth;
  Set_Paper_World_Centre();
  PlotLineSwitch.fill(1);
}

// A digest of every record of the plot list, so that two builds of the
// same drawing can be compared element by element at a glance.
unsigned long long Plot_List_Digest() {
  unsigned long long h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // The FNV-1a step, xor and then multiply, so the order of the bytes counts as well as their
    // values.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  // Fields are mixed one at a time, not as whole records, so padding bytes cannot change the
  // digest. Doubles count bit by bit: 0.0 and -0.0 differ.
  auto num = [&mix](auto v) { mix(&v, sizeof v); };
  auto text = [&mix](const QString& t) { mix(t.utf16(), std::size_t(t.size()) * 2); };
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    const PlotLineRec& r = PlotLine[i];
    num(r.Deleted), num(r.Color), num(r.LineType), num(r.Shape), num(r.Width), num(r.X1), num(r.Y1), num(r.X2);
    num(r.Y2), num(r.StartMark), num(r.EndMark), num(r.Size), num(r.GroupNo), num(r.EndDecoration), num(r.Kind);
  }
  for (Integer i = 1; i <= PlotTextCount; ++i) {
    const PlotTextRec& r = PlotText[i];
    num(r.Deleted), num(r.Color), num(r.Height), num(r.Angle), num(r.X), num(r.Y), text(r.FontName);
    num(r.GroupNo), text(r.Text), num(r.Bold), num(r.Italic), num(r.Underline), num(r.Anchor), num(r.MarkLink);
    num(r.Kind);
  }
  for (Integer i = 1; i <= PlotMarkCount; ++i) {
    const PlotMarkRec& r = PlotMark[i];
    num(r.Deleted), num(r.Color), num(r.MarkType), num(r.Size), num(r.X), num(r.Y), num(r.ExtentX);
    num(r.ExtentY), num(r.PointIndex), num(r.GroupNo), num(r.Kind);
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is made, so this must come before it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Make_Site();
  Set_Sheet();

  QElapsedTimer t;
  t.start();
  Clear_Plot_List();
  Build_Drawing(1);
  const double build_s = t.nsecsElapsed() / 1e9;
  const int lines = PlotLineCount, texts = PlotTextCount, marks = PlotMarkCount;
  // Taken after build_s is read, so that hashing is not timed as building.
  const unsigned long long digest = Plot_List_Digest();

  // The PDF stays where a path is given (to look at), else in a scratch folder.
  QTemporaryDir dir;
  Set_Print_To_File(argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("a0.pdf")));
  Set_Paper_Size(PaperIndex);
  t.restart();
  {
    // The painter is destroyed before the printer it draws on, and both within this block, so
    // print_s includes finishing the PDF.
    const std::unique_ptr<QPrinter> printer = Open_Plot_Printer();
    QPainter painter(printer.get());
    Print_Plot_List(painter, *printer);
  }
  const double print_s = t.nsecsElapsed() / 1e9;

  // Baseline: every element only turned into paper millimetres.
  Set_Sheet();
  t.restart();
  std::vector<double> out;
  // Room for 172,000 values where 70,000 are added, so the list never grows while timed.
  out.reserve(4 * (PointCount + CadLineCount + 3000));
  for (Long i = 1; i <= PointCount; ++i) {
    Double x, y;
    World_To_Paper(PointX[i], PointY[i], x, y);
    out.push_back(x), out.push_back(y);
  }
  for (Integer i = 1; i <= CadLineCount; ++i) {
    Double x1, y1, x2, y2, a, b, c, d;
    Cad_End_Position(CadLineFrom[i], x1, y1);
    Cad_End_Position(CadLineTo[i], x2, y2);
    World_To_Paper(x1, y1, a, b);
    World_To_Paper(x2, y2, c, d);
    out.push_back(a + b + c + d);
  }
  const double base_s = t.nsecsElapsed() / 1e9;

  std::printf("Build_Drawing A0 1:100: %.3f s (%d lines, %d texts, %d marks; limit 2 s)\n", build_s, lines, texts,
              marks);
  std::printf("plot list digest %016llx\n", digest);
  std::printf("Print_Plot_List to PDF: %.3f s (limit 5 s)\n", print_s);
  std::printf("baseline (paper positions only): %.4f s; ratio build / baseline %.0f\n", base_s,
              base_s > 0 ? build_s / base_s : 0.0);
  // Going over a limit is only printed; the exit status stays 0.
  if (build_s >= 2 || print_s >= 5) std::printf("over the limit\n");
  return 0;
}
