#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "support/Hang_Fuse.h"
#include "books/Books_Mode_Slots_gui.h"
#include "books/Report_Print_gui.h"
#include "books/Text_Layouts.h"
#include "books/Text_Print_gui.h"
#include "books/frmText.h"
#include "core/PlotList.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Printer_gui.h"

namespace brolvex::test {
namespace {

QStringList Lines(int n, const QString& prefix = QStringLiteral("line")) {
  QStringList l;
  for (int i = 1; i <= n; ++i) l << prefix + QString::number(i);
  return l;
}

// Body lines per page (the texts at x = 30 or 15 that are not the heading).
std::vector<int> Body_Counts(const Printed_Document& doc, int heading_lines) {
  std::vector<int> counts;
  for (const Printed_Page& p : doc.pages) {
    int n = 0;
    for (const Printed_Text& t : p)
      if (t.x < 100) ++n;
    counts.push_back(n - heading_lines);
  }
  return counts;
}

TEST(Text_Layouts, LinesPerPageAndBreaks) {
  const QString at = QStringLiteral("2022/02/03   10:51:00");
  const struct { const char* what; Printed_Document doc; int heading; std::vector<int> counts; } cases[] = {
      {"plain", Plain_Document(Lines(34), 200, at), 0, {33, 1}},
      {"five-line heading", Sheet_Document(Lines(5 + 29), 5, 200, at), 5, {28, 1}},
      {"two-line heading", Sheet_Document(Lines(2 + 31), 2, 200, at), 2, {31}},
      {"five-line heading, no body", Sheet_Document(Lines(3), 5, 200, at), 5, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Body_Counts(c.doc, c.heading), c.counts) << c.what;
  // The last line of a full page is at y = 185 (y + 5 = B = 190 still fits).
  const Printed_Document plain = Plain_Document(Lines(34), 200, at);
  EXPECT_EQ(plain.pages[0].back().y, 185);
  EXPECT_EQ(plain.pages[1][1].y, 25);
  // Labels: " 1" on page 1, the bare number from page 2; heading line 1 cut to 25.
  const Printed_Document sheet =
      Sheet_Document(QStringList{QString(30, QLatin1Char('T'))} + Lines(4) + Lines(40), 5, 200, at);
  EXPECT_EQ(sheet.pages[0][1].text, at + QStringLiteral("  P= 1"));
  EXPECT_EQ(sheet.pages[1][1].text, at + QStringLiteral("  P=2"));
  EXPECT_EQ(sheet.pages[1][0].text, QString(25, QLatin1Char('T')));
  EXPECT_TRUE(sheet.pages[1][0].heading);
  EXPECT_EQ(sheet.pages[1][2].y, 30);  // heading line 1 takes 10 mm
}

TEST(Text_Layouts, FieldBookBlocks) {
  const QString title = QStringLiteral("         観　測　手　簿");
  // 51 lines a portrait page; each block from a new page.
  const Printed_Document doc =
      Shubo_Document(QStringList{QString(), title} + Lines(51) + QStringList{title} + Lines(3) + QStringList{title}, 287);
  EXPECT_EQ(Body_Counts(doc, 0), (std::vector<int>{51, 1, 4, 1}));
  EXPECT_FALSE(doc.landscape);
  EXPECT_EQ(doc.pages[0][0].x, 15);
  EXPECT_EQ(doc.pages[0][0].char_width, 3.0f);
  // A set block: large type; its vertical-angle table moves to a new page
  // when the block's next-to-last line would fall below the limit.
  QStringList set{title, QStringLiteral("盛　 鏡　号")};
  set << Lines(40) << QStringLiteral("望　　視") << Lines(15);
  const Printed_Document s = Shubo_Document(set, 287);
  EXPECT_EQ(Body_Counts(s, 0), (std::vector<int>{42, 16}));
  EXPECT_EQ(s.pages[1][0].text, QStringLiteral("望　　視"));
  EXPECT_EQ(s.pages[1][0].char_width, 3.5f);
  EXPECT_TRUE(Shubo_Document({}, 287).pages.empty());
}

class Text_Print_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Install_Books_Mode_Slots();   // as the program does at start
    pdf_ = AppFolder + QStringLiteral("out.pdf");
    Set_Print_To_File(pdf_);
  }
  void TearDown() override {
    Set_Print_To_File(QString());
    Program_Folder_Test::TearDown();
  }
  int Pdf_Pages() {
    QFile f(pdf_);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  }
  // The printed PDF's words with their boxes, as pdftotext -bbox gives them.
  QString Pdf_Words() {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(Hang_Fuse_Ms));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QString pdf_;
};

TEST_F(Text_Print_Test, PdfPageCountsOfEachLayout) {
  const QString file = AppFolder + QStringLiteral("Dummy.txt");
  const struct { int lines; bool (*print)(const QString&); int pages; } cases[] = {
      {33, Print_Plain_File, 1}, {34, Print_Plain_File, 2},
      {5 + 28, Print_Sheet_File, 1}, {5 + 29, Print_Sheet_File, 2},
      {2 + 31, Print_Center_Sheet_File, 1}, {2 + 32, Print_Center_Sheet_File, 2},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Save_Cp932_Lines(file, Lines(c.lines)));
    QFile::remove(pdf_);
    EXPECT_TRUE(c.print(file));
    EXPECT_EQ(Pdf_Pages(), c.pages) << c.lines;
  }
  const QString title = QStringLiteral("観　測　手　簿");
  ASSERT_TRUE(Save_Cp932_Lines(file, QStringList{QString(), title, QStringLiteral("a"), title, title, QStringLiteral("b")}));
  EXPECT_TRUE(Print_Shubo_File(file));
  EXPECT_EQ(Pdf_Pages(), 3);
}

TEST_F(Text_Print_Test, ViewerShowsAndPrintsByWorkMode) {
  ASSERT_TRUE(Save_Cp932_Lines(Settings_File(QStringLiteral("Dummy.txt")), Lines(40)));
  ASSERT_TRUE(Save_Cp932_Lines(AppFolder + QStringLiteral("other.txt"), QStringList{QStringLiteral("その他")}));
  const Integer saved = WorkMode;
  WorkFilePath = AppFolder + QStringLiteral("other.txt");
  WorkMode = ModeRosenIp;
  {
    frmText form;
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(), QStringLiteral("その他"));
    form.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(Pdf_Pages(), 2);  // Dummy.txt, 40 plain lines
  }
  // Missing file: the message, nothing printed; a PDF file that cannot be
  // written is reported and the viewer stays.
  WorkMode = ModeHelmert;
  WorkFilePath = AppFolder + QStringLiteral("none.txt");
  QFile::remove(pdf_);
  {
    frmText form;
    form.cmdPrint_Click();
    EXPECT_EQ(messages_.Texts().last(), QStringLiteral("ファイルがありません。"));
    EXPECT_FALSE(QFile::exists(pdf_));
    WorkFilePath = AppFolder + QStringLiteral("other.txt");
    Set_Print_To_File(AppFolder + QStringLiteral("no/such/folder/out.pdf"));
    form.cmdPrint_Click();
    EXPECT_EQ(messages_.Texts().last(),
              QStringLiteral("PDFファイルを保存できませんでした。\r\n") + AppFolder + QStringLiteral("no/such/folder/out.pdf"));
  }
  EXPECT_EQ(Text_Viewer_Shown_File(ModeSyuboPrint), KvtFilePath + QStringLiteral("_Note.txt"));
  WorkMode = saved;
}

// Opened from a modal form (the cross-section form, the observation file
// editor), the viewer comes up maximised as the modal window in front of it,
// takes the ＯＫ, and the form's call returns only then.
TEST_F(Text_Print_Test, ViewerComesUpModalInFrontOfAModalCaller) {
  WorkFilePath = AppFolder + QStringLiteral("sheet.txt");
  ASSERT_TRUE(Save_Cp932_Lines(WorkFilePath, QStringList{QStringLiteral("横断測量手簿")}));
  QDialog caller;
  caller.setObjectName(QStringLiteral("caller"));
  bool in_front = false, returned_after_ok = false, ok_pressed = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == QStringLiteral("frmText")) viewer = w;
    if (!viewer) return;
    poll.stop();
    in_front = QApplication::activeModalWidget() == viewer && viewer->parentWidget() == &caller &&
               viewer->isMaximized();
    ok_pressed = true;
    viewer->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  QTimer::singleShot(0, &caller, [&] {
    poll.start();
    Show_frmText();
    returned_after_ok = ok_pressed;
    caller.accept();
  });
  caller.exec();
  EXPECT_TRUE(in_front);
  EXPECT_TRUE(returned_after_ok);
}

// The viewer shows the field book's columns lined up: its heading lines
// put "観測年月日", "天候" and "観測者" after 66 half-width columns, through
// full-width blanks and names, and a full-width character takes two columns.
TEST_F(Text_Print_Test, ViewerLinesUpFullAndHalfWidthColumns) {
  const QStringList lines = {
      QStringLiteral("測点：S1              　（　　　 　　　　）                       観測年月日　26/01/01"),
      QString(66, QLatin1Char(' ')) + QStringLiteral("天候　晴れ　風　無風"),
      QStringLiteral("偏　　心 　B=P=C") + QString(50, QLatin1Char(' ')) + QStringLiteral("観測者　")};
  WorkFilePath = AppFolder + QStringLiteral("book.txt");
  ASSERT_TRUE(Save_Cp932_Lines(WorkFilePath, lines));
  const Integer saved = WorkMode;
  WorkMode = ModeHelmert;
  frmText form;
  WorkMode = saved;
  const QFontMetricsF metrics(form.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->font());
  const struct { int line; const char* word; } columns[] = {{0, "観測年月日"}, {1, "天候"}, {2, "観測者"}};
  for (const auto& c : columns) {
    const QString before = lines[c.line].left(lines[c.line].indexOf(QString::fromUtf8(c.word)));
    EXPECT_NEAR(metrics.horizontalAdvance(before), 66 * metrics.horizontalAdvance(QLatin1Char(' ')), 0.5) << c.word;
  }
}

// The body font's "平" is the layout's character width to the hundredth of a
// millimetre, so that a column far to the right stands where the layout puts
// it: 80 half-width columns to the right of the line's start are 40 widths.
TEST_F(Text_Print_Test, BodyCharacterPitchIsTheLayoutsWidth) {
  for (const Single width : {3.0f, 3.5f}) {
    Printed_Document doc;
    doc.landscape = false;
    Printed_Text t;
    t.x = 15, t.y = 20, t.char_width = width;
    t.text = QStringLiteral("1") + QString(79, QLatin1Char(' ')) + QStringLiteral("2");
    doc.pages.push_back({t});
    QFile::remove(pdf_);
    ASSERT_TRUE(Print_Document(doc));
    const QString html = Pdf_Words();
    double left[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(k + 1));
      const auto m = re.match(html);
      ASSERT_TRUE(m.hasMatch()) << html.toStdString();
      left[k] = m.captured(1).toDouble() / 72 * 25.4;
    }
    EXPECT_NEAR(left[0], 5 + 15, 0.1) << width;  // the printable area starts 5 mm in
    EXPECT_NEAR(left[1] - left[0], 40 * width, 0.02) << width;
  }
}

// The printer set-up's zoom scales every print about the printable area's
// top-left corner: a text document's line at 50 % stands half as far in and
// is half as wide, and a report's pages are all painted at that scale.
TEST_F(Text_Print_Test, ZoomScalesTextDocumentsAndReports) {
  struct Extent {
    double left = 0, top = 0, width = 0;
  };
  auto print_line = [&](Extent& e) {
    Printed_Document doc;
    doc.landscape = false;
    Printed_Text t;
    t.x = 40, t.y = 60, t.char_width = 4;
    t.text = QStringLiteral("ABCDEFGH");
    doc.pages.push_back({t});
    QFile::remove(pdf_);
    ASSERT_TRUE(Print_Document(doc));
    const QString html = Pdf_Words();
    const auto m = QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                     "xMax=\"([0-9.]+)\"[^>]*>ABCDEFGH</word>"))
                       .match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const double mm = 25.4 / 72;
    e = {m.captured(1).toDouble() * mm - 5, m.captured(2).toDouble() * mm - 5,
         (m.captured(3).toDouble() - m.captured(1).toDouble()) * mm};
  };
  // The report's pages as the plot list's printer is given them.
  std::vector<qreal> scales;
  struct Restore {
    std::function<bool(QPainter&, QPrinter&)> plot_list = Services().Print_Plot_List.Take();
    ~Restore() {
      Services().Print_Plot_List.Install(plot_list);
      Set_Current_Printer_Zoom(100);
    }
  } restore;
  Services().Print_Plot_List.Install([&](QPainter& painter, QPrinter&) {
    scales.push_back(painter.worldTransform().m11());
    return true;
  });
  ReportPageCount = 2;

  Extent full, half;
  ASSERT_NO_FATAL_FAILURE(print_line(full));
  ASSERT_TRUE(Print_Report_Pages([](int, double) {}));
  Set_Current_Printer_Zoom(50);
  ASSERT_NO_FATAL_FAILURE(print_line(half));
  ASSERT_TRUE(Print_Report_Pages([](int, double) {}));

  EXPECT_NEAR(full.left, 40, 0.3);
  EXPECT_NEAR(half.left, full.left / 2, 0.2);
  EXPECT_NEAR(half.top, full.top / 2, 0.2);
  EXPECT_NEAR(half.width, full.width / 2, 0.2);
  EXPECT_EQ(scales, (std::vector<qreal>{1, 1, 0.5, 0.5}));
}

}  // namespace
}  // namespace brolvex::test
