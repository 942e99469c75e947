// The level panel of the observation screen: the height at the staff and
// the way to the planned height.
#include <gtest/gtest.h>

#include "core/Services.h"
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

}  // namespace
}  // namespace brolvex
