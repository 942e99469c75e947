#include "terrain/view3d/FormWireframe_gui.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "core/Main_Screen.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "terrain/tin/Tin_Files.h"

namespace brolvex {

namespace {

// The picture: shows the view's off-screen surface and hands the mouse to it.
class Picture final : public QWidget {
 public:
  Picture(FormWireframe& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, form_.Surface());
  }
  void mousePressEvent(QMouseEvent*) override { form_.Picture1_MouseDown(); }
  void mouseMoveEvent(QMouseEvent*) override { form_.Picture1_MouseMove(); }
  void mouseReleaseEvent(QMouseEvent*) override { form_.Picture1_MouseUp(); }

 private:
  FormWireframe& form_;
};

}  // namespace

FormWireframe::FormWireframe(QWidget* parent)
    : Form_Dialog(QStringLiteral("FormWireframe"), QStringLiteral("Wireframe"), parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  picture1_ = new Picture(*this, this);
  picture1_->setMouseTracking(false);
}

void FormWireframe::Size_Picture() {
  // 120 twips below the client top, 10 pixels from the left, the window's
  // size less 30 by 50 pixels.
  picture1_->setGeometry(10, 8, std::max(1, width() - 30), std::max(1, height() - 50));
}

void FormWireframe::resizeEvent(QResizeEvent* event) {
  Form_Dialog::resizeEvent(event);
  Size_Picture();
}

void FormWireframe::Form_Load() {
  QRect frame(0, 0, 1024, 700);
  if (Main_Screen* screen = Current_Main_Screen())
    if (QWidget* main = screen->Form()) frame = main->geometry();
  setGeometry(frame);
  setFixedSize(frame.size());
  Size_Picture();
  Pump_Events();
  surface_ = QImage(picture1_->size(), QImage::Format_RGB32);
  // The view is drawn on white, whatever colour the plan has; a white route
  // colour (the one a black plan starts with) is drawn black on it.
  model_.back_colour = 0xFFFFFF;
  model_.line_colour = RosenColors[0] == model_.back_colour ? 0 : RosenColors[0];
  const QString folder = Tin_Folder(WorkMode != ModeCoordArea) + QLatin1Char('/');
  model_.LoadTinFile(0, folder + QStringLiteral("TIN3D.txt"));
  model_.LoadTinFile(1, folder + QStringLiteral("基準面_TIN.txt"), &surface_);
}

void FormWireframe::Form_Activate() {
  Module3D.ViewWidth = picture1_->width();
  Module3D.ViewHeight = picture1_->height();
  Pump_Events();
  model_.engine_render(surface_);
  picture1_->update();
}

void FormWireframe::Picture1_MouseDown() {
  model_.Mouse_Down(QCursor::pos(), surface_);
  picture1_->update();
}

void FormWireframe::Picture1_MouseMove() {
  model_.Mouse_Move(QCursor::pos(), surface_);
  picture1_->update();
}

void FormWireframe::Picture1_MouseUp() { model_.Mouse_Up(); }

void Show_FormWireframe() {
  QWidget* parent = nullptr;
  if (Main_Screen* screen = Current_Main_Screen()) parent = screen->Form();
  FormWireframe form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
