// The field-book branches of the keys on the real screen: mode 58 opens an
// observation file into the grid (F4) and makes and shows its field book
// (F7); mode 42 saves (F1), opens (F3) and lists (F4); the traverse modes
// make the field book before the traverse is computed (F5).
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "books/Books_Install_gui.h"
#include "core/Services.h"
#include "core/Work_Mode_Constants.h"
#include "measurement/Field_Book_Keys_gui.h"
#include "observation/Result_Grids.h"
#include "obsfiles/Obsfiles_Install.h"

namespace brolvex::obs_test {
namespace {

class Field_Book_Keys : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Uninstall_All_Services();
    Install_Obsfiles_Services();
    Install_Books_Services();
    Services().Show_frmText.Install([this] { viewer_.push_back(KvtFilePath); });
    // A folder whose name holds a full stop.
    folder_ = AppFolder + QStringLiteral("obs.2024/");
    QDir().mkpath(folder_);
    ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/books/set_station.kvt"), folder_ + "set_station.kvt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/measurement/S1.kvt"), folder_ + "S1.kvt"));
    GenbaFolder = AppFolder;
  }
  void TearDown() override {
    Uninstall_All_Services();
    KvtFilePath.clear();
    KvtFileName.clear();
    ObsFileExt.clear();
    GenbaFolder.clear();
    Screen_Test::TearDown();
  }
  std::vector<QString> viewer_;
  QString folder_;
};

TEST_F(Field_Book_Keys, ModeFiftyEightOpensAFileAndShowsItsFieldBook) {
  frmMain& s = Open(ModeSyuboPrint);
  const int rows = s.Grid1().Rows();
  // A cancelled dialog changes nothing and sounds nothing.
  KvtFilePath = QStringLiteral("kept");
  const size_t sounds = sounds_.played.size();
  EXPECT_TRUE(Field_Book_View_Key(s, 4));
  EXPECT_EQ(KvtFilePath, QStringLiteral("kept"));
  EXPECT_EQ(sounds_.played.size(), sounds);

  dialogs_.answers = {folder_ + QStringLiteral("set_station.kvt")};
  EXPECT_TRUE(Field_Book_View_Key(s, 4));
  EXPECT_EQ(KvtFilePath, folder_ + QStringLiteral("set_station"));
  EXPECT_EQ(KvtFileName, QStringLiteral("set_station.kvt"));
  EXPECT_GT(s.Grid1().Rows(), rows);   // the sets are listed, mode 58 loads them
  EXPECT_FALSE(Field_Book_View_Key(s, 1));   // F1 is the plan's here

  s.Ctl<QAbstractButton>("CmdTourokuTs")->click();
  EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("set_station_Note.txt")));
  EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("set_station.kek")));
  EXPECT_EQ(viewer_, std::vector<QString>{folder_ + QStringLiteral("set_station")});

  // A file that is gone: the field book's message, no viewer.
  KvtFilePath = folder_ + QStringLiteral("gone");
  s.Ctl<QAbstractButton>("CmdTourokuTs")->click();
  EXPECT_EQ(viewer_.size(), 1u);
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("ファイルがありません。"));
}

TEST_F(Field_Book_Keys, ModeFortyTwoSavesOpensAndLists) {
  frmMain& s = Open(ModeFieldBook);
  int saves = 0;
  Services().Save_Kvt_From_Grid.Install([&] { ++saves; });
  EXPECT_TRUE(Field_Book_View_Key(s, 1));
  EXPECT_EQ(saves, 1);

  // F3: a set observation cannot be opened in mode 42; a single one fills
  // the grid and its route name is the file's name, so that F1 saves it back.
  ObsGridRow = 5;
  dialogs_.answers = {folder_ + QStringLiteral("set_station.kvt"), folder_ + QStringLiteral("S1.kvt")};
  EXPECT_FALSE(Field_Book_View_Key(s, 3));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("対回データは読み込めません。")});
  EXPECT_FALSE(Field_Book_View_Key(s, 3));
  EXPECT_EQ(KvtFilePath, folder_ + QStringLiteral("S1"));
  EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("S1"));
  EXPECT_EQ(s.Grid1().Text(2, 2), QStringLiteral("S2"));
  EXPECT_EQ(GenbaDialogKind, 9);
  // Cancelled: the key ends without a zoom.
  EXPECT_TRUE(Field_Book_View_Key(s, 3));

  // F4: the site dialog on its observation-file list.
  GenbaDialogKind = 0;
  int shown_kind = -1;
  QTimer::singleShot(0, [&] {
    shown_kind = GenbaDialogKind;
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  EXPECT_TRUE(Field_Book_View_Key(s, 4));
  EXPECT_EQ(shown_kind, 9);
}

}  // namespace
}  // namespace brolvex::obs_test
