/*
 * Shows a splash window and starts the menu from its timer. Start_Program loads, shows and
 * activates the form; the first tick, after half a second, runs the whole menu start and then
 * unloads the splash. SplashTicks limits its time on screen, while ticks_running_ and unloading_
 * keep the form alive until its last tick has returned.
 */
#include "core/frmStart.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/ProgramLists.h"
#include "core/frmMenu.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// Points to the form without owning it; the form sets it when built and clears it in Unload.
frmStart*& Instance() {
  static frmStart* splash = nullptr;
  return splash;
}

}  // namespace

frmStart* Splash_Form() { return Instance(); }

frmStart::frmStart() {
  setObjectName(QStringLiteral("frmStart"));
  // Borderless, kept out of the task bar.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setFixedSize(Twips_To_Pixels(3600), Twips_To_Pixels(4200));
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
  QLabel* name = Add_Label(this, QStringLiteral("Label1"), QString(), 240, 1320, 3120, 600);
  name->setFont(Gothic_Font(18));
  name->setAlignment(Qt::AlignCenter);
  QLabel* version = Add_Label(this, QStringLiteral("Label2"), QString(), 240, 2160, 3120, 420);
  version->setFont(Gothic_Font(12));
  version->setAlignment(Qt::AlignCenter);
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(500);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Instance() = this;
}

void frmStart::Form_Load() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    move(int((s.width() - width()) * 0.5), int((s.height() - height()) * 0.5));
  }
  findChild<QLabel*>(QStringLiteral("Label1"))->setText(ProductText);
  findChild<QLabel*>(QStringLiteral("Label2"))->setText(VersionText);
}

void frmStart::Form_Activate() {
  SplashTicks = 0;
  timer1_->start();
}

void frmStart::Timer1_Timer() {
  if (unloading_) return;
  // Counts nested ticks. If the menu start runs an event loop, the fourth tick, at about two
  // seconds, can hide the splash while the first is still running; the count then drops from 2 to
  // 1, and the first tick deletes the form at 0.
  ++ticks_running_;
  ++SplashTicks;
  if (SplashTicks == 1) {
    // The menu's load and first activation (with the automatic reopen) run
    // inside this tick; ticks arriving meanwhile count on.
    The_Menu().Show_Menu();
    Unload();
  } else if (SplashTicks >= 4) {
    Unload();
  }
  // The form goes once no tick of it is still running.
  if (--ticks_running_ == 0 && unloading_) deleteLater();
}

void frmStart::Unload() {
  if (unloading_) return;
  unloading_ = true;
  timer1_->stop();
  if (Instance() == this) Instance() = nullptr;
  hide();
  // Covers a call from outside a tick; within one, Timer1_Timer does the deleting.
  if (ticks_running_ == 0) deleteLater();
}

void Start_Program() {
  Sweep_Program_Folders();
  // Has no owner: the form deletes itself after Unload.
  auto* splash = new frmStart;
  splash->Form_Load();
  splash->show();
  splash->Form_Activate();
}

}  // namespace brolvex
