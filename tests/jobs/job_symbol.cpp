// Job 7, a point symbol of the surveyor's own, from the program as it is
// first installed: a new site, the observation screen, ﾌｧｲﾙ > 記号編集, a name,
// one line drawn on the grid with two taps, 保存; the symbol's file in the
// program folder (in the user's own folder where the program folder is not
// writable), and the symbol in the editor's list when it opens again.
//
// Hand figures: at the size 4 the drawing spans -1 to 1 each way, so a tap
// in its middle is the origin and one half-way to its right edge is 0.5
// along; the line runs from (0, 0) to (0, 0.5), across first.
#include <QComboBox>
#include <QFile>

#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Symbol_Job : public Job {};

TEST_F(Symbol_Job, ASymbolDrawnAndSavedOnAFreshInstall) {
  New_Site(QStringLiteral("記号"));
  ASSERT_FALSE(Site_Folder().isEmpty());
  Observation_Screen_From_Menu();

  bool drawn = false;
  When_Shown(QStringLiteral("frmKigou"), [&](Form_Dialog&) {
    Draw_And_Save_Line_Symbol(QStringLiteral("境界杭"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("保存しました。")});
    messages.answers = {AnsNo};   // 保存しますか。: it is saved
    Click(QStringLiteral("CmdEnd309"));
    drawn = true;
  });
  Menu(QStringLiteral("mnuKigou"));
  ASSERT_TRUE(drawn);
  QFile saved(Written_File(QStringLiteral("Pat/境界杭.pat")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << messages.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(saved.readAll(), QByteArray("'\r\n1,0,0,0,4,4,\r\n5,0.000,0.000,0.000,0.500,0.000,\r\n"));

  // Opened again, the editor lists the symbol and shows it.
  QStringList listed;
  When_Shown(QStringLiteral("frmKigou"), [&](Form_Dialog&) {
    auto* list = Find<QComboBox>(QStringLiteral("CmbList"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
    Click(QStringLiteral("CmdEnd309"));
  });
  Menu(QStringLiteral("mnuKigou"));
  EXPECT_TRUE(listed.contains(QStringLiteral("境界杭"))) << listed.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace brolvex::job
