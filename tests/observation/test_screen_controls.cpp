// Controls of the observation screen driven as the user drives them: the
// drop-down of the measurement mode list.
#include <gtest/gtest.h>

#include <QComboBox>

#include "test_support.h"

namespace brolvex::obs_test {
namespace {

using Screen_Controls = Screen_Test;

TEST_F(Screen_Controls, ModeListDropsDownUpToTwentyFiveEntries) {
  frmMain& s = Open(ModeRadial);
  auto* list = s.Ctl<QComboBox>("CobTSSet");
  // The screen sizes the list as it fills it on opening a measuring mode.
  EXPECT_EQ(list->maxVisibleItems(), 25);
  // The drop-down shows min(entries, 25) rows without scrolling.
  for (int entries : {3, 40}) {
    SCOPED_TRACE(entries);
    list->setMaxVisibleItems(10);
    list->clear();
    for (int i = 0; i < entries; ++i) list->addItem(QStringLiteral("mode %1").arg(i));
    s.Set_Combo_Drop_Height(s.Control(u"CobTSSet"));
    list->showPopup();
    QAbstractItemView* view = list->view();
    const int row = view->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    const int shown = view->viewport()->height() / row;
    EXPECT_EQ(shown, std::min(entries, 25));
    list->hidePopup();
  }
  // A name the screen lacks has no drop-down to size.
  s.Set_Combo_Drop_Height(s.Control(u"NoSuchCombo"));
}

}  // namespace
}  // namespace brolvex::obs_test
