// The GPS panel frmGPS as the GPS routines see it: its two status pictures,
// the message label lblmess, the point-name and antenna boxes and the two
// check boxes, by their control names. The form implements it.
#pragma once

#include <QString>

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

}  // namespace brolvex
