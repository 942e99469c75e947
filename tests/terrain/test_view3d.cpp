#include <QApplication>
#include <QFile>

#include "core/Settings.h"
#include "terrain/Terrain_Test.h"
#include "terrain/tin/Tin_Build.h"
#include "terrain/view3d/Engine_3d.h"
#include "terrain/view3d/FormWireframe_gui.h"

namespace brolvex {
namespace {

TEST(Engine_3d, FitRule) {
  Module3D.ViewWidth = 1000;
  Module3D.ViewHeight = 700;
  FitViewWindow(0, 0, 500, 1234);
  EXPECT_NEAR(Module3D.WinScale, 1.6, 1e-12);
  EXPECT_NEAR(Module3D.WinLeft, Module3D.WinCentreX - 800, 1e-9);
  EXPECT_NEAR(Module3D.WinTop, Module3D.WinCentreY + 560, 1e-9);
  struct Case {
    Double extent, scale;
  };
  // Extents on an 800 x 800 area give ratios extent / 600.
  Module3D.ViewWidth = Module3D.ViewHeight = 800;
  for (const Case& c : {Case{300, 0.5}, Case{0.03, 0.0001}, Case{1200, 2.0}, Case{900, 1.6}, Case{0, 0.0001}}) {
    FitViewWindow(0, 0, c.extent, c.extent);
    EXPECT_NEAR(Module3D.WinScale, c.scale, 1e-12) << c.extent;
  }
  Double sy, sx;
  WorldToScreen(Module3D.WinBottom, Module3D.WinLeft, sy, sx);
  EXPECT_NEAR(sx, 0, 1e-9);
  EXPECT_NEAR(sy, 800, 1e-9);
  // No drawing area (before the first activation), or areas of 200 pixels
  // and less: the smallest scale, no division by zero.
  for (Double size : {0.0, 150.0, 200.0}) {
    Module3D.ViewWidth = Module3D.ViewHeight = size;
    FitViewWindow(0, 0, 100, 100);
    EXPECT_EQ(Module3D.WinScale, 0.0001) << size;
  }
}

TEST(Engine_3d, Rotations) {
  const Vec4 a = MatrixMulVector(RotationMatrix(0, 90), {1, 0, 0, 1});
  EXPECT_NEAR(a.x, 0, 1e-12);
  EXPECT_NEAR(a.z, 1, 1e-12);
  const Vec4 b = MatrixMulVector(RotationMatrix(90, 0), {0, 1, 0, 1});
  EXPECT_NEAR(b.y, 0, 1e-12);
  EXPECT_NEAR(b.z, -1, 1e-12);
  const Vec4 t = MatrixMulVector(TranslationMatrix(1, 2, 3), {1, 1, 1, 1});
  EXPECT_EQ(t.x, 2);
  EXPECT_EQ(t.z, 4);
}

class Wireframe : public tin_test::Terrain_Test {
 protected:
  void SetUp() override {
    Terrain_Test::SetUp();
    PlanBackColor = 0x000000;
    RosenColors[0] = 0x0000FF;
    WorkMode = ModeRadial;
  }
};

TEST_F(Wireframe, DragTurnsTheModel) {
  Add(0, 0, 0);
  Add(10, 0, 0);
  Add(0, 10, 0);
  Make_Tin();
  Wireframe_Model m;
  QImage surface(400, 400, QImage::Format_RGB32);
  ASSERT_TRUE(m.LoadTinFile(0, GenbaFolder + QStringLiteral("TIN/TIN3D.txt")));
  ASSERT_TRUE(m.LoadTinFile(1, GenbaFolder + QStringLiteral("TIN/基準面_TIN.txt"), &surface));
  EXPECT_EQ(m.VertexCount(), 3);
  EXPECT_EQ(m.EdgeCount(), 3);
  m.Mouse_Down({100, 100}, surface);
  m.Mouse_Move({115, 100}, surface);
  EXPECT_NEAR(m.AngleY(), -3.14159265358979, 1e-12);
  m.Mouse_Move({100, 0}, surface);
  EXPECT_NEAR(m.AngleX(), 20.94395, 1e-4);
  m.Mouse_Up();
  // A second drag starts from the model as the first left it.
  const Vec4 after_first = m.World()[1];
  m.Mouse_Down({0, 0}, surface);
  m.Mouse_Up();
  EXPECT_EQ(m.World()[1].z, after_first.z);
}

// The view on the real form: the model's centre is drawn in the line
// colour, the corners of the picture keep the white background, on a black
// plan as on a white one; a white line colour is drawn black on it.
TEST_F(Wireframe, FormDrawsTheModel) {
  Add(0, 0, 0);
  Add(10, 0, 0);
  Add(0, 10, 0);
  Add(10, 10, 0);
  Make_Tin();
  struct Case {
    Long plan, line;
    QColor drawn;
  } cases[] = {{0x000000, 0x0000FF, QColor(255, 0, 0)},
               {0xFFFFFF, 0x0000FF, QColor(255, 0, 0)},
               {0x000000, 0xFFFFFF, QColor(0, 0, 0)}};
  for (const Case& c : cases) {
    PlanBackColor = c.plan;
    RosenColors[0] = c.line;
    const QColor line = c.drawn;
    Set_Modal_Driver([line](Form_Dialog& form) {
      auto& view = static_cast<FormWireframe&>(form);
      const QImage& s = view.Surface();
      ASSERT_FALSE(s.isNull());
      EXPECT_EQ(view.windowTitle(), QStringLiteral("Wireframe"));
      EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("Picture1")));
      // The square's diagonal passes through the centre of the picture.
      const QPoint centre(int(Module3D.ViewWidth / 2), int(Module3D.ViewHeight / 2));
      bool drawn = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          drawn |= s.pixelColor(centre + QPoint(dx, dy)) == line;
      EXPECT_TRUE(drawn);
      EXPECT_EQ(s.pixelColor(QPoint(20, 20)), QColor(255, 255, 255));
    });
    Show_FormWireframe();
    Set_Modal_Driver(nullptr);
  }
}

TEST_F(Wireframe, DamagedOrMissingFiles) {
  Wireframe_Model m;
  QImage surface(300, 300, QImage::Format_RGB32);
  EXPECT_FALSE(m.LoadTinFile(0, GenbaFolder + QStringLiteral("TIN/none.txt")));
  QDir().mkpath(GenbaFolder + QStringLiteral("TIN"));
  QFile f(GenbaFolder + QStringLiteral("TIN/TIN3D.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("3,1,\r\n2000000000,0,0,\r\nP,1,0,0,1,\r\n");
  f.close();
  EXPECT_FALSE(m.LoadTinFile(0, f.fileName()));
  EXPECT_EQ(m.VertexCount(), 0);
  m.engine_render(surface);
  EXPECT_EQ(surface.pixelColor(150, 150), QColor(255, 255, 255));
}

}  // namespace
}  // namespace brolvex
