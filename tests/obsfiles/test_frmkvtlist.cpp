/*
 * Joins several observation logs into one through the form's own click handlers, with real files
 * in a temporary site folder. The fixture writes three logs and then loads the form, which lists
 * them on the left; a click there adds a log to the right-hand list, and OK writes the joined file
 * under the typed name. The tests follow the order of picking, the refusals, the overwrite
 * question and a failing disk, and check that the source log stays byte for byte the same.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QPushButton>

#include "Obsfiles_Test_Support.h"
#include "core/Forms_gui.h"
#include "core/Kvt_Records.h"
#include "obsfiles/frmKVTList.h"
#include "support/Failing_Disk.h"

namespace brolvex::test {
namespace {

class Join_Dialog_Test : public Obsfiles_Test {
 protected:
  void SetUp() override {
    Obsfiles_Test::SetUp();
    for (const char* name : {"a", "b", "ROUTE"}) {
      // The date tells the sources apart after a join: a gets 24/05/01 and b gets 24/05/02.
      QStringList lines{Kvt_A_Line(), Kvt_B_Line(Kvt_Header_From_Settings(QString::fromLatin1(name),
                                                                           QStringLiteral("24/05/0%1").arg(name[0] - 'a' + 1))),
                        Kvt_D_Line(Kvt_Station{QStringLiteral("ST"), QStringLiteral("1.45"), Kvt_Pattern(1, 0),
                                               QStringLiteral(" 9:05"), QStringLiteral(" 9:05")}),
                        Kvt_E_Line(), QStringLiteral("F,P1,,1.6,r9001,0,90,1,,,,000,,")};
      Write_Lines(Site(QString::fromLatin1(name) + QStringLiteral(".kvt")), lines);
    }
    a_before = Bytes(Site(QStringLiteral("a.kvt")));
    // The form is built before SetUp runs, so the logs must be on disk before this call fills the
    // list.
    form.Form_Load();
    form.Mark_Loaded();
  }
  QListWidget* List(int i) { return Control<QListWidget>(&form, QStringLiteral("List1(%1)").arg(i)); }
  int Row_Of(const char* name) {
    // The end-of-name mark is part of the match, so "a" cannot hit a longer name that begins with
    // a. A missing name gives -1.
    for (int r = 0; r < List(0)->count(); ++r)
      if (List(0)->item(r)->text().startsWith(QString::fromLatin1(name) + QChar(2))) return r;
    return -1;
  }
  Recording_Sounds sounds_;
  QByteArray a_before;  // an unfinished log, as it was before the listing
  frmKVTList form;
};

// The whole entry, its count of points included, fits the list; the entry
// keeps its end-of-name mark (shown as a blank).
TEST_F(Join_Dialog_Test, EntriesFitTheListWhole) {
  QListWidget* list = List(0);
  ASSERT_GT(list->count(), 0);
  const QString entry = list->item(0)->text();
  ASSERT_TRUE(entry.contains(QChar(2)));
  EXPECT_TRUE(entry.endsWith(QStringLiteral("点")));
  const QString shown = QString(entry).replace(QChar(2), QLatin1Char(' '));
  EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(shown), list->width() - 2 * list->frameWidth());
}

// A joined file the disk refuses is told with the alarm, not announced as saved.
TEST_F(Join_Dialog_Test, AJoinTheDiskRefusesIsTold) {
  // Two logs are picked because OK refuses a single one, and the refusal would hide the disk
  // error.
  form.List1_Click(0, Row_Of("b"));
  form.List1_Click(0, Row_Of("a"));
  Control<QLineEdit>(&form, QStringLiteral("Text1"))->setText(QStringLiteral("NEW"));
  Failing_Disk disk(Disk_Fault::Full, Site(QStringLiteral("NEW.kvt")));
  messages_.boxes.clear();
  sounds_.played.clear();
  // The fault covers just the click on OK, so the picks before it and the checks after it run on a
  // working disk.
  disk.Start();
  form.cmdOK_Click();
  disk.Stop();
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("新規ファイルの作成に失敗しました。")});
  ASSERT_EQ(sounds_.played.size(), 1u);
  EXPECT_TRUE(sounds_.played[0].path.endsWith(QStringLiteral("Beep/Alarm.wav")));
}

TEST_F(Join_Dialog_Test, PickInOrderAndJoin) {
  ASSERT_EQ(List(0)->count(), 3);
  EXPECT_EQ(Bytes(Site(QStringLiteral("a.kvt"))), a_before);  // listing wrote nothing
  form.List1_Click(0, Row_Of("b"));
  form.List1_Click(0, Row_Of("a"));
  // The second pick of a is refused and adds no row, so the right-hand list stays at two.
  form.List1_Click(0, Row_Of("a"));
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("既に指示済みです。"));
  ASSERT_EQ(List(1)->count(), 2);
  EXPECT_TRUE(List(1)->item(0)->text().startsWith(QStringLiteral("b")));

  // b is one of the chosen sources, so its name is refused outright; ROUTE exists too but is not
  // chosen, so it leads to a question instead.
  Control<QLineEdit>(&form, QStringLiteral("Text1"))->setText(QStringLiteral("b"));
  form.cmdOK_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("既に同じ名称のファイルがあります。"));

  // A site file of the new name that is not chosen: asked, and kept on No.
  const QByteArray route_before = Bytes(Site(QStringLiteral("ROUTE.kvt")));
  Control<QLineEdit>(&form, QStringLiteral("Text1"))->setText(QStringLiteral("ROUTE"));
  messages_.answers = {AnsNo};
  form.cmdOK_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("上書きしますか。"));
  EXPECT_EQ(Bytes(Site(QStringLiteral("ROUTE.kvt"))), route_before);
  // The picks and the typed name outlast the No, so a second click on OK is enough.
  messages_.answers = {AnsYes};
  form.cmdOK_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("保存しました。"));
  const QStringList joined = Lines(Site(QStringLiteral("ROUTE.kvt")));
  EXPECT_EQ(joined.filter(QStringLiteral("B,ROUTE,")).size(), 2);
  EXPECT_TRUE(joined[1].contains(QStringLiteral("24/05/02")));  // b first
  EXPECT_EQ(Bytes(Site(QStringLiteral("a.kvt"))), a_before);
}

TEST_F(Join_Dialog_Test, RefusalsAndTheO1kList) {
  form.cmdOK_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("路線名を入力してください。"));
  Control<QLineEdit>(&form, QStringLiteral("Text1"))->setText(QStringLiteral("NEW"));
  // One source is not enough for a join, although the name is now accepted.
  form.List1_Click(0, Row_Of("a"));
  form.cmdOK_Click();
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("１個、以上のファイルを選択して下さい。"));
  // A click in the right-hand list takes the entry out again.
  form.List1_Click(1, 0);
  EXPECT_EQ(List(1)->count(), 0);
  Control<QCheckBox>(&form, QStringLiteral("Check2"))->click();
  EXPECT_EQ(List(0)->count(), 0);
  EXPECT_FALSE(QFile::exists(Site(QStringLiteral("NEW.kvt"))));
}

}  // namespace
}  // namespace brolvex::test
