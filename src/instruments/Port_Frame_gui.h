// The frame "通信設定" of the conditions dialogs: port, baud rate and flow
// control in the first column, parity, data and stop bits in the second.
// The dialogs place the columns differently; the rows are the same.
#pragma once

class QComboBox;
class QGroupBox;
class QString;
class QWidget;

namespace brolvex {

// Twips: the left edge of the labels and boxes and the width of the boxes.
struct Port_Frame_Columns {
  int label1, box1, width1;
  int label2, box2, width2;
};

// Adds Frame1 with Label1-Label6 and cboPort, cboSettings, CobFlor, CobPari,
// CobData, CobStop; the port box lists the ports present as its tool tip,
// and the button cmdPortDevice beside it assigns one of them to the
// selected port number.
QGroupBox* Add_Port_Frame(QWidget* parent, int width, const Port_Frame_Columns& columns);
// Fills the frame's six lists with their choices (at the form's loading).
void Fill_Port_Frame_Lists(QWidget* form);
// The device of a port number (empty: its default), the port list's items
// rewritten to show it.
void Assign_Port_Device(QComboBox* port, int number, const QString& path);

}  // namespace brolvex
