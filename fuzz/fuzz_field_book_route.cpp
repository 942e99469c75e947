// A field book (.kek) from any bytes through the whole traverse run: the
// route built (every branch question answered with its first name), the
// sights reduced, the route table laid out and the open, connecting and
// closed computations run on it.
#include "Fuzz_Support.h"
#include "core/PointList.h"
#include "support/Recording_Screen.h"
#include "traverse/Route_Builder.h"
#include "traverse/Traverse_Run.h"

using namespace brolvex;

namespace {
class First_Branch final : public Branch_Choice_Service {
 public:
  int Choose(const QString&, const QStringList& names) override { return names.isEmpty() ? 0 : 1; }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  const char* names[] = {"S", "B", "E", "F"};
  for (int i = 0; i < 4; ++i) {
    PointName[i + 1] = QLatin1String(names[i]);
    PointX[i + 1] = 100.0 * i;
    PointY[i + 1] = 37.0 * i;
    PointH[i + 1] = i == 3 ? NoHeight : 10;
  }
  PointCount = 4;
  Rebuild_Point_Name_Index();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  static First_Branch branches;
  Set_Branch_Choice_Service(&branches);
  const QString path = GenbaFolder + QStringLiteral("fuzz.kek");
  fuzz::Write_File(path, fuzz::Bytes(data, size));
  KvtFilePath = GenbaFolder + QStringLiteral("fuzz");
  for (Integer mode : {ModeTraverseOpen, ModeTraverseLink, ModeTraverseClosed, ModeTraverseTwoPoint}) {
    Recording_Screen screen;
    screen.C(u"txtKikai").text = QStringLiteral("S");
    screen.C(u"txtBs").text = QStringLiteral("B");
    screen.C(u"txtSuihei").text = mode == ModeTraverseClosed ? QStringLiteral("P") : QStringLiteral("E");
    screen.C(u"txtVerti").text = QStringLiteral("F");
    screen.C(u"chkKakuti").value = 1;
    WorkMode = mode;
    Build_Traverse_Route(screen, path);
  }
  return 0;
}
