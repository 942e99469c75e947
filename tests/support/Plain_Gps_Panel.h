// A GPS panel for tests that only holds its values, with every status line
// printed kept.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "core/Screen_Control.h"
#include "geodesy/GpsPanel.h"

namespace brolvex {

// A panel of plain controls, with every status line printed kept.
class Plain_Gps_Panel : public Gps_Panel {
 public:
  Plain_Controls controls;
  std::vector<QString> status1, status2;   // lines printed, first first

  Screen_Control& Control(QStringView name) override { return controls.Get(name); }
  void Print_Status(QStringView picture, const QString& text) override {
    (picture == u"PictureStatus1" ? status1 : status2).push_back(text);
    Control(picture).Set_Text(text);
  }
};

}  // namespace brolvex
