/*
 * Runs the file-name questions and file dialogs against scripted answers, so no window opens. The
 * fixture points the site globals at a temporary folder, and each test queues its answers, calls
 * one function, then compares the result with the globals it changed and the requests that were
 * recorded. Because the site and file names are globals shared by the program, the fixture puts
 * them back after each test.
 */
#include "core/Files.h"
#include "core/Settings.h"
#include "core/State.h"
#include "support/Test_Doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brolvex {
namespace {

// An open site "1" in a temporary folder, with its file Kekka.TXT, and every
// service scripted.
struct Open_Site_Fixture : ::testing::Test {
  QTemporaryDir tmp;
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  Scripted_File_Dialogs dialogs;
  // These copies are taken when the fixture is built, which is before SetUp changes the globals,
  // so TearDown can restore the values found.
  QString saved_folder = GenbaFolder, saved_name = GenbaName;
  QString saved_path = KvtFilePath, saved_file = KvtFileName, saved_ext = ObsFileExt;
  void SetUp() override {
    GenbaFolder = tmp.path() + QStringLiteral("/");
    GenbaName = QStringLiteral("1");
    // The file stays empty because only its name matters: typing "kekka" must find it and return
    // "Kekka.TXT", in the spelling on disk.
    QFile f(GenbaFolder + QStringLiteral("Kekka.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    GenbaFolder = saved_folder;
    GenbaName = saved_name;
    KvtFilePath = saved_path;
    KvtFileName = saved_file;
    ObsFileExt = saved_ext;
  }
  // Exactly one sound may have been played, so the list has to be cleared before each case or an
  // earlier alarm would count.
  bool Beeped_Alarm() const {
    return sounds.played.size() == 1 && sounds.played[0].path.endsWith(QStringLiteral("Beep/Alarm.wav"));
  }
};

}  // namespace

TEST_F(Open_Site_Fixture, AskSaveFileNameCases) {
  struct Case {
    const char* label;
    std::deque<int> answers;                  // to the boxes, in order
    std::optional<QString> input;             // to the input box (nothing = Cancel)
    QString result;                           // relative to the site folder; "" = none
    const char* refusal;                      // the words of a refusal; "" = none
    int boxes;                                // the questions asked
  };
  const Case cases[] = {
      {"declined", {AnsNo}, QString("x"), "", "", 1},
      {"cancelled", {AnsYes}, std::nullopt, "", "", 1},
      {"empty", {AnsYes}, QString(""), "", "ファイル名を入力してください。", 1},
      {"blanks only", {AnsYes}, QString("   "), "", "ファイル名を入力してください。", 1},
      {"site's own name", {AnsYes}, QString("1"), "", "現場名と同じファイル名は使えません。別の名前を入力してください。", 1},
      {"full stop cleaned", {AnsYes}, QString(" a.b "), "a_b.txt", "", 1},
      {"new file", {AnsYes}, QString("Kyori"), "Kyori.txt", "", 1},
      {"overwrite yes", {AnsYes, AnsYes}, QString("kekka"), "Kekka.TXT", "", 2},
      {"overwrite no", {AnsYes, AnsNo}, QString("Kekka"), "", "", 2},
  };
  for (const auto& c : cases) {
    msgs.boxes.clear();
    msgs.inputs.clear();
    sounds.played.clear();
    msgs.answers = c.answers;
    // The declined case has "x" queued too, so going on after No could show up as a returned name.
    msgs.input_answers = {c.input};
    const QString got = Ask_Save_File_Name(QStringLiteral("計算書"), QStringLiteral(".txt"));
    // An empty result in the table is compared with a null QString, which Qt treats as equal to an
    // empty one.
    EXPECT_EQ(got, c.result.isEmpty() ? QString() : GenbaFolder + c.result) << c.label;
    const bool refused = *c.refusal;
    EXPECT_EQ(Beeped_Alarm(), refused) << c.label;
    // A refusal says why in a box of its own after the questions.
    ASSERT_EQ(int(msgs.boxes.size()), c.boxes + (refused ? 1 : 0)) << c.label;
    EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("計算書を保存しますか？。")) << c.label;
    if (c.boxes == 2) {
      EXPECT_EQ(msgs.boxes[1].text, QStringLiteral("上書きしますか？。")) << c.label;
    }
    for (int i = 0; i < c.boxes; ++i) {
      EXPECT_EQ(msgs.boxes[i].buttons, MsgYesNo) << c.label;
      EXPECT_EQ(msgs.boxes[i].title, MessageTitle) << c.label;
    }
    if (refused) {
      EXPECT_EQ(msgs.boxes.back().text, QString::fromUtf8(c.refusal)) << c.label;
    }
  }
  // The input box as asked, with the proposed name "1".
  ASSERT_EQ(msgs.inputs.size(), 1u);
  // The requests are cleared at the start of each case, so this one belongs to the last case.
  EXPECT_EQ(msgs.inputs[0].prompt, QStringLiteral("計算書のファイル名を入力。"));
  EXPECT_EQ(msgs.inputs[0].title, QStringLiteral("計算書ファイル名の入力"));
  EXPECT_EQ(msgs.inputs[0].proposed, QStringLiteral("1"));
}

TEST_F(Open_Site_Fixture, ChooseKvtFileSplitsThePath) {
  KvtFileName = QStringLiteral("Old.kvt");
  ObsFileExt = QStringLiteral(".kvt");
  dialogs.answers = {QStringLiteral("/data/現場A/Trav.1.KVT")};
  QString name = "n", folder = "f";
  // Switched on beforehand so that the check after the call proves the function switched it off;
  // the cancelled call below is tested the same way.
  msgs.hourglass = true;
  ASSERT_TRUE(Choose_Kvt_File(name, folder));
  EXPECT_EQ(name, QStringLiteral("Trav"));
  EXPECT_EQ(folder, QStringLiteral("/data/現場A/"));
  EXPECT_EQ(KvtFilePath, QStringLiteral("/data/現場A/Trav.1.KVT"));
  // The path is split at the first full stop of the file name, not the last: "Trav.1.KVT" gives
  // "Trav" and ".1.KVT".
  EXPECT_EQ(ObsFileExt, QStringLiteral(".1.KVT"));
  EXPECT_FALSE(msgs.hourglass);
  const File_Dialog_Request& r = dialogs.requests.at(0);
  EXPECT_EQ(r.action, DialogOpen);
  EXPECT_EQ(r.filter, QStringLiteral("*.kvt|*.KVT|*.o1k|*.O1K"));
  EXPECT_EQ(r.folder, GenbaFolder);
  EXPECT_EQ(r.initial_name, QStringLiteral("Old.kvt"));

  // A name without extension keeps the last one; a cancel changes nothing.
  dialogs.answers = {QStringLiteral("/data/plain"), std::nullopt};
  ASSERT_TRUE(Choose_Kvt_File(name, folder));
  EXPECT_EQ(name, QStringLiteral("plain"));
  EXPECT_EQ(ObsFileExt, QStringLiteral(".1.KVT"));
  msgs.hourglass = true;
  EXPECT_FALSE(Choose_Kvt_File(name, folder));
  EXPECT_EQ(name, QStringLiteral("plain"));
  EXPECT_EQ(KvtFilePath, QStringLiteral("/data/plain"));
  EXPECT_FALSE(msgs.hourglass);
}

TEST_F(Open_Site_Fixture, ShowFileDialogActions) {
  QString chosen = QStringLiteral("kept");
  dialogs.answers = {QStringLiteral("/x/a.sim")};
  EXPECT_TRUE(Show_File_Dialog(DialogSave, QStringLiteral("SIMA|*.sim"), chosen, QStringLiteral("a.sim")));
  EXPECT_EQ(chosen, QStringLiteral("/x/a.sim"));
  EXPECT_EQ(dialogs.requests[0].action, DialogSave);
  // The filter arrives as label and pattern parted by a bar, "SIMA|*.sim", and reaches the dialog
  // as one Qt name filter.
  EXPECT_EQ(dialogs.requests[0].name_filters, QStringList{QStringLiteral("SIMA (*.sim)")});
  EXPECT_FALSE(Show_File_Dialog(DialogOpen, QString(), chosen, QString()));  // cancelled
  EXPECT_FALSE(Show_File_Dialog(3, QString(), chosen, QString()));           // no file dialog
  EXPECT_EQ(chosen, QStringLiteral("/x/a.sim"));
  // Three calls but two requests: action 3 returns false before the dialog service is asked.
  EXPECT_EQ(dialogs.requests.size(), 2u);
}

}  // namespace brolvex
