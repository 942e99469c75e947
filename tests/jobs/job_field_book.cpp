// Field books from a user's observation files: an observation file of five
// sights brought from the instrument, opened in the observation file editor
// (多角 > KVTデータ編集, 読込) whose 手簿 shows the field book; then a copy of it
// cut short in two sights (lines 8 and 10), listed (多角・手簿, ﾘｽﾄ(F4)),
// booked and shown (F7) and opened in the editor. Each viewer must come up in
// front of the form that opened it and close on its ＯＫ; the damaged file is
// named line by line wherever it is read, and its books carry a remark where
// each sight is missing.
#include <QFile>
#include <QRegularExpression>

#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "platform/Cp932.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Field_Book_Job : public Job {
 protected:
  // The observation file as the user brings it: copied from the fixtures
  // into a folder of their own, chosen later in the open dialog.
  QString Bring_File(const char* fixture) {
    const QString path = Scratch(QStringLiteral("R1.kvt"));
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/") + QLatin1String(fixture), path));
    return path;
  }
  static QStringList Lines(const QString& path) { return Read_Cp932_Lines(path).value_or(QStringList()); }
};

const QString Short_Lines = QStringLiteral("R1.kvt\r\n  8行目 F P2\r\n  10行目 F P4");

TEST_F(Field_Book_Job, TheEditorsFieldBookComesUpInFrontOfTheEditorAndCloses) {
  New_Site(QStringLiteral("手簿"));
  Observation_Screen_From_Menu();
  const QString kvt = Bring_File("five_sights.kvt");
  bool answered = false, listed = false;
  QString shown;
  When_Shown(QStringLiteral("frmKvtEdit"), [&](Form_Dialog&) {
    files.answers = {kvt};
    Click(QStringLiteral("cmdFile"));
    listed = Text(QStringLiteral("Label2")) == QStringLiteral("R1.kvt");
    When_Viewer(QStringLiteral("frmKvtEdit"), [&](QWidget&) { shown = Text(QStringLiteral("Text1")); }, &answered);
    Click(QStringLiteral("CmdSyubo"));
    EXPECT_TRUE(answered);
    Click(QStringLiteral("cmdEnd"));
  });
  const Integer mode = WorkMode;
  Menu(QStringLiteral("mnuTrvEdit"));
  EXPECT_TRUE(listed);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(shown.contains(QStringLiteral("観　測　手　簿"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("005 P4"))) << shown.toStdString();
  EXPECT_EQ(WorkMode, mode);   // the editor gave the work mode back after the viewer closed
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("|").toStdString();
}

TEST_F(Field_Book_Job, ADamagedFileIsNamedLineByLineAndItsBooksShowTheMissingSights) {
  New_Site(QStringLiteral("手簿"));
  Observation_Screen_From_Menu();
  const QString kvt = Bring_File("five_sights_cut.kvt");

  // 多角・手簿: ﾘｽﾄ(F4) lists the sights that could be read and names the two cut ones.
  Menu(QStringLiteral("mnusShuboPrint"));
  ASSERT_EQ(WorkMode, ModeSyuboPrint);
  files.answers = {kvt};
  Press(Qt::Key_F4);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("項目の足りない行を読み飛ばしました。（2行）\r\n") + Short_Lines});

  // F7: said before the books are written, then the viewer in front of the
  // observation screen, the remarks in its text.
  messages.boxes.clear();
  bool answered = false;
  QString shown;
  When_Viewer(QStringLiteral("frmMain"), [&](QWidget&) { shown = Text(QStringLiteral("Text1")); }, &answered);
  Press(Qt::Key_F7);
  EXPECT_TRUE(answered);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("項目の足りない行を読み飛ばしました。（2行）\r\n") + Short_Lines +
                                          QStringLiteral("\r\n\r\n観測手簿には、読み飛ばした位置に注記を入れます。")});
  EXPECT_TRUE(shown.contains(QStringLiteral("※ 8行目 F P2：項目が足りないため読み飛ばしました。"))) << shown.toStdString();
  const QStringList note = Lines(Scratch(QStringLiteral("R1_Note.txt")));
  const int p1 = int(note.indexOf(QRegularExpression(QStringLiteral("^002 P1 .*"))));
  ASSERT_GT(p1, 0) << note.join("\n").toStdString();
  EXPECT_EQ(note.value(p1 + 1), QStringLiteral("※ 8行目 F P2：項目が足りないため読み飛ばしました。"));
  EXPECT_TRUE(note.value(p1 + 2).startsWith(QStringLiteral("004 P3 ")));
  EXPECT_EQ(note.value(p1 + 3), QStringLiteral("※ 10行目 F P4：項目が足りないため読み飛ばしました。"));
  const QStringList kek = Lines(Scratch(QStringLiteral("R1.kek")));
  ASSERT_EQ(kek.size(), 7) << kek.join("\n").toStdString();
  EXPECT_EQ(kek[4], QStringLiteral("*,8,F,P2,"));
  EXPECT_EQ(kek[6], QStringLiteral("*,10,F,P4,"));

  // KVTデータ編集 names the same two lines when it opens the file, and its
  // 手簿 again before the book is made, which shows the remarks.
  messages.boxes.clear();
  shown.clear();
  When_Shown(QStringLiteral("frmKvtEdit"), [&](Form_Dialog&) {
    files.answers = {kvt};
    Click(QStringLiteral("cmdFile"));
    When_Viewer(QStringLiteral("frmKvtEdit"), [&](QWidget&) { shown = Text(QStringLiteral("Text1")); }, &answered);
    Click(QStringLiteral("CmdSyubo"));
    Click(QStringLiteral("cmdEnd"));
  });
  Menu(QStringLiteral("mnuTrvEdit"));
  EXPECT_TRUE(answered);
  EXPECT_EQ(messages.Texts(),
            (QStringList{QStringLiteral("項目の足りない行があります。（2行）\r\n") + Short_Lines +
                             QStringLiteral("\r\n\r\nこれらの行は略図に入らず、変更できません。"),
                         QStringLiteral("項目の足りない行を読み飛ばしました。（2行）\r\n") + Short_Lines +
                             QStringLiteral("\r\n\r\n観測手簿には、読み飛ばした位置に注記を入れます。")}));
  EXPECT_TRUE(shown.contains(QStringLiteral("※ 10行目 F P4：項目が足りないため読み飛ばしました。"))) << shown.toStdString();
}

}  // namespace
}  // namespace brolvex::job
