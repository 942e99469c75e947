// A GPS panel for tests that only holds its values, with every status line
// printed kept.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "geodesy/GpsPanel.h"

namespace brolvex {

// A panel that only holds its values, with every status line printed kept.
class Plain_Gps_Panel : public Gps_Panel {
 public:
  std::map<Gps_Control, QString> texts;
  std::map<Gps_Control, int> values;
  std::map<Gps_Control, bool> visible;
  std::map<Gps_Control, Long> back_color;
  std::vector<QString> status1, status2;   // lines printed, first first

  void Print_Status(Gps_Control picture, const QString& text) override {
    (picture == Gps_Control::PictureStatus1 ? status1 : status2).push_back(text);
    texts[picture] = text;
  }
  QString Text(Gps_Control c) const override {
    const auto it = texts.find(c);
    return it == texts.end() ? QString() : it->second;
  }
  void Set_Text(Gps_Control c, const QString& text) override { texts[c] = text; }
  int Value(Gps_Control c) const override {
    const auto it = values.find(c);
    return it == values.end() ? 0 : it->second;
  }
  void Set_Value(Gps_Control c, int value) override { values[c] = value; }
  bool Visible(Gps_Control c) const override {
    const auto it = visible.find(c);
    return it == visible.end() ? true : it->second;
  }
  void Set_Visible(Gps_Control c, bool on) override { visible[c] = on; }
  Long Back_Color(Gps_Control c) const override {
    const auto it = back_color.find(c);
    return it == back_color.end() ? 0 : it->second;
  }
  void Set_Back_Color(Gps_Control c, Long colour) override { back_color[c] = colour; }
};

}  // namespace brolvex
