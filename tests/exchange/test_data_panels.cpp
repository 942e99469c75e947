// The main menu's data panels, worked by their control names on the
// offscreen platform: loads and saves through the file dialogs, the option
// panel, the file panel's folder list, and a file sent and received over a
// pseudo-terminal.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/Sound.h"
#include "core/frmMenu.h"
#include "exchange/Data_Panels_gui.h"
#include "exchange/Exchange_State.h"
#include "exchange/File_List.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "exchange/Exchange_Install_gui.h"
#include "exchange/Serial_Transfer.h"
#include "platform/Clock.h"
#include "support/Test_Doubles.h"
#include "exchange/Test_Serial_Support.h"
#include "instruments/Data_Port.h"
#include "support/Hang_Fuse.h"
#include "support/Failing_Disk.h"

namespace brolvex::test {
namespace {

QString Beep_Path(int n) {
  Recording_Sounds inner;
  PlayBeep(n);
  return inner.played.empty() ? QString() : inner.played.back().path;
}

struct Data_Panels_Test : Serial_Transfer_Test {
  Scripted_File_Dialogs dialogs;
  std::unique_ptr<frmMenu> menu;
  QStringList kvt_saves;

  void SetUp() override {
    Serial_Transfer_Test::SetUp();
    Services().Attach_Data_Panels.Install([](QWidget* m) { Attach_Data_Panels(m); });
    Services().Save_Points_As_Kvt.Install([this](const QString& path, const QString&, const std::vector<Integer>&) {
      kvt_saves << path;
      return true;
    });
    GenbaOpen = -1;
    DataFolder = GenbaFolder;
    FileListFolder.clear();
    TransferComPort = 1;
    TransferBaud = QStringLiteral("9600");
    TransferParity = QStringLiteral("N");
    TransferDataBits = QStringLiteral("8");
    TransferStopBits = QStringLiteral("1");
    menu = std::make_unique<frmMenu>();
  }
  void TearDown() override {
    menu.reset();
    Close_Data_Port();
    Services().Attach_Data_Panels.Uninstall();
    Services().Save_Points_As_Kvt.Uninstall();
    GenbaOpen = 0;
    DataOperation = 0;
    Serial_Transfer_Test::TearDown();
  }
  template <typename W = QWidget>
  W* C(const char* name) {
    W* w = Control<W>(menu.get(), QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { C<QPushButton>(name)->click(); }
  Data_Panels& Panels() { return *Menu_Data_Panels(); }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Starts a PC receive into the file `name` of the site folder.
  void Start_Pc_Receive(const QString& name) {
    menu->CmdData_Click();
    Click("CmdSimaJyusin");
    C<QLineEdit>("txtFname")->setText(name);
    Click("cmdOK");
  }
  // Runs the port's events until the communication box shows `text`.
  void Wait_Until_Shown(const QString& text) {
    QElapsedTimer t;
    t.start();
    while (!C<QPlainTextEdit>("TxtCom")->toPlainText().contains(text) && t.elapsed() < Hang_Fuse_Ms) {
      CommM().Wait_For_Input(5);
      QCoreApplication::processEvents();
    }
  }
  int Beeps(int n) const {
    const QString p = Beep_Path(n);
    int k = 0;
    for (const auto& s : sounds.played) k += s.path == p;
    return k;
  }
};

TEST_F(Data_Panels_Test, LoadsAddAMissingExtensionOnlyAndMarkTheSiteChanged) {
  Write("data.sim", "G00,01,X,\r\nA00,\r\nA01,1,P1,1,2,3,\r\nA99,\r\n");
  Write("data.txt", "G00,01,X,\r\nA00,\r\nA01,1,P2,1,2,3,\r\nA99,\r\n");
  menu->CmdSima_Click();
  SelectedCount = 4;
  GenbaChanged = false;
  dialogs.answers = {Path("data"), Path("data.txt")};
  Click("cmdSimaLoad");
  Click("cmdSimaLoad");
  ASSERT_EQ(PointCount, 2);
  EXPECT_EQ(PointName[1], QStringLiteral("P1"));
  EXPECT_EQ(PointName[2], QStringLiteral("P2"));
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_TRUE(GenbaChanged);
  EXPECT_EQ(C<QLabel>("Label5")->text(), QStringLiteral("座標点数： 2"));
  EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("*.sim|*.SIM"));
  EXPECT_TRUE(C("Frame2")->isVisibleTo(menu.get()));
}

TEST_F(Data_Panels_Test, SavesAndExportsWriteTheExtensionTheirFormatNeeds) {
  QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/../../resources/kml.txt"), GenbaFolder + "kml.txt");
  const QString saved_app = AppFolder;
  AppFolder = GenbaFolder;
  Add(QStringLiteral("P1"), -10000, 20000, 5);
  struct Case {
    const char* button;
    const char* chosen;
    const char* written;
  } cases[] = {
      {"cmDSdSave", "out.txt", "out.crd"},  {"CmdSimaSave", "whole", "whole.sim"},
      {"CmdSimaSave", "keep.txt", "keep.txt"}, {"CmdTopcon", "a.NME", "a.nme"},
      {"CmdTopcon", "b.dat", "b.pot"},      {"CmdTopcon", "c.Kml", "c.kml"},
      {"cmdOudan", "map", "map.html"},     {"cmDSdSave", "x.y.txt", "x.y.crd"},
  };
  menu->CmdSima_Click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(c.button);
    EXPECT_TRUE(C("Frame4")->isVisibleTo(menu.get()));
    dialogs.answers = {Path(QString::fromLatin1(c.chosen))};
    Click("cmdTsNameOK");
    EXPECT_TRUE(File_Exists(Path(QString::fromLatin1(c.written)))) << c.written;
    EXPECT_FALSE(C("Frame4")->isVisibleTo(menu.get()));
    EXPECT_TRUE(C("Frame2")->isVisibleTo(menu.get()));
  }
  // The Kvt save goes through the observation files' writer.
  Click("cmDKVTSave");
  dialogs.answers = {Path("out")};
  Click("cmdTsNameOK");
  EXPECT_EQ(kvt_saves, QStringList{Path("out.kvt")});
  AppFolder = saved_app;
}

// Cancelling a save's option panel brings back the data menu as it was.
TEST_F(Data_Panels_Test, CancellingASavesOptionsBringsTheMenuBack) {
  menu->CmdSima_Click();
  const QString caption = menu->windowTitle();
  for (const char* button : {"cmDSdSave", "CmdSimaSave", "CmdTopcon", "cmdOudan", "cmDKVTSave"}) {
    SCOPED_TRACE(button);
    Click(button);
    ASSERT_TRUE(C("Frame4")->isVisibleTo(menu.get()));
    EXPECT_FALSE(C("Frame2")->isVisibleTo(menu.get()));
    Click("cmdTsNameCancel");
    EXPECT_FALSE(C("Frame4")->isVisibleTo(menu.get()));
    EXPECT_TRUE(C("Frame2")->isVisibleTo(menu.get()));
    EXPECT_EQ(menu->windowTitle(), caption);
    EXPECT_TRUE(dialogs.requests.empty());
  }
}

// A name of the file list stands right-aligned in its columns (22 for a
// folder, 23 for a file; a double-byte character takes two) when it leaves
// one blank at least; a wider one is cut or padded to the columns instead.
TEST(File_List_Entries, NamesStandRightAlignedUnlessTooWide) {
  const struct {
    const char* name;
    bool folder;
    const char* text;
  } cases[] = {{"ab", true, "                    ab<ﾌｫﾙﾀﾞ>"},
               {"abcdefghijklmnopqrstu", true, " abcdefghijklmnopqrstu<ﾌｫﾙﾀﾞ>"},
               {"abcdefghijklmnopqrstuv", true, "abcdefghijklmnopqrstuv<ﾌｫﾙﾀﾞ>"},
               {"abcdefghijklmnopqrstuvw", true, "abcdefghijklmnopqrstuv<ﾌｫﾙﾀﾞ>"},
               {"現場一二三四五六七八", true, "  現場一二三四五六七八<ﾌｫﾙﾀﾞ>"},
               {"p.kvt", false, "                  p.kvtﾌｧｲﾙ"},
               {"abcdefghijklmnopqr.kvt", false, " abcdefghijklmnopqr.kvtﾌｧｲﾙ"},
               {"abcdefghijklmnopqrs.kvt", false, "abcdefghijklmnopqrs.kvtﾌｧｲﾙ"}};
  for (const auto& c : cases)
    EXPECT_EQ(Format_File_List_Entry(QString::fromUtf8(c.name), c.folder), QString::fromUtf8(c.text)) << c.name;
}

// The SIMA save writes the drawn lines as open lots where the panel's box says so.
TEST_F(Data_Panels_Test, TheSimaSaveWritesLinesAsItsBoxSays) {
  Add(QStringLiteral("P1"), 1, 1, 0);
  Add(QStringLiteral("P2"), 2, 2, 0);
  Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0);
  const struct {
    bool open_lots;
    const char* file;
    const char* heading;
  } cases[] = {{false, "chain", "Z00,/連続線　直線/,"}, {true, "lots", "Z00,/開放画地 連続線 直線 /,"}};
  menu->CmdSima_Click();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Click("CmdSimaSave");
    C<QCheckBox>("ChkSima")->setChecked(c.open_lots);
    dialogs.answers = {Path(QString::fromLatin1(c.file))};
    Click("cmdTsNameOK");
    EXPECT_TRUE(Lines_Of(QString::fromLatin1(c.file) + ".sim").contains(QString::fromUtf8(c.heading)));
  }
}

// Every export on a disk that refuses it (full, read-only, a link standing
// where the file goes): the failure is told, naming the file, the file that
// was there stays whole, and a link is never written through.
TEST_F(Data_Panels_Test, EveryExportThatCannotBeWrittenIsToldAndKeepsTheOldFile) {
  QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/../../resources/kml.txt"), GenbaFolder + "kml.txt");
  const QString saved_app = AppFolder;
  AppFolder = GenbaFolder;
  Add(QStringLiteral("P1"), -10000, 20000, 5);
  const std::pair<const char*, const char*> cases[] = {
      {"cmDSdSave", "out.crd"}, {"CmdSimaSave", "whole.sim"}, {"CmdTopcon", "a.nme"},
      {"CmdTopcon", "b.pot"},   {"CmdTopcon", "c.kml"},       {"cmdOudan", "map.html"},
  };
  menu->CmdSima_Click();
  const QStringList before = QDir(GenbaFolder).entryList(QDir::Files | QDir::Hidden);
  for (const Disk_Fault fault : AllDiskFaults) {
    for (const auto& [button, written] : cases) {
      SCOPED_TRACE(std::string(written) + ", " + Disk_Fault_Name(fault));
      Write(QString::fromLatin1(written), "old");
      Failing_Disk disk(fault, Path(QString::fromLatin1(written)));
      ASSERT_TRUE(disk.Linked());
      messages_.boxes.clear();
      Click(button);
      dialogs.answers = {Path(QString::fromLatin1(written))};
      messages_.answers = {AnsYes};   // the link's name exists: written over, asked
      disk.Start();
      Click("cmdTsNameOK");
      disk.Stop();
      const QString told = messages_.Texts().join(u'|');
      EXPECT_TRUE(told.contains(QStringLiteral("できませんでした")) && told.contains(QLatin1String(written)))
          << told.toStdString();
      EXPECT_EQ(disk.Bytes_There(), QByteArray("old"));
      EXPECT_TRUE(disk.Link_Untouched());
    }
  }
  // Nothing cut is left beside the files.
  QStringList after = QDir(GenbaFolder).entryList(QDir::Files | QDir::Hidden);
  for (const auto& [button, written] : cases) after.removeAll(QString::fromLatin1(written));
  EXPECT_EQ(after, before);
  AppFolder = saved_app;
}

// While an operation runs its progress texts go to LblDir, painted at once;
// afterwards the label has its caption and colours back and takes no more.
TEST_F(Data_Panels_Test, AnOperationShowsItsProgressOnTheFolderLabel) {
  Add(QStringLiteral("P1"), 1, 2, 3);
  QLabel* dir = C<QLabel>("LblDir");
  dir->setText(QStringLiteral("folder"));
  const QPalette before = dir->palette();
  QString during;
  QColor during_back;
  Services().Save_Points_As_Kvt.Install([&](const QString&, const QString&, const std::vector<Integer>&) {
    Show_Progress_Count(7);
    during = dir->text();
    during_back = dir->palette().color(QPalette::Window);
    return true;
  });
  menu->CmdSima_Click();
  Click("cmDKVTSave");
  dialogs.answers = {Path("out")};
  Click("cmdTsNameOK");
  EXPECT_EQ(during, QStringLiteral("しばらくお待ちください。 7"));
  EXPECT_EQ(during_back, QColor(Qt::blue));
  EXPECT_EQ(dir->text(), QStringLiteral("folder"));
  EXPECT_EQ(dir->palette().color(QPalette::Window), before.color(QPalette::Window));
  Show_Progress(QStringLiteral("later"), true);
  EXPECT_EQ(dir->text(), QStringLiteral("folder"));
}

TEST_F(Data_Panels_Test, AChangedNameThatExistsIsAskedAbout) {
  Add(QStringLiteral("P1"), 1, 2, 3);
  Write("out.crd", "old");
  menu->CmdSima_Click();
  Click("cmDSdSave");
  dialogs.answers = {Path("out.txt")};
  messages_.answers = {AnsNo};
  Click("cmdTsNameOK");
  EXPECT_TRUE(Shown().join(u'|').contains(QStringLiteral("上書きしますか。")));
  EXPECT_EQ(Read_File_Bytes(Path("out.crd")).value_or(QByteArray()), "old");
}

TEST_F(Data_Panels_Test, AnEmptyInstrumentNameKeepsTheOptionPanel) {
  menu->CmdSima_Click();
  Click("cmDSdSave");
  EXPECT_EQ(C<QLineEdit>("TxtTsName")->text(), QStringLiteral("SET"));
  C<QLineEdit>("TxtTsName")->setText(QStringLiteral("  "));
  Click("cmdTsNameOK");
  EXPECT_EQ(Beeps(2), 1);
  EXPECT_TRUE(dialogs.requests.empty());
  EXPECT_TRUE(C("Frame4")->isVisibleTo(menu.get()));
}

TEST_F(Data_Panels_Test, TheFolderListCutsWideNamesButPicksWholeOnes) {
  QDir(GenbaFolder).mkdir(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
  Write("a_file_name_much_wider_than_the_column.kvt", "Z,&,\r\n");
  Write("other.sim", "");
  menu->CmdData_Click();
  Click("CmdTSSousin");
  EXPECT_TRUE(C<QRadioButton>("Option4")->isChecked());
  EXPECT_FALSE(C("Option3")->isEnabled());
  EXPECT_EQ(C<QRadioButton>("Option5")->text(), QStringLiteral("XYH"));
  auto* list = C<QListWidget>("List1");
  QStringList texts;
  for (int k = 0; k < list->count(); ++k) texts << list->item(k)->text();
  EXPECT_EQ(texts, (QStringList{QStringLiteral(".                     <ﾌｫﾙﾀﾞ>"), QStringLiteral("..                    <ﾌｫﾙﾀﾞ>"),
                                QStringLiteral("abcdefghijklmnopqrstuv<ﾌｫﾙﾀﾞ>"),
                                QStringLiteral("a_file_name_much_wider_ﾌｧｲﾙ")}));
  list->setCurrentRow(3);
  Panels().Pick_File_List_Item();
  EXPECT_EQ(C<QLineEdit>("txtFname")->text(), QStringLiteral("a_file_name_much_wider_than_the_column.kvt"));
  // Into the folder and back up.
  list->setCurrentRow(2);
  Panels().Pick_File_List_Item();
  EXPECT_EQ(FileListFolder, GenbaFolder + QStringLiteral("abcdefghijklmnopqrstuvwxyz0123/"));
  list->setCurrentRow(1);
  Panels().Pick_File_List_Item();
  EXPECT_EQ(FileListFolder, GenbaFolder);
}

TEST_F(Data_Panels_Test, AnEmptyNameGivesSoundTwoAndLeavesThePanel) {
  menu->CmdData_Click();
  Click("CmdsimaSousin");
  C<QLineEdit>("txtFname")->clear();
  Click("cmdOK");
  EXPECT_EQ(Beeps(2), 1);
  EXPECT_TRUE(C("Frame5")->isVisibleTo(menu.get()));
  EXPECT_FALSE(CommM().PortOpen());
}

// Each panel refusal says why with the alarm: no instrument name, no file
// name, a name of an extension only, a file to send that is not there; and
// the coordinate send with no point chosen.
TEST_F(Data_Panels_Test, RefusalsSayWhy) {
  struct Case {
    const char* label;
    std::function<void(Data_Panels_Test&)> run;
    QString words;
  };
  const auto send_named = [](const char* name, const char* type) {
    return [name, type](Data_Panels_Test& t) {
      t.menu->CmdData_Click();
      t.Click("CmdsimaSousin");
      if (*type) t.C<QRadioButton>(type)->click();
      t.C<QLineEdit>("txtFname")->setText(QString::fromUtf8(name));
      t.Click("cmdOK");
    };
  };
  const Case cases[] = {
      {"no instrument name",
       [](Data_Panels_Test& t) {
         t.menu->CmdSima_Click();
         t.Click("cmDSdSave");
         t.C<QLineEdit>("TxtTsName")->setText(QStringLiteral("  "));
         t.Click("cmdTsNameOK");
       },
       QStringLiteral("ＴＳ名を入力してください。")},
      {"no file name", send_named("", ""), QStringLiteral("ファイル名を入力してください。")},
      {"an extension only", send_named(".sim", ""), QStringLiteral("ファイル名を入力してください。")},
      {"a file not there", send_named("none", "Option4"), QStringLiteral("ファイルがありません。\n") + Path("none.kvt")},
      {"a coordinate send with no point", [](Data_Panels_Test& t) { Send_Coordinates(t.screen); },
       QStringLiteral("送信する点が選択されていません。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    messages_.boxes.clear();
    sounds.played.clear();
    c.run(*this);
    EXPECT_EQ(Shown(), QStringList{c.words});
    EXPECT_EQ(Beeps(2), 1);
    EXPECT_FALSE(CommM().PortOpen());
  }
}

TEST_F(Data_Panels_Test, AKvtFileIsSentWithItsEndLineAdded) {
  Write("obs.kvt", "A,01,Z,\r\nG,P1,1,2,3,X,\r\n\r\n");
  menu->CmdData_Click();
  Click("CmdsimaSousin");
  C<QRadioButton>("Option4")->click();
  C<QLineEdit>("txtFname")->setText(QStringLiteral("obs.txt"));
  Click("cmdOK");
  ASSERT_TRUE(peer.Wait_For_Received("Z,&,\r\n"));
  EXPECT_EQ(peer.Received(), "A,01,Z,\r\nG,P1,1,2,3,X,\r\nZ,&,\r\n");
  EXPECT_EQ(Shown().last(), QStringLiteral("送信しました。受信完了を確認してください。"));
  EXPECT_TRUE(C("Frame3")->isVisibleTo(menu.get()));
  EXPECT_FALSE(CommM().PortOpen());
}

// A handshake that fails stops the file and still ends the transfer, so
// the receiving side closes on the end line.
TEST_F(Data_Panels_Test, AKvtSendBrokenByTheHandshakeStillEndsTheTransfer) {
  Write("obs.kvt", "A,01,Z,\r\nG,P1,1,2,3,X,\r\nG,P2,4,5,6,X,\r\n");
  TransferAckNak = 1;   // the peer never answers
  Manual_Clock clock{100};
  Set_Clock_Service(&clock);
  menu->CmdData_Click();
  Click("CmdsimaSousin");
  C<QRadioButton>("Option4")->click();
  C<QLineEdit>("txtFname")->setText(QStringLiteral("obs.txt"));
  Click("cmdOK");
  Set_Clock_Service(nullptr);
  TransferAckNak = 0;
  ASSERT_TRUE(peer.Wait_For_Received("Z,&,\r\n"));
  EXPECT_EQ(peer.Received(), "A,01,Z,\r\nZ,&,\r\n");
  EXPECT_TRUE(Shown().contains(QStringLiteral("ACK/NAK エラーです。")));
  EXPECT_FALSE(Shown().contains(QStringLiteral("送信しました。受信完了を確認してください。")));
}

TEST_F(Data_Panels_Test, APcReceiveRunsOnEventsUntilTenSilentSeconds) {
  Start_Pc_Receive(QStringLiteral("../in"));
  ASSERT_EQ(menu->TransferState, 1);
  EXPECT_TRUE(CommM().PortOpen());
  EXPECT_TRUE(C("TxtCom")->isVisibleTo(menu.get()));
  peer.Send({"G00,01,X,\r\nA01,1,P1,", "1,2,3,\r\nA99,\r\n"});
  Wait_Until_Shown(QStringLiteral("A99,"));
  Panels().Timer1_Timer();   // not ten seconds yet
  EXPECT_EQ(menu->TransferState, 1);
  clock.Advance(10000);
  Panels().Timer1_Timer();
  EXPECT_EQ(menu->TransferState, 0);
  EXPECT_FALSE(CommM().PortOpen());
  // The typed name stays inside the folder shown.
  EXPECT_EQ(Read_File_Bytes(Path("___in.sim")).value_or(QByteArray()), "G00,01,X,\r\nA01,1,P1,1,2,3,\r\nA99,\r\n");
  EXPECT_EQ(PointCount, 0);   // nothing is loaded
  EXPECT_TRUE(C("Frame3")->isVisibleTo(menu.get()));
}

// Cancel during a PC receive ends it as the silence would: what came is
// saved, the port closed.
TEST_F(Data_Panels_Test, CancelEndsAPcReceiveAndKeepsWhatCame) {
  Start_Pc_Receive(QStringLiteral("in"));
  ASSERT_EQ(menu->TransferState, 1);
  peer.Send({"G00,01,X,\r\nA01,1,P1,1,2,3,\r\n"});
  Wait_Until_Shown(QStringLiteral("A01,"));
  Click("Cmdcancel");
  EXPECT_EQ(menu->TransferState, 0);
  EXPECT_FALSE(CommM().PortOpen());
  EXPECT_EQ(Read_File_Bytes(Path("in.sim")).value_or(QByteArray()), "G00,01,X,\r\nA01,1,P1,1,2,3,\r\n");
  EXPECT_TRUE(C("Frame3")->isVisibleTo(menu.get()));
}

// A sender's end-of-file character ends a PC receive at once: the lines
// before it are saved, the port closed and the communication panel shown.
TEST_F(Data_Panels_Test, AnEndOfFileCharacterEndsAPcReceive) {
  Start_Pc_Receive(QStringLiteral("in"));
  ASSERT_EQ(menu->TransferState, 1);
  peer.Send({QByteArray("G00,01,X,\r\nA01,1,P1,1,2,3,\r\nA99,\r\n\x1a", 35)});
  QElapsedTimer t;
  t.start();
  while (menu->TransferState == 1 && t.elapsed() < Hang_Fuse_Ms) {
    if (CommM().PortOpen()) CommM().Wait_For_Input(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(menu->TransferState, 0);   // no ten seconds waited
  EXPECT_FALSE(CommM().PortOpen());
  EXPECT_FALSE(CommM().EOFEnable());
  EXPECT_EQ(Read_File_Bytes(Path("in.sim")).value_or(QByteArray()), "G00,01,X,\r\nA01,1,P1,1,2,3,\r\nA99,\r\n");
  EXPECT_TRUE(C("Frame3")->isVisibleTo(menu.get()));
  EXPECT_FALSE(C("Frame5")->isVisibleTo(menu.get()));
}

}  // namespace
}  // namespace brolvex::test
