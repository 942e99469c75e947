// Every writer of a file that other programs read, on a disk that refuses it:
// full, read-only, or a link standing where the file goes. Each one fails,
// leaves the file that was there whole and nothing cut beside it, never
// writes through the link, and, where the writer itself speaks to the user,
// names the file. (The data panel's exports and the drawing's CAD files are
// driven through their screens in their own tests.)
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwcWriter.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Gps_Exports.h"
#include "exchange/Sima_File.h"
#include "platform/Printer_gui.h"
#include "support/Failing_Disk.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

bool Print_Pdf(const QString& path) {
  Set_Print_To_File(path);
  const auto printer = Open_Printer(false);
  if (!printer) return false;
  QPainter painter;
  if (!Begin_Print(painter, *printer)) return false;
  painter.drawText(QPointF(100, 100), QStringLiteral("一筆"));
  if (!painter.end()) return false;
  return Finish_Print(*printer);
}

TEST(Export_Faults, EveryExportOnADiskThatRefusesItFailsAndKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QStringLiteral("/");
  PointCount = 1;
  PointName[1] = QStringLiteral("K1");
  PointX[1] = -1234.5, PointY[1] = 678.25, PointH[1] = 12.5, PointKind[1] = 1;
  const std::vector<Long> one{1};
  {
    QFile nmea(folder + QStringLiteral("in.nme"));
    ASSERT_TRUE(nmea.open(QIODevice::WriteOnly));
    nmea.write("$GPGGA,012345.00,3540.0000,N,13945.0000,E,4,10,0.9,12.3,M,36.7,M,1.0,0001*55\r\n");
  }
  struct Case {
    const char* file;
    std::function<bool(const QString&)> write;
    bool tells;   // the writer itself names the file that was not written
  } cases[] = {
      {"points.csv", [&](const QString& p) { return Save_Csv_File(p, one); }, false},
      {"chosen.sim", [&](const QString& p) { return Save_Sima_Selected(p, one); }, false},
      {"chosen.crd", [&](const QString& p) { return Save_Crd_Selected(p, one); }, false},
      {"chosen.kvt", [&](const QString& p) { return Save_Kvt_Coordinates(p, one); }, false},
      {"quick.sim", [](const QString& p) { return Save_Quick_Sima(p); }, false},
      {"section.sim", [](const QString& p) { return Save_Oudan_File(p, {}, 0); }, false},
      {"drawing.dxf", [](const QString& p) { return Write_Dxf_File(p, 1); }, false},
      {"drawing.jwc", [](const QString& p) { return Write_Jwc_File(p); }, false},
      {"log.txt", [&](const QString& p) { return Save_Gps_Log_Table(folder + QStringLiteral("in.nme"), p); }, true},
      {"sheet.pdf", [](const QString& p) { return Print_Pdf(p); }, true},
  };
  Scripted_File_Dialogs dialogs;
  for (const Disk_Fault fault : AllDiskFaults) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + ", " + Disk_Fault_Name(fault));
      const QString path = folder + QString::fromLatin1(c.file);
      QFile::remove(path);
      {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
      }
      Failing_Disk disk(fault, path);
      ASSERT_TRUE(disk.Linked());
      Scripted_Messages messages;
      disk.Start();
      EXPECT_FALSE(c.write(path));
      disk.Stop();
      Set_Print_To_File(QString());
      EXPECT_EQ(disk.Bytes_There(), QByteArray("old"));
      EXPECT_TRUE(disk.Link_Untouched());
      if (c.tells) {
        const QString told = messages.Texts().join(u'|');
        EXPECT_TRUE(told.contains(QStringLiteral("できませんでした")) && told.contains(path)) << told.toStdString();
      }
      QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
      beside.removeAll(QStringLiteral("in.nme"));
      for (const Case& k : cases) beside.removeAll(QString::fromLatin1(k.file));
      EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
      // Written again on a sound disk.
      QFile::remove(path);
      EXPECT_TRUE(c.write(path));
      Set_Print_To_File(QString());
    }
  }
}

}  // namespace
}  // namespace brolvex
