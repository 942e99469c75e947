// The drawing dialog's DXF button: the drawing written through the services
// table in ground coordinates, the saved message only when the file was written, and the failure told.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <utility>

#include "cadio/DxfReader.h"
#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plot/Drawing.h"
#include "plot/frmZu.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

TEST(DxfDrawingDialog, SavedMessageOnlyWhenTheFileIsWrittenAndAFailureTold) {
  QTemporaryDir dir;
  Scripted_Messages messages;
  Scripted_File_Dialogs dialogs;
  Install_Cadio_Services();
  Clear_Plot_List();
  PointCount = 1;
  PointName[1] = QStringLiteral("KP1");
  PointX[1] = 1050, PointY[1] = 2030, PointH[1] = 12.5, PointKind[1] = 1;
  PaperFrameX1 = 1000, PaperFrameY1 = 2000;
  ZuRotation = HalfPi;
  ZuRotateSet = 0;
  const Byte unit = std::exchange(DrawingUnitMm, Byte(1));   // millimetres
  {
    frmZu form;
    Control<QLineEdit>(&form, QStringLiteral("txtScale"))->setText(QStringLiteral("500"));
    const QString path = dir.filePath(QStringLiteral("zu.dxf"));
    dialogs.answers = {path, dir.filePath(QStringLiteral("no/such/folder/zu.dxf"))};
    Control<QPushButton>(&form, QStringLiteral("Command4"))->click();
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral(" DXFファイルを保存しました。"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The frame's corner stands on the placed corner (north 1000, east 2000), in millimetres.
    EXPECT_TRUE(bytes.contains(" 10\r\n2000000.000000\r\n 20\r\n1000000.000000\r\n"));
    EXPECT_TRUE(bytes.endsWith("  0\r\nEOF\r\n"));
    Control<QPushButton>(&form, QStringLiteral("Command4"))->click();
    ASSERT_EQ(messages.boxes.size(), 2u) << "a file that was not written is told";
    EXPECT_EQ(messages.boxes[1].text, QStringLiteral("DXFファイルを保存できませんでした。\r\n") +
                                          dir.filePath(QStringLiteral("no/such/folder/zu.dxf")));
  }
  Clear_Plot_List();
  PointCount = 0;
  DrawingUnitMm = unit;
  Uninstall_All_Services();
}

}  // namespace
}  // namespace brolvex
