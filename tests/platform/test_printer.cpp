// Where printed documents go on a machine without a printer.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brolvex
