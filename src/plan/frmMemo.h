// The handwritten memo pad "手書きメモ": a sketch drawn with the pen over a
// blank page (Base.bmp of the program folder) or over the memo's picture,
// with straight-line chains, an eraser, stamped phrases from MemoMemo.txt,
// saved in the site's memo folder as a memo mark of the plan (a point's
// memo, or a free memo named after the time of day), or in field-book
// observation as <route>/<point>.bmp. With the voice-memo tool on, saving
// copies Asound.wav as the memo instead.
#pragma once

#include <QImage>
#include <QPoint>

#include "core/Forms_gui.h"
#include "core/Types.h"

namespace brolvex {

// Where the pad last stood and its size (twips), for the run of the program.
inline Single MemoPadTop = 0, MemoPadLeft = 0;
inline Integer MemoPadWidth = 0, MemoPadHeight = 0;

class Memo_Area;

class frmMemo final : public Form_Dialog {
 public:
  explicit frmMemo(QWidget* main_form = nullptr);
  void Form_Load() override;
  // Initialises the pad again for MemoTarget (field-book observation:
  // HandMemoName). An unsaved drawing is offered for saving first.
  void Form_S_Load();
  // Fills CmbMemo from MemoMemo.txt; 貼付 is enabled when it holds a phrase.
  void MemoCmbSet();

  void IroCombo2_Click();
  void HabaCombo_Click();
  void cmdLine309_Click();
  void CmdClear309_Click();
  void CmdDelete309_Click();
  void CmdEnd309_Click();
  void CmdHarituke_Click();
  // The drawing area's mouse, in its pixels; any button draws.
  void Area_Down(QPoint p);
  void Area_Move(QPoint p);
  void Area_Up();

  // What the pad holds, for its callers and tests.
  const QImage& Drawing() const;
  bool Dirty() const { return dirty_; }
  int Line_State() const { return line_state_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Stores the memo; false (the pad stays open, with a message) when the
  // store is full or the file could not be written.
  bool Save_Memo();
  void Close_Memo_Pad();
  void Blank_Page();
  void Set_Pad_Size(int width, int height);
  void Show_Toggle(const char* name, bool on);
  void Draw_Line(QPoint from, QPoint to);

  Memo_Area* area_ = nullptr;
  Long pen_color_ = 0;
  int line_width_ = 1;
  int line_state_ = 0;   // 0 free hand, 1 waiting for a chain's first point, 2 chain under way
  bool pen_down_ = false;
  QPoint last_;
  bool paste_armed_ = false;
  bool dirty_ = false;
  int file_kind_ = 0;    // 0 .bmp, 1 found as .jpg, -1 no file found
  Long target_ = 0;
  Double target_x_ = 0, target_y_ = 0;
  bool unloaded_ = false;
};

// The pad while it is loaded.
frmMemo* Loaded_frmMemo();
// Shows the pad modeless above the other windows for MemoTarget, or
// initialises the shown pad again.
void Show_Memo_Pad();
// The pad modally, in field-book observation, for HandMemoName.
void Show_Field_Book_Memo();
void Unload_frmMemo();

}  // namespace brolvex
