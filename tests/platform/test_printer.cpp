// Where printed documents go on a machine without a printer.
#include <QPrinter>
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
  EXPECT_EQ(chosen->outputFileName(), QStringLiteral("/tmp/field-book.pdf"));
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].action, DialogSave);
  EXPECT_EQ(dialogs.requests[0].name_filters, QStringList{QStringLiteral("PDF (*.pdf)")});
  EXPECT_FALSE(Open_Printer(true));
  EXPECT_TRUE(Open_Printer(true, false));
  EXPECT_EQ(dialogs.requests.size(), 2u);
}

}  // namespace
}  // namespace brolvex
