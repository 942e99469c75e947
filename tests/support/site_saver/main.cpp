// Saves one of two made-up sites into a folder, for the test that kills a
// site save at a random moment: the two differ in every file they write, and
// each has files the other one lacks.
//
//   site_saver <folder> A|B
// Prints "saving" just before the save starts and "saved <microseconds>"
// when it is done; exits 0 when the save succeeded.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "plan/CadStore.h"
#include "plan/PlanInstall.h"
#include "plan/PlanTexts.h"
#include "support/Test_Doubles.h"

using namespace brolvex;

namespace {

void Register(const QString& name, Double x, Double y, Double h) {
  CurPointName = name;
  CurPointX = x;
  CurPointY = y;
  CurPointH = h;
  Long index = 0;
  Register_Point(KindTs, index);
}

void Make_Site(bool b) {
  const int points = b ? 1500 : 600;
  for (int i = 1; i <= points; ++i)
    Register((b ? QStringLiteral("B%1") : QStringLiteral("A%1")).arg(i), i * 1.5, -i * (b ? 2.0 : 0.5), b ? 7 : 3);
  // CAD points and the lines between them: the lines name the points by number.
  const int cad = b ? 400 : 50;
  Integer last = 0;
  for (int i = 1; i <= cad; ++i) {
    const Integer p = Add_Cad_Point(i * (b ? 3.0 : 1.0), i * 2.0);
    if (last != 0) Add_Cad_Line(1, Integer(-last), Integer(-p), 0xFF, 0, 0, 0, 0);
    last = p;
  }
  MemoCount = b ? 20 : 3;
  for (int i = 1; i <= MemoCount; ++i) {
    MemoName[i] = (b ? QStringLiteral("memo B%1") : QStringLiteral("memo A%1")).arg(i);
    MemoX[i] = i;
    MemoY[i] = -i;
    MemoKind[i] = 1;
  }
  if (b) {
    for (int i = 0; i < 40; ++i) Append_Plan_Text(QStringLiteral("text %1").arg(i), 0, 0, Pi, 0, i, i, 1, "f");
    // The old connection file was turned into CAD lines: this save removes it.
    CadLineFileConverted = 1;
  } else {
    TinDeletedCount = 2;
    TinDeletedNo.assign(4, 0);
    TinDeletedNo[1] = 5;
    TinDeletedNo[2] = 9;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Manual_Clock clock;
  Set_Clock_Service(&clock);
  Install_Plan_Services();
  const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  const bool b = argv[2][0] == 'B';
  AppFolder = folder + QStringLiteral("../app/");
  QDir().mkpath(AppFolder);
  DataFolder = folder + QStringLiteral("../");
  MaxPoints = 30000;
  GenbaFolder = folder;
  GenbaName = QStringLiteral("kill");
  Clear_Genba_Data();
  GenbaOpen = -1;
  Make_Site(b);
  if (!b) {
    // The connection file of an older version, which the other save removes.
    QFile f(folder + QStringLiteral("CadLine.qvn"));
    if (f.open(QIODevice::WriteOnly)) f.write("1,2,\r\n");
  }
  std::puts("saving");
  std::fflush(stdout);
  QElapsedTimer timer;
  timer.start();
  const bool ok = Save_Genba_Data(1);
  std::printf("saved %lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
  std::fflush(stdout);
  return ok ? 0 : 1;
}
