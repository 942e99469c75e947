// Where printed documents go on a machine without a printer.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "platform/Printer_gui.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Without a printer the document becomes a PDF file the user names; the
// measuring printer asks nothing, and a cancelled dialog prints nothing.
TEST(Printer, WithoutAPrinterTheDocumentGoesToAChosenPdfFile) {
  if (Printer_Installed()) GTEST_SKIP() << "a printer is installed here";
  Set_Print_To_File(QString());
  Scripted_File_Dialogs dialogs;
  dialogs.answers = {QStringLiteral("/tmp/field-book.pdf"), std::nullopt};
  const auto chosen = Open_Printer(false);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->outputFormat(), QPrinter::PdfFormat);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].action, DialogSave);
  EXPECT_EQ(dialogs.requests[0].name_filters, QStringList{QStringLiteral("PDF (*.pdf)")});
  EXPECT_FALSE(Open_Printer(true));
  EXPECT_TRUE(Open_Printer(true, false));
  EXPECT_EQ(dialogs.requests.size(), 2u);

  // The document is written to the file chosen.
  QTemporaryDir dir;
  const QString chosen_path = dir.path() + QStringLiteral("/chosen.pdf");
  dialogs.answers = {chosen_path};
  const auto printer = Open_Printer(false);
  ASSERT_TRUE(printer);
  QPainter painter;
  ASSERT_TRUE(Begin_Print(painter, *printer));
  painter.drawText(QPointF(100, 100), QStringLiteral("一筆"));
  ASSERT_TRUE(painter.end());
  EXPECT_TRUE(Finish_Print(*printer));
  QFile written(chosen_path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Is_Whole_Pdf(written.readAll()));
}

// A document for a PDF file is made aside and written over the file named
// only once it is whole: a save that fails, or a document cut short, is told
// and leaves the file that was there whole.
TEST(Printer, APdfFileIsWrittenWholeOrNotAtAll) {
  QTemporaryDir dir;
  const QString target = dir.path() + QStringLiteral("/sheet.pdf");
  const QByteArray old_bytes("the old file");
  const auto put_old = [&] {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old_bytes);
  };
  const auto bytes_of = [&] {
    QFile f(target);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const auto print_page = [&](bool fail_the_save) {
    Set_Print_To_File(target);
    const auto printer = Open_Printer(false);
    EXPECT_TRUE(printer);
    if (!printer) return false;
    EXPECT_NE(printer->outputFileName(), target) << "written aside first";
    QPainter painter;
    EXPECT_TRUE(Begin_Print(painter, *printer));
    painter.drawText(QPointF(100, 100), QStringLiteral("一筆"));
    EXPECT_TRUE(painter.end());
    if (fail_the_save) Inject_Save_Failure_After(0);
    const bool finished = Finish_Print(*printer);
    Inject_Save_Failure_After(-1);
    return finished;
  };
  Scripted_Messages msgs;
  put_old();
  EXPECT_FALSE(print_page(true));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("PDFファイルを保存できませんでした。\r\n") + target});
  EXPECT_EQ(bytes_of(), old_bytes);
  msgs.boxes.clear();
  EXPECT_TRUE(print_page(false));
  EXPECT_TRUE(msgs.boxes.empty());
  EXPECT_TRUE(Is_Whole_Pdf(bytes_of()));
  Set_Print_To_File(QString());

  // What a document cut short by a full disk looks like.
  const QByteArray whole = bytes_of();
  const std::pair<QByteArray, bool> pdfs[] = {
      {whole, true}, {whole.left(whole.size() / 2), false}, {whole.left(whole.size() - 8), false}, {QByteArray(), false},
      {QByteArray("%%EOF"), false}, {whole + "\n", true}};
  for (const auto& [bytes, is_whole] : pdfs) EXPECT_EQ(Is_Whole_Pdf(bytes), is_whole) << bytes.size();
}

// A document that never became a whole PDF file (nothing was printed, the
// print stopped) is told and leaves the file that was there.
TEST(Printer, ADocumentNeverFinishedIsToldAndWritesNothing) {
  QTemporaryDir dir;
  const QString target = dir.path() + QStringLiteral("/sheet.pdf");
  Scripted_Messages msgs;
  Set_Print_To_File(target);
  const auto printer = Open_Printer(false);
  Set_Print_To_File(QString());
  ASSERT_TRUE(printer);
  EXPECT_FALSE(Finish_Print(*printer));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("PDFファイルを作れませんでした。\r\n") + target});
  EXPECT_FALSE(QFile::exists(target));
}

// Where no folder can be made to write a document aside (the temporary
// folder a plain file), the document goes straight to the PDF file named.
TEST(Printer, WithoutAFolderAsideTheDocumentGoesStraightToItsPdfFile) {
  QTemporaryDir dir;
  const QString target = dir.path() + QStringLiteral("/sheet.pdf");
  const QString no_folder = dir.path() + QStringLiteral("/a-file");
  {
    QFile f(no_folder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QByteArray kept_tmp = qgetenv("TMPDIR");
  const bool had_tmp = qEnvironmentVariableIsSet("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(no_folder));
  Set_Print_To_File(target);
  const auto printer = Open_Printer(false);
  Set_Print_To_File(QString());
  if (had_tmp) qputenv("TMPDIR", kept_tmp);
  else qunsetenv("TMPDIR");
  ASSERT_TRUE(printer);
  EXPECT_EQ(printer->outputFileName(), target);
  QPainter painter;
  ASSERT_TRUE(Begin_Print(painter, *printer));
  painter.drawText(QPointF(100, 100), QStringLiteral("一筆"));
  ASSERT_TRUE(painter.end());
  EXPECT_TRUE(Finish_Print(*printer));
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Is_Whole_Pdf(written.readAll()));
}

// The sheets by the paper codes of the settings: the program's own four
// (12 and 13 are JIS B), any other the system knows by its code, a free size
// upright whichever way it is given, and nothing for a code or a size that
// is none.
// The settings read back from a printer give its orientation as 1 (portrait) or 2 (landscape).
TEST(Printer, SettingsGiveTheOrientation) {
  const struct {
    QPageLayout::Orientation orientation;
    int code;
  } cases[] = {{QPageLayout::Portrait, 1}, {QPageLayout::Landscape, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(c.orientation);
    EXPECT_EQ(Read_Printer_Settings(printer).orientation, c.code);
  }
}

TEST(Printer, PaperCodesNameTheirSheets) {
  const struct {
    int code;
    double width, height;
    std::optional<QPageSize::PageSizeId> id;
  } cases[] = {
      {9, 0, 0, QPageSize::A4},     {8, 0, 0, QPageSize::A3},      {13, 0, 0, QPageSize::JisB5},
      {12, 0, 0, QPageSize::JisB4}, {11, 0, 0, QPageSize::A5},     {256, 300, 200, QPageSize::Custom},
      {256, 0, 200, std::nullopt},  {256, 200, -1, std::nullopt},  {9999, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::optional<QPageSize> sheet = Paper_Sheet(c.code, c.width, c.height);
    ASSERT_EQ(sheet.has_value(), c.id.has_value());
    if (!sheet) continue;
    EXPECT_EQ(sheet->id(), *c.id);
    if (c.code == 256) {
      EXPECT_EQ(sheet->size(QPageSize::Millimeter), QSizeF(200, 300));
    }
  }
}

}  // namespace
}  // namespace brolvex
