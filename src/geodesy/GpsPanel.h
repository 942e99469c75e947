// The GPS panel frmGPS as the GPS routines see it: its controls by their
// names through the one control adapter (the status pictures PictureStatus1
// and PictureStatus2, the message label lblmess, the point-name and antenna
// boxes txtGpsname and txtGpsAnt, the check boxes GpsCheck and chkGpsLine),
// and the printing of a status line. The form implements it.
#pragma once

#include <QString>
#include <QStringView>

#include "core/Screen_Control.h"

namespace brolvex {

class Gps_Panel {
 public:
  virtual ~Gps_Panel() = default;
  // The control of that name; a name the panel lacks gives a spare one.
  virtual Screen_Control& Control(QStringView name) = 0;
  // Clears the status picture of that name and prints one line at its top left.
  virtual void Print_Status(QStringView picture, const QString& text) = 0;
};

}  // namespace brolvex
