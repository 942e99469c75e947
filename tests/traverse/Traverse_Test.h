// What the traverse tests share: a program folder of their own with the
// site's known points, a recording observation screen registered as the
// current one with the mode's fields filled, the field-book fixtures copied
// beside a fake observation file, and the route table read back by station
// and target.
#pragma once

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "Program_Folder_Test.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Genba.h"
#include "core/State.h"
#include "support/Recording_Screen.h"
#include "traverse/Route_Builder.h"
#include "traverse/Traverse_Common.h"

namespace brolvex::test {

// Answers the branch questions from a script (0 cancels) and records them.
class Scripted_Branches final : public Branch_Choice_Service {
 public:
  Scripted_Branches() : previous_(Branch_Choice()) { Set_Branch_Choice_Service(this); }
  ~Scripted_Branches() override { Set_Branch_Choice_Service(previous_); }
  std::deque<int> answers;
  QStringList captions;
  std::vector<QStringList> offered;
  int Choose(const QString& caption, const QStringList& names) override {
    captions << caption;
    offered.push_back(names);
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }

 private:
  Branch_Choice_Service* previous_;
};

struct Layout_Point {
  const char* name;
  Double x, y, h;
};
// The layout the field-book fixtures were observed on.
inline const Layout_Point LayoutPoints[] = {
    {"B", 1000, 1000, 9},       {"S", 1000, 1100, 10},     {"P1", 1060, 1180, 11.5},
    {"P2", 1040, 1290, 12},     {"E", 1000, 1380, 11},     {"F", 900, 1420, 10},
};

class Traverse_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Clear_Point_List();
    for (const Layout_Point& p : LayoutPoints) Add_Point(p.name, p.x, p.y, p.h);
    TraverseDistCorrect = 0;
    DirectionFromCoords = 0;
    RoundDirection1Sec = 0;
    VertAngleCorrect = 0;
    TraverseBusy = false;
    KvtFilePath = AppFolder + QStringLiteral("R1");
    screen_.cells.assign(1, std::vector<QString>(screen_.grid_cols));
  }
  void TearDown() override {
    Clear_Point_List();
    WorkMode = ModeRadial;
    Program_Folder_Test::TearDown();
  }
  void Add_Point(const QString& name, Double x, Double y, Double h) {
    ++PointCount;
    PointName[PointCount] = name;
    PointX[PointCount] = x;
    PointY[PointCount] = y;
    PointH[PointCount] = h;
    PointKind[PointCount] = KindTs;
    Rebuild_Point_Name_Index();
  }
  // The mode and its fields; the field book of that fixture beside R1.kvt.
  QString Prepare(Integer mode, const char* fixture, const QString& kikai, const QString& bs,
                  const QString& suihei = QString(), const QString& verti = QString()) {
    WorkMode = mode;
    screen_.C(u"txtKikai").text = kikai;
    screen_.C(u"txtBs").text = bs;
    screen_.C(u"txtSuihei").text = suihei;
    screen_.C(u"txtVerti").text = verti;
    screen_.C(u"chkKakuti").value = 1;
    screen_.C(u"txtTen").text = KvtFilePath;
    const QString kek = KvtFilePath + QStringLiteral(".kek");
    QFile::remove(kek);
    EXPECT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/traverse/") + QLatin1String(fixture), kek));
    return kek;
  }
  // The route row of that target sighted from that station.
  std::optional<int> Row_Of(const QString& station, const QString& target) const {
    QString current;
    for (int r = 1; r < static_cast<int>(screen_.cells.size()); ++r) {
      if (!screen_.cells[r][1].trimmed().isEmpty()) current = screen_.cells[r][1].trimmed();
      if (current == station && screen_.cells[r][2].trimmed() == target) return r;
    }
    return std::nullopt;
  }
  QString Cell(int row, int col) const { return screen_.cells[row][col]; }
  int Last_Row() const { return static_cast<int>(screen_.cells.size()) - 1; }

  Recording_Screen screen_;
  Main_Screen_Registration registered_{screen_};
  Recording_Sounds sounds_;
  Scripted_Branches branches_;
};

}  // namespace brolvex::test
