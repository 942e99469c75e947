// The levelling route dialog "路線": three pages that collect the route,
// the unit and distance options, the from and to points with their
// elevations, and the observation header, before the cross-section form
// opens. CancelFlag tells the opener how it ended: -1 cancelled on the
// first page, 0 finished on the last.
#pragma once
#include <QString>

#include "core/Forms_gui.h"
#include "core/Types.h"

namespace brolvex {

// The route header the dialog keeps for the life of the program.
inline QString LevelRouteName;
inline Byte LevelUnit = 0;            // 0 "1mm", 1 "0.1mm"
inline Byte LevelDistanceOption = 0;  // 0 "無し", 1 "有り"
inline QString LevelFromName, LevelToName;
inline Double LevelFromHeight = 0, LevelToHeight = 0;

class frmLevel final : public Form_Dialog {
 public:
  explicit frmLevel(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();
  void cmdCancel_Click();
  int Page() const { return page_; }

 private:
  void Show_Page(int page);
  void Select_Options();
  int page_ = 1;
};

// Shows the dialog modally; returns CancelFlag afterwards.
Integer Show_frmLevel(QWidget* parent);

}  // namespace brolvex
