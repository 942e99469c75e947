// The small dialog "編集" that changes one point of an observation file's
// sketch: its name with the instrument height (the station) or the target
// height (a sight). Input and answer travel in DialogText: on entry the
// click position in pixels (row, column), the name, the instrument height
// (not empty for the station) and the target height; on OK "name,IH,," for
// the station or "name,,FH," for a sight; empty when closed without OK.
#pragma once

#include <QPoint>
#include <QSize>

#include "core/Forms_gui.h"

namespace brolvex {

// Where the dialog goes: 20 pixels right of and above the point (row p,
// column q), moved to the left of the point when it would pass the right
// edge of the screen and up by its height when it would pass the bottom.
QPoint Place_Beside_Point(double p, double q, QSize dialog, QSize screen);

class frmKvtInput final : public Form_Dialog {
 public:
  explicit frmKvtInput(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();
};

void Show_frmKvtInput(QWidget* parent = nullptr);

}  // namespace brolvex
