// The drawing-parts dialog's ＯＫ before a part and both of its base points
// are chosen: it stays open and says what is still missing.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/PlotList.h"
#include "plan/Gzu_Open_gui.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

TEST(Part_Dialog, OkSaysWhatIsMissing) {
  QTemporaryDir parts;
  ASSERT_TRUE(parts.isValid());
  QFile part(parts.path() + QStringLiteral("/tri.dxf"));
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  // The smallest DXF content: group code 0 with the value EOF, a drawing without entities.
  part.write("0\r\nEOF\r\n");
  part.close();
  const QString cwd = QDir::currentPath();
  const QString kept_path = PartFilePath;
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  struct Case {
    const char* label;
    bool choose_part;
    const char* words;
  };
  const Case cases[] = {
      {"no part chosen", false, "部品ファイルを選択してください。"},
      {"a part without base points", true, "部品の基準点を２点指示してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new dialog for each case, so the part chosen in one cannot carry over into another.
    gzu_open d;
    d.Dir1_Change(parts.path());
    if (c.choose_part) {
      auto* files = d.findChild<QListWidget*>(QStringLiteral("File1"));
      // tri.dxf is the only file in the directory, so row 0 must be it.
      ASSERT_EQ(files->count(), 1);
      files->setCurrentRow(0);
      d.File1_Click();
    }
    // The recorders outlive the dialogs; emptied here, they hold only what the OK click below
    // adds, not messages or sounds from choosing the part.
    msgs.boxes.clear();
    sounds.played.clear();
    d.Command1_Click();
    EXPECT_EQ(d.result(), 0);   // not accepted
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.words)});
    // Exactly one sound, asserted so that a failure stops before element 0 is read.
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_TRUE(sounds.played[0].path.endsWith(QStringLiteral("Beep/Alarm.wav")));
  }
  Clear_Plot_List();
  PartFilePath = kept_path;
  QDir::setCurrent(cwd);
}

}  // namespace
}  // namespace brolvex
