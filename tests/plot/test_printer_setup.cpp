// The printer set-up: one current printer for the run, remembered at the
// main menu's load, re-selected before every set-up and taken by every print.
// A PDF printer stands in for the installed ones.
#include <QPrinter>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "platform/Printer_gui.h"
#include "plot/Printer_Setup_gui.h"
#include "support/Printer_Doubles.h"

namespace brolvex::test {
namespace {

class Printer_Setup_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    before_ = Current_Printer_Settings();
    remembered_ = SavedPrinter;
    Set_Installed_Printers(QStringList{QStringLiteral("Office PDF"), QStringLiteral("Plotter")});
    ASSERT_TRUE(Select_Printer(QStringLiteral("Office PDF"), 9, 1, int(QPrinter::Auto)));
    Remember_Printer();
  }
  // The run's printer as the other tests found it.
  void TearDown() override {
    QPrinter& p = Current_Printer();
    Set_Current_Printer_Name(before_.name);
    Set_Printer_Paper(p, before_.paper_code, before_.width_mm, before_.height_mm);
    Set_Printer_Orientation(p, before_.orientation);
    Set_Printer_Options(p, before_);
    Set_Current_Printer_Zoom(before_.zoom);
    SavedPrinter = remembered_;
    Set_Installed_Printers(std::nullopt);
    Set_Print_To_File(QString());
    Program_Folder_Test::TearDown();
  }
  static Printer_Settings Plotter_Choice() {
    Printer_Settings s;
    s.name = QStringLiteral("PLOTTER");
    s.paper_code = 256;
    s.width_mm = 300, s.height_mm = 450;
    s.orientation = 2;
    s.paper_bin = int(QPrinter::Manual);
    s.quality = 600;
    s.color_mode = 1;
    s.duplex = 1;
    s.zoom = 50;
    return s;
  }
  Scripted_Printer_Dialogs dialogs_;
  Printer_Settings before_;
  Remembered_Printer remembered_;
};

TEST_F(Printer_Setup_Test, SelectAndRememberByNameWithoutRegardToCase) {
  EXPECT_EQ(SavedPrinter.SavedPrinterName, QStringLiteral("Office PDF"));
  EXPECT_EQ(SavedPrinter.SavedPaperSize, 9);
  EXPECT_EQ(SavedPrinter.SavedOrientation, 1);
  EXPECT_EQ(SavedPrinter.SavedPaperBin, int(QPrinter::Auto));
  EXPECT_TRUE(Select_Printer(QStringLiteral("plotter"), 8, 2, int(QPrinter::Lower)));
  Printer_Settings now = Current_Printer_Settings();
  EXPECT_EQ(now.name, QStringLiteral("Plotter"));
  EXPECT_EQ(now.paper_code, 8);
  EXPECT_EQ(now.orientation, 2);
  EXPECT_EQ(now.paper_bin, int(QPrinter::Lower));
  // A printer no longer installed leaves the current one; its paper is still set.
  EXPECT_FALSE(Select_Printer(QStringLiteral("Gone"), 13, 1, int(QPrinter::Auto)));
  now = Current_Printer_Settings();
  EXPECT_EQ(now.name, QStringLiteral("Plotter"));
  EXPECT_EQ(now.paper_code, 13);
  // Restoring brings back the remembered one.
  Restore_Printer();
  now = Current_Printer_Settings();
  EXPECT_EQ(now.name, QStringLiteral("Office PDF"));
  EXPECT_EQ(now.paper_code, 9);
  EXPECT_EQ(now.orientation, 1);
}

TEST_F(Printer_Setup_Test, CancelLeavesTheRestoredPrinterAndConfirmIsRememberedAndPrinted) {
  // A choice made elsewhere is replaced by the remembered printer before the
  // dialog shows; cancelling keeps that.
  Select_Printer(QStringLiteral("Plotter"), 8, 2, int(QPrinter::Lower));
  EXPECT_FALSE(Show_Printer_Setup(nullptr));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].name, QStringLiteral("Office PDF"));
  EXPECT_EQ(dialogs_.shown[0].paper_code, 9);
  EXPECT_EQ(Current_Printer_Settings().name, QStringLiteral("Office PDF"));
  EXPECT_EQ(SavedPrinter.SavedPrinterName, QStringLiteral("Office PDF"));
  EXPECT_FALSE(Show_Print_Dialog(nullptr));
  EXPECT_EQ(Current_Printer_Settings().paper_code, 9);
  EXPECT_EQ(Current_Printer_Settings().zoom, 100);

  // Confirmed: the printer with its own sheet, source, resolution and
  // colour mode is current and remembered.
  dialogs_.answers = {Plotter_Choice()};
  ASSERT_TRUE(Show_Printer_Setup(nullptr));
  const Printer_Settings now = Current_Printer_Settings();
  EXPECT_EQ(now.name, QStringLiteral("Plotter"));
  EXPECT_EQ(now.paper_code, 256);
  EXPECT_NEAR(now.width_mm, 300, 1e-6);
  EXPECT_NEAR(now.height_mm, 450, 1e-6);
  EXPECT_EQ(now.orientation, 2);
  EXPECT_EQ(now.paper_bin, int(QPrinter::Manual));
  EXPECT_EQ(now.quality, 600);
  EXPECT_EQ(now.color_mode, 1);
  EXPECT_EQ(now.zoom, 50);   // every print is scaled by it (the printing tests)
  EXPECT_EQ(SavedPrinter.SavedPrinterName, QStringLiteral("Plotter"));
  EXPECT_EQ(SavedPrinter.SavedPaperSize, 256);
  EXPECT_EQ(SavedPrinter.SavedOrientation, 2);
  EXPECT_EQ(SavedPrinter.SavedPaperBin, int(QPrinter::Manual));
  EXPECT_TRUE(messages_.boxes.empty());

  // Every document printed takes the printer's options; its sheet is the
  // document's own.
  Set_Print_To_File(AppFolder + QStringLiteral("out.pdf"));
  const auto printer = Open_Printer(false);
  ASSERT_TRUE(printer);
  EXPECT_EQ(printer->colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(printer->paperSource(), QPrinter::Manual);
  EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(Printer_Setup_Test, RefusedPaperSizeIsSaidAndTheRestStillApplied) {
  const struct { const char* what; int code; double w, h; } cases[] = {
      {"user size without a width", 256, 0, 400},
      {"user size without a height", 256, 300, -1},
      {"a paper code that names no sheet", 30000, 0, 0},
  };
  for (const auto& c : cases) {
    messages_.boxes.clear();
    Restore_Printer();
    Printer_Settings s = Plotter_Choice();
    s.paper_code = c.code, s.width_mm = c.w, s.height_mm = c.h;
    dialogs_.answers = {s};
    EXPECT_TRUE(Show_Print_Dialog(nullptr)) << c.what;
    ASSERT_EQ(messages_.boxes.size(), 1u) << c.what;
    EXPECT_EQ(messages_.boxes[0].text, QStringLiteral("指定された用紙サイズが不正です"));
    EXPECT_EQ(messages_.boxes[0].title, QStringLiteral("プリンタの設定"));
    EXPECT_EQ(messages_.boxes[0].buttons, MsgOk);
    const Printer_Settings now = Current_Printer_Settings();
    EXPECT_EQ(now.paper_code, 9) << c.what;  // the sheet it had
    EXPECT_EQ(now.name, QStringLiteral("Plotter")) << c.what;
    EXPECT_EQ(now.orientation, 2) << c.what;
    EXPECT_EQ(now.color_mode, 1) << c.what;
    EXPECT_EQ(now.paper_bin, int(QPrinter::Manual)) << c.what;
    EXPECT_EQ(now.zoom, 50) << c.what;
  }
}

}  // namespace
}  // namespace brolvex::test
