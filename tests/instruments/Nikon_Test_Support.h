// Frames of the Nikon-type protocol as the tests build them: the program's
// command frame and the instrument's answer frame.
#pragma once

#include <QByteArray>

#include "instruments/Nikon.h"

namespace brolvex::test {

// A command frame of the program, framed as the protocol mode frames it.
inline QByteArray Nikon_Command_Frame(const char* text, int mode) {
  QByteArray f(text);
  Frame_Nikon_Command(f, mode);
  return f;
}

// An instrument frame: SOH "TC" STX body ETX, its check (or a wrong one), EOT CR LF.
inline QByteArray Nikon_Reply_Frame(const QByteArray& body, bool good_check = true) {
  const QByteArray checked = QByteArray("TC\x02") + body + "\x03";
  QByteArray check = Calc_Nikon_Bcc(checked);
  if (!good_check) check[0] = static_cast<char>(check[0] == '!' ? '"' : '!');
  return "\x01" + checked + check + "\x04\r\n";
}

}  // namespace brolvex::test
