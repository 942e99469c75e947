// The handwritten memo pad opened over the real observation screen: drawing,
// straight-line chains, stamps and the eraser; saving point, free, JPEG and
// voice memos into the site's memo folder; the question before a drawing is
// dropped; refusals that keep the pad open; deleting a memo.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Genba.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "plan/MapImages.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "plan/frmMemo.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "support/Linked_Site.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Memo_Pad_On_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Install_Plan_Services();
    Install_Plan_Form_Services();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    MemoCount = 0;
    MemoFormLoaded = 0;
    PlanTool = SavedPlanTool = 0;
    Set_Clock_Service(&clock_);
    QImage base(40, 30, QImage::Format_RGB32);
    base.fill(Qt::white);
    Write(QStringLiteral("Base.bmp"), Encode_Image(base, "BMP"));
    Write(QStringLiteral("MemoMemo.txt"), To_Cp932(QStringLiteral("境界杭\r\n")));
  }
  void TearDown() override {
    Unload_frmMemo();
    QCoreApplication::processEvents();
    Set_Clock_Service(nullptr);
    Uninstall_All_Services();
    Inject_Save_Failure_After(-1);
    MemoCount = 0;
    GenbaFolder.clear();
    Screen_Test::TearDown();
  }
  // Opens the pad as an opener does.
  frmMemo& Open_Pad(Long target) {
    MemoTarget = target;
    MemoTargetX = 10;
    MemoTargetY = 20;
    Services().Show_Memo_Pad(MemoFormLoaded != -1);
    MemoFormLoaded = -1;
    return *Loaded_frmMemo();
  }
  static void Scribble(frmMemo& pad) {
    pad.Area_Down(QPoint(5, 5));
    pad.Area_Move(QPoint(30, 20));
    pad.Area_Up();
  }
  static bool Dark(const QImage& image, QPoint p) { return qGray(image.pixel(p)) < 128; }
  QString Memo_File(const QString& name) const { return GenbaFolder + QStringLiteral("memo/") + name; }

  QTemporaryDir site_;
  Manual_Clock clock_;
};

TEST_F(Memo_Pad_On_Screen, APointsMemoIsSavedUnderItsSafeNameAndASecondGetsItsOwnFile) {
  Open(1);
  Add_Point(QStringLiteral("A/1:"), 100, 200);
  SavedPlanTool = 15;
  frmMemo& pad = Open_Pad(-1);
  EXPECT_EQ(pad.findChild<QLabel*>(QStringLiteral("LblMemo"))->text(), QStringLiteral("A/1:"));
  Scribble(pad);
  EXPECT_TRUE(Dark(pad.Drawing(), QPoint(5, 5)));
  EXPECT_TRUE(pad.Dirty());
  messages_.answers = {AnsYes};
  pad.CmdEnd309_Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("保存しますか。"));
  ASSERT_EQ(MemoCount, 1);
  EXPECT_EQ(MemoName[1], QStringLiteral("A_1_"));
  EXPECT_EQ(MemoX[1], 10);
  EXPECT_EQ(MemoKind[1], 0);
  const QImage saved(Memo_File(QStringLiteral("A_1_.bmp")));
  ASSERT_FALSE(saved.isNull());
  EXPECT_TRUE(Dark(saved, QPoint(5, 5)));
  EXPECT_EQ(PlanTool, 15);
  EXPECT_EQ(MemoFormLoaded, 0);
  EXPECT_EQ(Loaded_frmMemo(), nullptr);

  // A second memo of the same point does not overwrite the first.
  frmMemo& again = Open_Pad(-1);
  Scribble(again);
  messages_.answers = {AnsYes};
  again.CmdEnd309_Click();
  ASSERT_EQ(MemoCount, 2);
  EXPECT_EQ(MemoName[2], QStringLiteral("A_1__2"));
  EXPECT_TRUE(QFile::exists(Memo_File(QStringLiteral("A_1__2.bmp"))));
}

TEST_F(Memo_Pad_On_Screen, LinesStampsAndTheEraser) {
  Open(1);
  frmMemo& pad = Open_Pad(0);
  // The straight-line tool: the first click draws nothing, each further click one segment.
  pad.cmdLine309_Click();
  pad.Area_Down(QPoint(10, 10));
  EXPECT_FALSE(Dark(pad.Drawing(), QPoint(10, 10)));
  EXPECT_EQ(pad.Line_State(), 2);
  pad.Area_Down(QPoint(50, 10));
  EXPECT_TRUE(Dark(pad.Drawing(), QPoint(30, 10)));
  // A stamp while the line tool is on does not move the chain on.
  pad.CmdHarituke_Click();
  pad.Area_Down(QPoint(60, 80));
  pad.Area_Down(QPoint(50, 40));
  EXPECT_TRUE(Dark(pad.Drawing(), QPoint(50, 25)));   // from (50, 10), not from the stamp
  // 消去 takes the white pen of width 5; another width keeps it white.
  auto* colour = pad.findChild<QComboBox*>(QStringLiteral("IroCombo2"));
  auto* width = pad.findChild<QComboBox*>(QStringLiteral("HabaCombo"));
  colour->setCurrentIndex(1);
  pad.IroCombo2_Click();
  EXPECT_EQ(width->currentIndex(), 4);
  width->setCurrentIndex(1);
  pad.HabaCombo_Click();
  pad.cmdLine309_Click();
  pad.Area_Down(QPoint(30, 10));
  pad.Area_Up();
  EXPECT_FALSE(Dark(pad.Drawing(), QPoint(30, 10)));

  // Re-targeting a pad with a drawing asks first; the lists are not filled twice.
  messages_.answers = {AnsNo};
  Open_Pad(0);
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("保存しますか。"));
  EXPECT_EQ(colour->count(), 2);
  EXPECT_EQ(width->count(), 5);
  EXPECT_EQ(pad.findChild<QComboBox*>(QStringLiteral("CmbMemo"))->count(), 1);
  EXPECT_FALSE(pad.Dirty());
  EXPECT_EQ(MemoCount, 0);
}

TEST_F(Memo_Pad_On_Screen, FreeJpegAndVoiceMemos) {
  Open(1);
  const QString now = clock_.Now().time().toString(QStringLiteral("HHmmss"));
  // Two free memos in the same second.
  for (int i = 0; i < 2; ++i) {
    frmMemo& pad = Open_Pad(0);
    Scribble(pad);
    messages_.answers = {AnsYes};
    pad.CmdEnd309_Click();
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(MemoCount, 2);
  EXPECT_EQ(MemoName[1], now);
  EXPECT_EQ(MemoName[2], now + QStringLiteral("_2"));

  // A memo found as a JPEG is written back as a JPEG.
  QDir().mkpath(GenbaFolder + QStringLiteral("memo"));
  QImage photo(64, 48, QImage::Format_RGB32);
  photo.fill(Qt::white);
  ASSERT_TRUE(photo.save(Memo_File(QStringLiteral("site.jpg")), "JPEG"));
  ++MemoCount;
  MemoName[3] = QStringLiteral("site");
  frmMemo& jpeg = Open_Pad(3);
  EXPECT_EQ(jpeg.width(), 500);   // 7500 twips
  Scribble(jpeg);
  messages_.answers = {AnsYes};
  jpeg.CmdEnd309_Click();
  QCoreApplication::processEvents();
  QFile f(Memo_File(QStringLiteral("site.jpg")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(2) == QByteArray("\xFF\xD8", 2));
  EXPECT_FALSE(QFile::exists(Memo_File(QStringLiteral("site.bmp"))));
  EXPECT_EQ(MemoCount, 3);

  // With the voice tool on, a new memo is a voice memo: a copy of Asound.wav.
  Write(QStringLiteral("Asound.wav"), QByteArray("RIFF....WAVE"));
  PlanTool = 28;
  Add_Point(QStringLiteral("V1"), 1, 2);
  frmMemo& voice = Open_Pad(-PointCount);
  Scribble(voice);
  messages_.answers = {AnsYes};
  voice.CmdEnd309_Click();
  ASSERT_EQ(MemoCount, 4);
  EXPECT_EQ(MemoKind[4], 1);
  QFile wav(Memo_File(QStringLiteral("V1.wav")));
  ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
  EXPECT_EQ(wav.readAll(), QByteArray("RIFF....WAVE"));
  EXPECT_FALSE(QFile::exists(Memo_File(QStringLiteral("V1.bmp"))));
}

TEST_F(Memo_Pad_On_Screen, RefusalsKeepThePadOpenAndDeletingRemovesTheFile) {
  Open(1);
  frmMemo& pad = Open_Pad(0);
  Scribble(pad);
  // A full store: message, nothing added, the pad stays.
  MemoCount = 29999;
  messages_.answers = {AnsYes};
  pad.CmdEnd309_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("メモの数が上限に達したため保存できません。"));
  EXPECT_EQ(MemoCount, 29999);
  EXPECT_EQ(Loaded_frmMemo(), &pad);
  MemoCount = 0;
  // A failed write: message, the pad stays with its drawing; the new entry is kept.
  Inject_Save_Failure_After(0);
  messages_.answers = {AnsYes};
  pad.CmdEnd309_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("メモを保存できませんでした。"));
  EXPECT_EQ(Loaded_frmMemo(), &pad);
  EXPECT_TRUE(pad.Dirty());
  EXPECT_EQ(MemoCount, 1);
  Inject_Save_Failure_After(-1);

  // A memo name from the site file that is not a bare name opens nothing and deletes nothing.
  QFile outside(site_.path() + QStringLiteral("/x.bmp"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  MemoCount = 2;
  MemoName[1] = QStringLiteral("../x");
  MemoName[2] = QStringLiteral("keep");
  QDir().mkpath(GenbaFolder + QStringLiteral("memo"));
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(Memo_File(QStringLiteral("keep.bmp")), "BMP"));
  messages_.answers = {AnsNo, AnsYes};   // drop the drawing, then delete
  Open_Pad(1).CmdDelete309_Click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(outside.exists());
  EXPECT_TRUE(MemoName[1].isEmpty());
  // Deleting a stored memo removes its file; the pad closes.
  messages_.answers = {AnsYes};
  frmMemo& kept = Open_Pad(2);
  EXPECT_GE(kept.width(), 224);   // a small picture opens at the least size
  kept.CmdDelete309_Click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(Memo_File(QStringLiteral("keep.bmp"))));
  EXPECT_TRUE(MemoName[2].isEmpty());
  EXPECT_TRUE(GenbaChanged);
  EXPECT_EQ(Loaded_frmMemo(), nullptr);
}

// The memo folder a link to a folder outside the site: deleting a memo
// deletes nothing there and saving one writes nothing there; the user is
// told which file was refused.
TEST_F(Memo_Pad_On_Screen, ALinkedMemoFolderIsNeverWrittenThrough) {
  const Outside_Folder outside(site_.path() + QStringLiteral("_outside/"));
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(outside.path + QStringLiteral("deep/keep.bmp"), "BMP"));
  ASSERT_TRUE(outside.Link_Folder(GenbaFolder + QStringLiteral("memo")));
  const auto before = outside.Snapshot();
  MemoCount = 1;
  MemoName[1] = QStringLiteral("keep");
  messages_.answers = {AnsYes};
  Open_Pad(1).CmdDelete309_Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(outside.Snapshot(), before);
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(messages_.boxes.back().text, Refused_Site_Files_Message + QStringLiteral("memo/keep.bmp"));
  QDir(outside.path).removeRecursively();
}

}  // namespace
}  // namespace brolvex::obs_test
