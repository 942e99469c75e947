// The level panel of the observation screen: the height at the staff and
// the way to the planned height.
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "sections/Level_Stake.h"
#include "sections/Sections_Install_gui.h"
#include "support/Recording_Screen.h"

namespace brolvex {
namespace {

TEST(Level_Stake, HeightDifferenceAndDirection) {
  struct Case { const char* bm; const char* bs; const char* fs; const char* planned;
                const char* bs_text; const char* height; const char* dh; const char* way; };
  const Case cases[] = {
      {"10", "1.2", "1.2", "10.000", "1.200", "10.000", "0.000", "上へ"},
      {"10", "1.5", "1.0", "10.200", "1.500", "10.500", "0.300", "下へ"},
      {"10", "1.5", "2.0", "10.200", "1.500", "9.500", "0.700", "上へ"},
      {"10", "1.5", "1.0", "", "1.500", "10.500", "", ""},  // no planned height: no difference shown
  };
  Install_Sections_Services();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fs);
    Recording_Screen screen;
    screen.C(u"txtLvBM").Set_Text(c.bm);
    screen.C(u"txtLvBs").Set_Text(c.bs);
    screen.C(u"TxtLVFs").Set_Text(c.fs);
    screen.C(u"TxtLVH1").Set_Text(c.planned);
    Main_Screen* kept = Set_Current_Main_Screen(&screen);
    Services().Calc_Level_Stake();
    Set_Current_Main_Screen(kept);
    EXPECT_EQ(screen.C(u"txtLvBs").Text(), QString::fromUtf8(c.bs_text));
    EXPECT_EQ(screen.C(u"TxtLVH2").Text(), QString::fromUtf8(c.height));
    EXPECT_EQ(screen.C(u"TxtLvDh").Text(), QString::fromUtf8(c.dh));
    EXPECT_EQ(screen.C(u"LblLv").Text(), QString::fromUtf8(c.way));
  }
}

// The level's replies fill the backsight once, then every foresight, each
// with Enter pressed in its box; a reading with no box pending fills none.
TEST(Level_Stake, ReadingsFillBacksightThenForesights) {
  Install_Sections_Services();
  Recording_Screen screen;
  Main_Screen_Registration registered(screen);
  LevelModel = 3;  // SDL30: "LM <staff>,<distance>"
  struct Step { Byte next; std::vector<const char*> fragments; const char* bs; const char* fs; Byte next_after; };
  const Step steps[] = {
      {0, {"LM 1.5,20.1\r\n"}, "", "", 0},
      {1, {"LM 1.5", "00,20.1\r", "\n"}, "1.500", "", 2},
      {2, {"LM 0.8,10\r\n"}, "1.500", "0.800", 2},
      {2, {"LM 0.75,10\r\n"}, "1.500", "0.750", 2},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.fragments.front());
    LvNextReading = st.next;
    screen.C(u"CmdLvBs").enabled = false;
    for (const char* fragment : st.fragments) Services().Set_Level_Reading(QString::fromLatin1(fragment));
    EXPECT_TRUE(screen.C(u"CmdLvBs").enabled);
    EXPECT_EQ(screen.C(u"txtLvBs").Text(), QString::fromLatin1(st.bs));
    EXPECT_EQ(screen.C(u"TxtLVFs").Text(), QString::fromLatin1(st.fs));
    EXPECT_EQ(LvNextReading, st.next_after);
  }
  // Enter in txtLvBs once and in TxtLVFs twice: each computes and moves on.
  EXPECT_EQ(screen.Call_Names().count(QStringLiteral("Process_Field_Enter")), 3);
  LevelModel = 0;
  LvNextReading = 0;
  TsRequestState = 0;
  CommRxBuffer.clear();
}

}  // namespace
}  // namespace brolvex
