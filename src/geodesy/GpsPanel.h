// The GPS panel frmGPS as the GPS routines see it: its two status pictures,
// the message label lblmess, the point-name and antenna boxes and the two
// check boxes, by their control names. The form implements it; tests use
// the plain panel below, which only holds the values.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "core/Types.h"

namespace brolvex {

enum class Gps_Control { PictureStatus1, PictureStatus2, lblmess, txtGpsname, txtGpsAnt, GpsCheck, chkGpsLine };

class Gps_Panel {
 public:
  virtual ~Gps_Panel() = default;
  // Clears a status picture and prints one line at its top left.
  virtual void Print_Status(Gps_Control picture, const QString& text) = 0;
  // Caption of the label, text of a box, caption of a check box.
  virtual QString Text(Gps_Control c) const = 0;
  virtual void Set_Text(Gps_Control c, const QString& text) = 0;
  // Check box value: 1 ticked, 0 not.
  virtual int Value(Gps_Control c) const = 0;
  virtual void Set_Value(Gps_Control c, int value) = 0;
  virtual bool Visible(Gps_Control c) const = 0;
  virtual void Set_Visible(Gps_Control c, bool visible) = 0;
  // Back colours as 0x00BBGGRR.
  virtual Long Back_Color(Gps_Control c) const = 0;
  virtual void Set_Back_Color(Gps_Control c, Long colour) = 0;
};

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
