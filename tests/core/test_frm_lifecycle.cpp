// The program's start and the life of sites through the forms: splash, main
// menu, new site, site dialog (open, delete, file kinds, local grid),
// save-as, the automatic reopen and the menu's close box.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <gtest/gtest.h>

#include "support/Recording_Screen.h"
#include "core/Services.h"
#include "core/frmGenba.h"
#include "core/frmGenbaInput.h"
#include "core/frmConnect.h"
#include "core/frmGenbaNew.h"
#include "core/frmIro.h"
#include "core/frmJkansoku.h"
#include "core/frmJkeisan.h"
#include "core/frmKansoku.h"
#include "core/frmStart.h"
#include "core/frmSystem.h"
#include "core/frmVer.h"
#include "core/Text_Fit_gui.h"
#include "test_frm_support.h"

namespace brolvex {
namespace {

using namespace life_test;

// Adds a settings file on disk before each test and the clearing away of the splash after it. A
// test either goes through Start_Program and the splash's timer, or skips the splash and takes the
// menu from Start_Menu.
class Frm_Lifecycle_Test : public Lifecycle_Test {
 protected:
  // The base set-up goes first, so that the settings are written from the state it prepares; the
  // start test relies on this when it expects DataFolder to equal the test's data folder.
  void SetUp() override {
    Lifecycle_Test::SetUp();
    // The settings file of the previous run names the data folder.
    ASSERT_TRUE(Save_Settings_Ini());
  }
  void TearDown() override {
    // A test that stops before the splash's tick leaves the splash alive, so it is deleted here.
    // Forms that were only marked for deletion go with the posted events, before the base takes
    // its own state down.
    if (frmStart* s = Splash_Form()) delete s;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Lifecycle_Test::TearDown();
  }
  // Shows the menu directly, without the splash. The reference is good only until Unload_Menu, so
  // tests that unload the menu in a loop fetch it again in each pass.
  frmMenu& Start_Menu() {
    The_Menu().Show_Menu();
    return *Menu_Form();
  }
};

// A driver for the new-site dialog that types the name and clicks OK.
Modal_Driver New_Site(const QString& name) {
  // The name is captured by copy because the driver is run after this function has returned.
  return [name](Form_Dialog& f) {
    if (f.objectName() != QStringLiteral("frmGenbaNew")) return;
    Control<QLineEdit>(&f, QStringLiteral("Text1"))->setText(name);
    Click(&f, "cmdOK");
  };
}

// The splash's timer slot is called by hand, so the test need not wait for the 500 ms interval.
// The menu must not exist before that call and must be there right after it.
TEST_F(Frm_Lifecycle_Test, StartShowsTheMenuOnTheFirstTick) {
  Start_Program();
  frmStart* splash = Splash_Form();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  // A borderless splash window, kept out of the task bar.
  EXPECT_EQ(splash->windowType(), Qt::SplashScreen);
  EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(Control<QLabel>(splash, QStringLiteral("Label1"))->text(), QStringLiteral("BrolvexPC  "));
  EXPECT_EQ(Control<QLabel>(splash, QStringLiteral("Label2"))->text(), QStringLiteral("Ver 2.64.8"));
  auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(Menu_Form(), nullptr);

  // A QPointer turns null when its object is deleted, which lets the test see the moment the
  // splash really goes.
  const QPointer<frmStart> kept(splash);
  splash->Timer1_Timer();
  frmMenu* menu = Menu_Form();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("BrolvexPC  Ver 2.64.8"));
  EXPECT_FALSE(Control<QWidget>(menu, QStringLiteral("CmdKansoku"))->isEnabled());
  EXPECT_TRUE(Control<QWidget>(menu, QStringLiteral("Frame1"))->isVisible());
  EXPECT_EQ(Splash_Form(), nullptr);
  // The timer belongs to the splash and may still be read here because the deletion is only
  // pending; after the posted events are sent the pointer would dangle.
  EXPECT_FALSE(timer->isActive());
  // Unloaded inside its own tick, the splash goes once the tick is over.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());
  EXPECT_EQ(DataFolder, data);
  EXPECT_EQ(CoordZone, 6);
  EXPECT_EQ(Count_Sound(3), 1);
  EXPECT_TRUE(QFileInfo(app + QStringLiteral("Quick_Sima")).isDir());
}

// Follows one site from the new-site dialog through registering, saving and reopening to its
// deletion. The order matters: the open command brings the save question, and the site can be
// deleted only after another one has become the open site.
TEST_F(Frm_Lifecycle_Test, CreateRegisterSaveReopenAndDeleteASite) {
  frmMenu& menu = Start_Menu();
  {
    // The block ends the driver together with the click it serves, so the next dialog meets a
    // driver of its own.
    Drive_Forms drive(New_Site(QStringLiteral("現場A")));
    Click(&menu, "cmdNew");
  }
  EXPECT_EQ(menu.windowTitle(), QStringLiteral("BrolvexPC  [現場A]"));
  EXPECT_TRUE(Control<QWidget>(&menu, QStringLiteral("CmdKansoku"))->isEnabled());
  // An open site is marked by -1 and none by 0, so a test for 1 would fail.
  EXPECT_EQ(GenbaOpen, -1);
  const QString folder = data + QStringLiteral("現場A");
  // The coordinates include a negative value, one of a thousandth and one close to 100000, so the
  // saved form has to carry sign, small fractions and large numbers through the reopening below.
  for (const auto& [n, x, y] : {std::tuple{"1", 10.0, 20.0}, {"2", 11.5, -3.25}, {"K3", 0.001, 99999.999}}) {
    // Register_Point is handed just a kind and an index; the name and coordinates reach it through
    // these globals, which must therefore be set before each call.
    CurPointName = QString::fromUtf8(n);
    CurPointX = x;
    CurPointY = y;
    CurPointH = 1.5;
    Long index = 0;
    Register_Point(KindTs, index);
  }
  // These two files are for the deletion further down: the first is deleted but leaves its folder
  // TIN behind, the second stays together with Memo2.
  Make_File(folder + QStringLiteral("/TIN/TIN3Del.txt"), " 2 \r\n");
  Make_File(folder + QStringLiteral("/Memo2/0.bmp"), "BM");

  // Open asks to save the changed site; the dialog then reopens it.
  QMap<QString, QByteArray> saved;
  msgs.answers = {AnsYes};
  {
    Drive_Forms drive([&](Form_Dialog& f) {
      // The bytes are taken while the dialog is up, that is after the Yes to the save question and
      // before the site is read back.
      saved = Folder_Bytes(folder);
      auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
      EXPECT_EQ(f.windowTitle(), QStringLiteral("現場を開く"));
      list->setCurrentRow(Row_Named(list, QStringLiteral("現場A")));
      Click(&f, "cmdOK");
    });
    Click(&menu, "cmdOpen");
  }
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("現場データを保存しますか?")});
  EXPECT_TRUE(saved.contains(QStringLiteral("Plot.qvn")));
  EXPECT_EQ(PointCount, 3);
  // The point arrays are counted from 1, so the third of three points stands at index 3.
  EXPECT_EQ(PointName[3], QStringLiteral("K3"));
  ASSERT_TRUE(Save_Genba_Data(0));
  // Saving the reopened site must give the same files byte for byte, which shows that nothing was
  // lost or altered by writing and reading.
  EXPECT_EQ(Folder_Bytes(folder), saved);

  // Another site, then the first one deleted from the dialog.
  {
    Drive_Forms drive(New_Site(QStringLiteral("現場B")));
    Click(&menu, "cmdNew");
  }
  EXPECT_EQ(GenbaName, QStringLiteral("現場B"));
  msgs.boxes.clear();
  // The first answer goes to the notice that the open site cannot be deleted, the second to the
  // question about 現場A.
  msgs.answers = {AnsOk, AnsYes};
  {
    Drive_Forms drive([&](Form_Dialog& f) {
      auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
      list->setCurrentRow(Row_Named(list, QStringLiteral("現場B")));
      Click(&f, "CmdDel");  // the open site is protected
      list->setCurrentRow(Row_Named(list, QStringLiteral("現場A")));
      Click(&f, "CmdDel");
      // Row_Named gives -1 for a name that is not in the list, so this shows the list was refilled
      // after the deletion.
      EXPECT_EQ(Row_Named(list, QStringLiteral("現場A")), -1);
      EXPECT_NE(Row_Named(list, QStringLiteral("現場B")), -1);
      Click(&f, "cmdCancel");
    });
    Click(&menu, "cmdOpen");
  }
  // The site's files go; its folder stays with the sub-folders the site
  // dialog does not delete, and the user is told what is left.
  EXPECT_EQ(msgs.Texts(), (QStringList{QStringLiteral("選択されている現場は削除できません。"),
                                       QStringLiteral("現場A を削除しますか。"),
                                       Kept_Site_Entries_Message + QStringLiteral("Memo2/0.bmp\nTIN/")}));
  // Folder_Bytes lists files, not folders, so the emptied TIN is missing here although the message
  // to the user names it.
  EXPECT_EQ(QStringList(Folder_Bytes(folder).keys()), QStringList{QStringLiteral("Memo2/0.bmp")});
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("現場B/Kanri.qvn")));
  EXPECT_EQ(GenbaName, QStringLiteral("現場B"));
}

TEST_F(Frm_Lifecycle_Test, RefillingTheSiteListAfterADeleteIsNoRowClick) {
  // Emptying the list drops its current row; that is no click on an empty
  // row, so no refusal sound, and the open site's row is current again.
  Make_Site(QStringLiteral("A"), {});
  // B is made last and so is the open site, which leaves A free to be deleted.
  Make_Site(QStringLiteral("B"), {});
  // This value picks what the dialog lists: 0 the sites, 3 the .kak files, 9 the .kvt files. It
  // has to be set before the dialog is shown, and is 0 again after a lot file has been opened.
  GenbaDialogKind = 0;
  msgs.answers = {AnsYes};
  sounds.played.clear();
  {
    Drive_Forms drive([&](Form_Dialog& f) {
      auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
      list->setCurrentRow(Row_Named(list, QStringLiteral("A")));
      Click(&f, "CmdDel");
      EXPECT_EQ(Row_Named(list, QStringLiteral("A")), -1);
      EXPECT_EQ(list->currentRow(), Row_Named(list, QStringLiteral("B")));
      Click(&f, "cmdCancel");
    });
    Show_frmGenba();
  }
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("A")));
  EXPECT_EQ(Count_Sound(26), 1);
  // Sound 2 is the one the refusal cases below count; a deletion that succeeds must not play it.
  EXPECT_EQ(Count_Sound(2), 0);
}

// A command of the site dialog that has nothing to work on says why: no row
// chosen, a blank row, a site or a file gone since the list was filled.
TEST_F(Frm_Lifecycle_Test, SiteDialogRefusalsSayWhy) {
  Make_Site(QStringLiteral("A"), {});
  Make_Site(QStringLiteral("B"), {});
  Make_File(GenbaFolder + QStringLiteral("Lot.kak"));
  // An empty handler stands in for the local-grid dialog, as these cases are judged by the words
  // and the sound.
  Services().Show_frmNini.Install([](QWidget*) {});
  const QString kanri_b = data + QStringLiteral("B/Kanri.qvn");
  const QString lot = GenbaFolder + QStringLiteral("Lot.kak");
  struct Case {
    const char* label;
    Byte kind;
    const char* row;      // the row chosen: "" = none, "-" = a blank row
    const char* button;
    QString gone;         // removed once the list is filled
    QString words;
  };
  const Case cases[] = {
      {"open without a row", 0, "", "cmdOK", {}, QStringLiteral("現場を選択してください。")},
      {"delete without a row", 0, "", "CmdDel", {}, QStringLiteral("現場を選択してください。")},
      {"local grid without a row", 0, "", "CmdNini", {}, QStringLiteral("現場を選択してください。")},
      {"a blank row clicked", 0, "-", "", {}, QStringLiteral("現場を選択してください。")},
      {"a site gone", 0, "B", "cmdOK", kanri_b, QStringLiteral("現場管理ファイルがありません。\n") + kanri_b},
      {"local grid of a site gone", 0, "B", "CmdNini", kanri_b,
       QStringLiteral("現場管理ファイルがありません。\n") + kanri_b},
      {"a lot file without a row", 3, "", "cmdOK", {}, QStringLiteral("ファイルを選択してください。")},
      {"a lot file gone", 3, "Lot.kak", "cmdOK", lot, QStringLiteral("ファイルがありません。\n") + lot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The file is made again for each case that removes it, so that it is there while the list is
    // filled; the two cases about B's management file use the same path one after the other.
    if (!c.gone.isEmpty()) Make_File(c.gone);
    GenbaDialogKind = c.kind;
    msgs.boxes.clear();
    Drive_Forms drive([&](Form_Dialog& f) {
      auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
      // Removed only now, with the row already in the list, so the command meets a row whose file
      // has disappeared.
      if (!c.gone.isEmpty()) QFile::remove(c.gone);
      // Cleared after the dialog has opened, so the count below covers just the choice of the row
      // and the button.
      sounds.played.clear();
      if (QString::fromUtf8(c.row) == QStringLiteral("-")) {
        list->addItem(QString());
        // Choosing the blank row is enough to be refused: that case names no button.
        list->setCurrentRow(list->count() - 1);
      } else {
        list->setCurrentRow(*c.row ? Row_Named(list, QString::fromUtf8(c.row)) : -1);
      }
      if (*c.button) Click(&f, c.button);
      // A refusal leaves the dialog open, and as it is modal it has to be cancelled for
      // Show_frmGenba to return.
      if (f.isVisible()) Click(&f, "cmdCancel");
    });
    Show_frmGenba();
    EXPECT_EQ(msgs.Texts(), QStringList{c.words});
    EXPECT_EQ(Count_Sound(2), 1);
  }
  EXPECT_EQ(GenbaName, QStringLiteral("B"));
}

TEST_F(Frm_Lifecycle_Test, SiteNamesWithSeparatorsOpenTheirOwnFolder) {
  // Each shorter name is the beginning of the longer ones and " _" occurs inside them, so a name
  // cut at that mark, or matched by its beginning, would open the wrong folder.
  for (const char* name : {"a _b _c", "a _b", "a"}) {
    ASSERT_TRUE(Create_Genba(QString::fromUtf8(name), 9, 0));
    // Each site gets one point bearing the site's own name, so PointName[1] later tells which
    // folder was really read, apart from what GenbaName says.
    CurPointName = QString::fromUtf8(name);
    Long index = 0;
    Register_Point(KindTs, index);
    ASSERT_TRUE(Save_Genba_Data(1));
  }
  Start_Menu();
  for (const char* name : {"a _b _c", "a _b", "a"}) {
    SCOPED_TRACE(name);
    GenbaDialogKind = 0;
    Drive_Forms drive([&](Form_Dialog& f) {
      // Before a row is chosen the zone shown is that of the open site.
      EXPECT_EQ(Control<QComboBox>(&f, QStringLiteral("Combo1"))->currentText(), QStringLiteral("9"));
      auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
      list->setCurrentRow(Row_Named(list, QString::fromUtf8(name)));
      Click(&f, "cmdOK");
    });
    // The driver acts only once Show_frmGenba has opened the dialog, so setting the zone here
    // still comes before its check of Combo1.
    CoordZone = 9;
    Show_frmGenba();
    EXPECT_EQ(GenbaName, QString::fromUtf8(name));
    EXPECT_EQ(PointName[1], QString::fromUtf8(name));
    EXPECT_EQ(CoordZone, 9);   // the zone the site was made with, shown in the dialog
  }
}

// Each case plays two runs of the program in one process: the first makes a site and exits through
// the menu, the second starts through the splash. What the second run knows of the first must come
// from the files.
TEST_F(Frm_Lifecycle_Test, AutomaticReopenAtTheNextStart) {
  struct Case {
    const char* label;
    Byte auto_start;
    bool remove_kanri;
    Integer stored_mode;
    bool reopened;
    Integer entered_mode;
  };
  // The mode entered is not always the one stored: 1 stays 1, but 24 comes back as 25 and 32 as
  // 31. The cases without a reopen expect 0, the value entered_mode starts from.
  const Case cases[] = {{"reopen", 1, false, 1, true, 1},
                        {"separator mode", 1, false, 24, true, 25},
                        {"GPS replay", 1, false, 32, true, 31},
                        {"automatic start off", 0, false, 1, false, 0},
                        {"management file gone", 1, true, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The first run: a site, an exit that saves the settings and the site.
    {
      frmMenu& menu = Start_Menu();
      Drive_Forms drive(New_Site(QStringLiteral("R")));
      Click(&menu, "cmdNew");
      CurPointName = QStringLiteral("1");
      Long index = 0;
      Register_Point(KindTs, index);
      WorkMode = c.stored_mode;
      AutoStartOn = c.auto_start;
      msgs.answers = {AnsYes};
      // Set to 0 right before the click, so that the 1 expected below counts this exit and not one
      // from an earlier case.
      program_ended = 0;
      Click(&menu, "CmdEnd");
      EXPECT_EQ(program_ended, 1);
      EXPECT_EQ(Sounds_Played().back(), 12);
    }
    if (c.remove_kanri) QFile::remove(data + QStringLiteral("R/Kanri.qvn"));
    // The next run.
    Unload_Menu();
    // The globals would outlive the first run here, so they are wiped by hand. With AutoStartOn at
    // 0 and the name empty, a reopen can happen only if both were read from the settings file.
    Clear_Genba_Data();
    GenbaOpen = 0;
    GenbaName.clear();
    AutoStartOn = 0;
    int entered = 0;
    Integer entered_mode = 0;
    // The mode is copied at the moment the main screen is entered. The handler refers to variables
    // of this loop pass, so it must be uninstalled before the pass ends.
    Services().Show_frmMain.Install([&] {
      ++entered;
      entered_mode = WorkMode;
    });
    Start_Program();
    Splash_Form()->Timer1_Timer();
    frmMenu* menu = Menu_Form();
    // The name comes back from the settings even when nothing is reopened; GenbaOpen is what tells
    // the two outcomes apart.
    EXPECT_EQ(GenbaName, QStringLiteral("R"));
    EXPECT_EQ(GenbaOpen, c.reopened ? -1 : 0);
    EXPECT_EQ(entered, c.reopened ? 1 : 0);
    EXPECT_EQ(entered_mode, c.entered_mode);
    EXPECT_EQ(menu->windowTitle(), c.reopened ? QStringLiteral("BrolvexPC  [R]") : QStringLiteral("BrolvexPC  Ver 2.64.8"));
    // After a reopen the main screen has taken over and the menu is hidden; otherwise the menu is
    // what the user sees.
    EXPECT_EQ(menu->isVisible(), !c.reopened);
    if (c.reopened) {
      EXPECT_EQ(PointName[1], QStringLiteral("1"));
    }
    // A later activation never reopens again.
    entered = 0;
    menu->Form_Activate();
    EXPECT_EQ(entered, 0);
    Services().Show_frmMain.Uninstall();
    Unload_Menu();
    // The folder has to go, since the next case makes a site named R again and the new-site dialog
    // refuses a name whose folder exists.
    QDir(data + QStringLiteral("R")).removeRecursively();
    GenbaName.clear();
    // Saved with the name emptied, so the settings on disk no longer point at the removed site.
    ASSERT_TRUE(Save_Settings_Ini());
  }
}

TEST_F(Frm_Lifecycle_Test, NewSiteNames) {
  Make_File(data + QStringLiteral("abc/x.txt"));  // a folder without a management file
  struct Case {
    const char* label;
    const char* typed;
    const char* created;   // "" = refused
    const char* message;
  };
  // Two kinds of unusable characters are treated differently: a slash or full stop is replaced, so
  // "a/b.c" becomes "a_b_c", while a character the code page lacks refuses the whole name.
  const Case cases[] = {{"empty", "  ", "", "現場名を入力してください。"},
                        {"existing folder in another case", "ABC", "", "同一現場が既にあります。変更してください。"},
                        {"slash and full stop", "a/b.c", "a_b_c", ""},
                        {"a character the code page lacks", "現場😀", "", "名前やメモに使えない文字があります： 😀"},
                        {"plain", "新現場", "新現場", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    msgs.boxes.clear();
    sounds.played.clear();
    bool still_open = false;
    Drive_Forms drive([&](Form_Dialog& f) {
      Control<QLineEdit>(&f, QStringLiteral("Text1"))->setText(QString::fromUtf8(c.typed));
      Click(&f, "cmdOK");
      // Read inside the driver, because by the time Show_frmGenbaNew returns the dialog is closed
      // in either case.
      still_open = f.isVisible();
    });
    Show_frmGenbaNew();
    const bool refused = !*c.created;
    EXPECT_EQ(still_open, refused);
    if (refused) {
      EXPECT_EQ(Count_Sound(2), 1);
      EXPECT_EQ(msgs.Texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    } else {
      EXPECT_EQ(GenbaName, QString::fromUtf8(c.created));
      EXPECT_TRUE(QFileInfo::exists(data + QString::fromUtf8(c.created) + QStringLiteral("/Kanri.qvn")));
    }
  }
  // Refusing "ABC" must leave the folder abc as it was, with no management file written into it.
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("abc/Kanri.qvn")));
}

TEST_F(Frm_Lifecycle_Test, NewSiteProposesZoneNineWhenNoneIsSet) {
  // A zone of 0 means that none has been set.
  CoordZone = 0;
  Drive_Forms drive([](Form_Dialog& f) {
    EXPECT_EQ(Control<QComboBox>(&f, QStringLiteral("Combo1"))->currentText(), QStringLiteral("9"));
  });
  Show_frmGenbaNew();
  // The proposed zone stays in CoordZone even though OK was never clicked, while no site is
  // opened.
  EXPECT_EQ(CoordZone, 9);
  EXPECT_EQ(GenbaOpen, 0);  // cancelled: nothing made
}

// Saving under another name writes a copy and leaves the open site as it was. The cases run in one
// site without a reset, so the checks at the end of each pass must hold after refusals and copies
// alike.
TEST_F(Frm_Lifecycle_Test, SaveAsNames) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  // The file old.txt makes B an existing folder and is looked for at the end: overwriting adds the
  // copy to the folder and does not empty it.
  Make_File(data + QStringLiteral("B/old.txt"));
  struct Case {
    const char* label;
    const char* typed;
    std::deque<int> answers;
    bool closed;
    const char* copied;   // the folder that holds the copy; "" = none
    const char* refusal;  // the words of a refusal; "" = none
  };
  // The name "x.y" is refused here, whereas the new-site dialog would have turned it into "x_y";
  // that is why the loop also checks that no folder x_y appears.
  const Case cases[] = {{"empty", "  ", {}, false, "", "現場名を入力してください。"},
                        {"own name in another case", "a", {}, false, "", "開いている現場と同じ名前です。別の現場名を入力してください。"},
                        {"name the cleaning would change", "x.y", {}, false, "", "現場名にフォルダ名に使えない文字があります。"},
                        {"existing folder, No", "b", {AnsNo}, false, "", ""},
                        {"existing folder, Yes", "b", {AnsYes}, true, "B", ""},
                        {"new name", "C2", {}, true, "C2", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set in each pass, so that the check at its end shows a copy does not count as saving the
    // open site.
    GenbaChanged = true;
    msgs.boxes.clear();
    msgs.answers = c.answers;
    // The sounds are not cleared between the cases, so the alarm is counted as the difference from
    // this number.
    const int alarms = Count_Sound(2);
    bool closed = false;
    Drive_Forms drive([&](Form_Dialog& f) {
      auto* name = Control<QLineEdit>(&f, QStringLiteral("txtName"));
      EXPECT_EQ(name->text(), QStringLiteral("A"));
      EXPECT_EQ(name->maxLength(), 21);
      name->setText(QString::fromUtf8(c.typed));
      Click(&f, "cmdOK");
      closed = !f.isVisible();
    });
    Show_frmGenbaInput();
    EXPECT_EQ(closed, c.closed);
    if (*c.refusal) {
      EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.refusal)});
    }
    EXPECT_EQ(Count_Sound(2) - alarms, *c.refusal ? 1 : 0);
    if (!c.answers.empty()) {
      ASSERT_EQ(msgs.boxes.size(), 1u);
      EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("同一現場があります。上書きしますか。"));
      EXPECT_EQ(msgs.boxes[0].title, QStringLiteral("BrolvexPC"));
    }
    // For the typed "b" the copy is expected in "B": the spelling of the folder on disk wins over
    // the one typed.
    if (*c.copied) {
      EXPECT_TRUE(QFileInfo::exists(data + QString::fromUtf8(c.copied) + QStringLiteral("/Plot.qvn")));
    }
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("x_y")));
    // The open site stays A, still changed: leaving it still asks.
    EXPECT_EQ(GenbaName, QStringLiteral("A"));
    EXPECT_EQ(GenbaFolder, data + QStringLiteral("A/"));
    EXPECT_TRUE(GenbaChanged);
  }
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("B/old.txt")));
  // The open site itself was not written: its plot file is found in the copies but not in A.
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("A/Plot.qvn")));
}

// Each dialog opens at its own size, which the user cannot drag, and that
// size holds every control it shows.
TEST_F(Frm_Lifecycle_Test, EachDialogHasAFixedSizeThatHoldsItsControls) {
  Make_Site(QStringLiteral("A"), {});
  const struct {
    const char* name;
    // A function that makes the dialog, not the dialog itself, so each form is built in its own
    // pass and destroyed before the next one is made.
    std::function<std::unique_ptr<Form_Dialog>()> make;
  } dialogs[] = {
      {"frmGenbaInput", [] { return std::make_unique<frmGenbaInput>(); }},
      {"frmGenbaNew", [] { return std::make_unique<frmGenbaNew>(); }},
      {"frmGenba", [] { return std::make_unique<frmGenba>(); }},
      {"frmVer", [] { return std::make_unique<frmVer>(); }},
      {"frmKansoku", [] { return std::make_unique<frmKansoku>(); }},
      {"frmSystem", [] { return std::make_unique<frmSystem>(); }},
      {"frmIro", [] { return std::make_unique<frmIro>(); }},
      {"frmJkeisan", [] { return std::make_unique<frmJkeisan>(); }},
      {"frmJkansoku", [] { return std::make_unique<frmJkansoku>(); }},
      {"frmConnect", [] { return std::make_unique<frmConnect>(); }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    std::unique_ptr<Form_Dialog> form = d.make();
    int shown = 0;
    Drive_Forms drive([&](Form_Dialog& f) {
      ++shown;
      // Equal minimum, maximum and present sizes are what keep the user from dragging the border.
      EXPECT_EQ(f.minimumSize(), f.size());
      EXPECT_EQ(f.maximumSize(), f.size());
      // Only direct children are compared, since a widget's geometry is given in its parent's
      // coordinates and a deeper one would be measured against the wrong origin.
      for (QWidget* control : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden controls do not count, and a child that is a window of its own has its place on
        // the screen, not in the form.
        if (!control->isVisible() || control->isWindow()) continue;
        EXPECT_TRUE(f.rect().contains(control->geometry())) << control->objectName().toStdString();
      }
    });
    Run_Modal(*form);
    // The checks stand inside the driver; without this count a dialog that never reached it would
    // pass unchecked.
    EXPECT_EQ(shown, 1);
  }
}

// The version box: the program and its version in a title larger than the
// box's other text, centred over the button that closes it.
TEST_F(Frm_Lifecycle_Test, VersionBoxTitleStandsOut) {
  Drive_Forms drive([](Form_Dialog& f) {
    auto* title = Control<QLabel>(&f, QStringLiteral("Label1"));
    auto* close = Control<QPushButton>(&f, QStringLiteral("cmDout"));
    // A failed ASSERT returns from the lambda alone, which is enough to keep the null pointers
    // below from being used.
    ASSERT_TRUE(title && close);
    EXPECT_EQ(title->text(), QStringLiteral("BrolvexPC  Ver 2.64.8"));
    EXPECT_GT(title->font().pointSizeF(), close->font().pointSizeF());
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    // The title must fit the label inside its margins, or the larger font would be cut off.
    EXPECT_LE(Widest_Line(title->font(), title->text()), title->contentsRect().width());
    Click(&f, "cmDout");
    EXPECT_FALSE(f.isVisible());
  });
  Show_frmVer();
}

TEST_F(Frm_Lifecycle_Test, FileKindsOpenAndDeleteTheRealFile) {
  Make_Site(QStringLiteral("S"), {});
  // The names differ only in their last two digits, 45 and 99, so a name shortened for the list
  // would open or delete the wrong file.
  for (const char* f : {"LongLotName12345.kak", "LongLotName12399.kak"}) Make_File(GenbaFolder + QString::fromUtf8(f));
  QStringList opened;
  int reloads = 0;
  Services().Open_Kakuti.Install([&](const QString& path) { opened << path; });
  Services().Load_All_Kakuti.Install([&] { ++reloads; });
  GenbaDialogKind = 3;
  msgs.answers = {AnsYes};
  {
    Drive_Forms drive([&](Form_Dialog& f) {
      EXPECT_EQ(f.windowTitle(), QStringLiteral("画地ファイルの選択"));
      EXPECT_FALSE(Control<QWidget>(&f, QStringLiteral("CmdNini"))->isVisible());
      auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
      list->setCurrentRow(Row_Named(list, QStringLiteral("LongLotName12399.kak")));
      Click(&f, "CmdDel");
      // The question names the file without its extension, though the row carries it.
      EXPECT_EQ(msgs.boxes.back().text, QStringLiteral("LongLotName12399 を削除しますか。"));
      list->setCurrentRow(Row_Named(list, QStringLiteral("LongLotName12345.kak")));
      Click(&f, "cmdOK");
    });
    Show_frmGenba();
  }
  EXPECT_FALSE(QFileInfo::exists(GenbaFolder + QStringLiteral("LongLotName12399.kak")));
  EXPECT_TRUE(QFileInfo::exists(GenbaFolder + QStringLiteral("LongLotName12345.kak")));
  EXPECT_EQ(opened, QStringList{GenbaFolder + QStringLiteral("LongLotName12345.kak")});
  EXPECT_EQ(reloads, 1);  // before the open, after the delete
  EXPECT_EQ(GenbaDialogKind, 0);
}

TEST_F(Frm_Lifecycle_Test, ObservationFilesPreviewAndLoad) {
  Make_Site(QStringLiteral("S"), {});
  Make_File(GenbaFolder + QStringLiteral("a_very_long_observation_name.kvt"),
            "B,x,x,x,x,26/01/05,\r\nF,P1,x,m,x,1.0000,2.0000,3.000,\r\n");
  Make_File(GenbaFolder + QStringLiteral("b.kvt"), "F,Q1,x,m,x,1,2,3,\r\n");
  struct Load {
    QString path, name;
    Integer mode;
  };
  std::vector<Load> loads;
  Services().Load_Kvt_To_Grid.Install([&](const QString& path, const QString& name, Integer mode) {
    loads.push_back({path, name, mode});
  });
  // The screen's table already holds rows: the question is asked.
  Recording_Screen screen;
  // Three rows of five columns make the table count as filled; an empty one would not bring the
  // question.
  screen.cells.resize(3, std::vector<QString>(5));
  Main_Screen_Registration registered(screen);
  msgs.answers = {AnsNo, AnsNo};
  GenbaDialogKind = 9;
  Drive_Forms drive([&](Form_Dialog& f) {
    auto* l1 = Control<QListWidget>(&f, QStringLiteral("List1"));
    auto* l2 = Control<QListWidget>(&f, QStringLiteral("List2"));
    EXPECT_TRUE(l2->isVisible());
    EXPECT_FALSE(l1->isVisible());
    const int long_row = Row_Named(l2, QStringLiteral("a_very_long_observation_name.kvt"));
    l2->setCurrentRow(long_row);
    l2->item(long_row)->setSelected(true);
    Click(&f, "CmdDisp");
    EXPECT_TRUE(l1->isVisible());
    // The file has two lines but gives one row: the B line is left out, and the F line is shown
    // from its second field on, P1.
    ASSERT_EQ(l1->count(), 1);
    EXPECT_TRUE(l1->item(0)->text().startsWith(QStringLiteral("P1")));
    Click(&f, "cmdCancel");  // back to the list, nothing chosen, nothing loaded
    EXPECT_TRUE(l2->isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(l2->selectedItems().isEmpty());
    EXPECT_TRUE(loads.empty());
    // The preview's own OK loads the chosen file and keeps the dialog.
    l2->item(long_row)->setSelected(true);
    l2->setCurrentRow(long_row);
    Click(&f, "CmdDisp");
    // One button has two roles: from the list it opens the preview, and in the preview it loads
    // the file shown.
    Click(&f, "CmdDisp");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(loads.size(), 1u);
    for (int i = 0; i < l2->count(); ++i) l2->item(i)->setSelected(true);
    Click(&f, "cmdOK");
  });
  Show_frmGenba();
  // The preview's load gives one entry and the final OK, with both files selected, gives two. Each
  // of the two loads asks its question once, hence two boxes for three files.
  ASSERT_EQ(loads.size(), 3u);
  // No to "追加読み込みしますか。": the first file of each load replaces, the next appends.
  EXPECT_EQ(msgs.Texts(), (QStringList{QStringLiteral("追加読み込みしますか。"), QStringLiteral("追加読み込みしますか。")}));
  EXPECT_EQ(loads[0].name, QStringLiteral("a_very_long_observation_name"));
  EXPECT_EQ(loads[1].mode, AnsNo);
  EXPECT_EQ(loads[2].mode, 6);
  for (const Load& l : loads) EXPECT_TRUE(QFileInfo::exists(l.path)) << l.path.toStdString();
}

TEST_F(Frm_Lifecycle_Test, LocalGridButtonLeavesTheOpenSiteAndTheDialog) {
  Make_Site(QStringLiteral("B"), {{"b", 1, 1, 1}});
  // B is saved because making A next replaces it as the open site; A stays unsaved, so the test
  // can see whether its two points and its changed mark survive.
  ASSERT_TRUE(Save_Genba_Data(1));
  Make_Site(QStringLiteral("A"), {{"a1", 1, 2, 3}, {"a2", 4, 5, 6}});
  QString shown_for;
  const QWidget* shown_over = nullptr;
  const QWidget* site_dialog = nullptr;
  // The handler notes the site's name at the moment the local-grid dialog would appear: B is
  // current then, and A has to be back once the site dialog is closed.
  Services().Show_frmNini.Install([&](QWidget* genba) {
    shown_for = GenbaName;
    shown_over = genba;
  });
  GenbaDialogKind = 0;
  Drive_Forms drive([&](Form_Dialog& f) {
    site_dialog = &f;
    auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
    list->setCurrentRow(Row_Named(list, QStringLiteral("B")));
    Click(&f, "CmdNini");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Control<QWidget>(&f, QStringLiteral("cmdCancel"))->isVisible());
    // The edited site stays the chosen row: OK would open it, not the open site.
    EXPECT_EQ(list->currentRow(), Row_Named(list, QStringLiteral("B")));
    Click(&f, "cmdCancel");
  });
  Show_frmGenba();
  EXPECT_EQ(shown_for, QStringLiteral("B"));
  // Both pointers are compared as addresses and not followed, as the dialog no longer exists here.
  EXPECT_EQ(shown_over, site_dialog);   // the local-grid dialog is centred on the site dialog
  EXPECT_EQ(GenbaName, QStringLiteral("A"));
  EXPECT_EQ(GenbaFolder, data + QStringLiteral("A/"));
  EXPECT_EQ(PointCount, 2);
  EXPECT_EQ(PointName[2], QStringLiteral("a2"));
  EXPECT_TRUE(GenbaChanged);
}

// The close box has three outcomes: the menu just closes, the program ends, or only the port is
// closed. Which one applies depends on whether a panel was ever switched and on DataOperation.
TEST_F(Frm_Lifecycle_Test, MenuCloseBox) {
  struct Case {
    const char* label;
    bool panel_switched;
    Byte data_operation;
    bool closes;
    bool ends;
  };
  const Case cases[] = {{"right after start", false, 0, true, false},
                        {"after a panel was switched", true, 0, false, true},
                        {"during a data operation", true, 4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    frmMenu& menu = Start_Menu();
    if (c.panel_switched) {
      Click(&menu, "CmdData");
      EXPECT_TRUE(Control<QWidget>(&menu, QStringLiteral("Frame3"))->isVisible());
      EXPECT_FALSE(Control<QWidget>(&menu, QStringLiteral("CmdSimaJyusin"))->isEnabled());
      // The first panel is showing again before the close, as it is right after the start, so the
      // different outcome comes from having switched at all and not from the panel in view.
      Click(&menu, "cmdTusinEnd");
      EXPECT_TRUE(Control<QWidget>(&menu, QStringLiteral("Frame1"))->isVisible());
    }
    DataOperation = c.data_operation;
    int closed_port = 0;
    Services().Close_CommM.Install([&] { ++closed_port; });
    // Removed first, so that finding the file afterwards proves that closing the menu wrote it.
    // During the data operation it must stay missing.
    QFile::remove(Settings_Ini_Path());
    program_ended = 0;
    menu.close();
    EXPECT_EQ(menu.isVisible(), !c.closes);
    // The end of the program is only counted in this test, so the process runs on and the menu is
    // still visible in the case that ends it.
    EXPECT_EQ(program_ended, c.ends ? 1 : 0);
    EXPECT_EQ(closed_port, c.data_operation == 4 ? 1 : 0);
    EXPECT_EQ(QFileInfo::exists(Settings_Ini_Path()), c.data_operation == 0);
    EXPECT_TRUE(msgs.boxes.empty());
    // Put back to 0 before the menu is unloaded, so the next pass does not start in the middle of
    // a data operation; the settings file removed above is then written anew.
    DataOperation = 0;
    Unload_Menu();
    ASSERT_TRUE(Save_Settings_Ini());
  }
}

}  // namespace
}  // namespace brolvex
