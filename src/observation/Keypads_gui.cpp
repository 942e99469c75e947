/*
 * Builds the two on-screen pads from their key files, shows one at a time, and turns a click on a
 * pad into an edit or an Enter for the box in KeypadTarget. A pad is built when first shown and
 * then reused; the text pad is built again when its page changes. Whoever opens a pad sets
 * KeypadTarget and KeypadField beforehand. A press, move and release on a pad drags it to a new
 * place, which is kept in the settings variables and used at the next showing.
 */
#include "observation/Keypads_gui.h"

#include <QLineEdit>
#include <QMetaObject>
#include <cmath>
#include <memory>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Keypad_Files.h"
#include "observation/Observation_State.h"
#include "platform/Cp932.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

const QString KeyFont = QStringLiteral("ＭＳ　ゴシック");

Flex_Grid* Pad(QWidget* form, bool numeric) {
  return form ? form->findChild<Flex_Grid*>(numeric ? QStringLiteral("GridKeyNum") : QStringLiteral("GridKeyStr"))
              : nullptr;
}

// The handler is called by name, so the form must offer it as a slot or invokable method. The
// direct connection runs it before this returns.
void Deliver_Enter(QWidget* form) {
  const char* method = "SetEnter";
  if (In(WorkMode, {ModeSuijyun, ModeJyudanLevel, ModeOudan})) method = "SetEnterOudan";
  else if (WorkMode == ModeTuikai) method = "SetEnterTuikai";
  QMetaObject::invokeMethod(form, method, Qt::DirectConnection);
}

}  // namespace

void Build_Keypad(QWidget* form, Flex_Grid* grid, Byte page) {
  if (!form || !grid) return;
  const std::optional<QStringList> lines = Read_Cp932_Lines(AppFolder + Keypad_File_Name(page));
  if (!lines) {
    // An unreadable file switches the program's own keypads off altogether: Show_Keypad returns at
    // once while OwnSoftKeys is 0.
    OwnSoftKeys = 0;
    return;
  }
  // Only text pages are remembered, so building the numeric pad does not disturb which text page
  // "↑" leaves.
  if (page == 2 || page == 3) KeypadStrPage = page;
  const Keypad_Layout k = Parse_Keypad_File(*lines);
  grid->Set_Redraw(false);
  grid->Clear();
  grid->Set_Fixed_Rows(0);
  grid->Set_Fixed_Cols(0);
  grid->Set_Scroll_Bars(0);
  grid->Set_Rows(k.key_rows + 1);
  grid->Set_Row_Height(-1, k.row_height);
  // Row 0 and column 0 are shrunk to 1 twip, so the keys start at row 1 and column 1, and the
  // current cell can be parked at 0, 0 afterwards.
  grid->Set_Row_Height(0, 1);
  int height = int(std::lround(double(grid->Rows() - 1) * k.row_height / TwipsPerPixel)) + 8;
  grid->Set_Cols(k.key_cols + 1);
  for (int c = 0; c < grid->Cols(); ++c) grid->Set_Col_Width(c, k.col_width);
  grid->Set_Col_Width(0, 1);
  int width = int(std::lround(double(grid->Cols() - 1) * k.col_width / TwipsPerPixel)) + 4;
  // The last column takes up the rounding and the 4 extra pixels. With 15 twips to a pixel and
  // four columns of 500, the width is 133 + 4 = 137 pixels, and the last column gets 2055 - 1500 =
  // 555 twips.
  if (grid->Cols() >= 2)
    grid->Set_Col_Width(grid->Cols() - 1, width * TwipsPerPixel - k.col_width * (grid->Cols() - 2));
  for (int r = 1; r <= k.key_rows; ++r)
    for (int c = 1; c <= k.key_cols; ++c) {
      const Keypad_Key& key = k.keys[r - 1][c - 1];
      if (key.text.isEmpty()) continue;
      grid->Set_Text_Matrix(r, c, key.text);
      grid->Set_Row(r);
      grid->Set_Col(c);
      grid->Set_Cell_Alignment(4);
      grid->Set_Cell_Font_Bold(k.bold);
      grid->Set_Cell_Font_Name(KeyFont);
      if (key.font_size > 0) grid->Set_Cell_Font_Size(key.font_size);
      if (key.back >= 0) grid->Set_Cell_Back_Color(key.back);
      if (key.fore >= 0) grid->Set_Cell_Fore_Color(key.fore);
    }
  for (auto [r, h] : k.row_heights) {
    // Only the difference from the standard height is added: a row of 750 twips instead of 600
    // makes the pad 10 pixels taller at 15 twips to a pixel.
    height += int(std::lround(double(h - k.row_height) / TwipsPerPixel));
    grid->Set_Row_Height(r, h);
  }
  for (auto [c, w] : k.col_widths) {
    width += int(std::lround(double(w - k.col_width) / TwipsPerPixel));
    grid->Set_Col_Width(c, w);
  }
  grid->resize(width, height);
  // Centres the pad on PicMain, 10 pixels above its lower edge. Show_Keypad then moves it to the
  // stored place, but a page change with "↑" leaves it here.
  if (QWidget* pic = form->findChild<QWidget*>(QStringLiteral("PicMain")))
    grid->move((pic->width() - width) / 2, pic->y() + pic->height() - height - 10);
  grid->Set_Row(0);
  grid->Set_Col(0);
  grid->Set_Redraw(true);
}

// Kind 0 is the text pad, anything else the numeric one. KeypadShown becomes 1 or 2 to match, and
// the other pad is hidden.
void Show_Keypad(QWidget* form, int kind) {
  if (OwnSoftKeys == 0) return;
  const bool numeric = kind != 0;
  Flex_Grid* grid = Pad(form, numeric);
  if (!grid) return;
  if (grid->Rows() <= 1 || !grid->property("KeypadBuilt").toBool()) {
    Build_Keypad(form, grid, numeric ? 1 : 2);
    // Build_Keypad may just have failed and switched the pads off, so the flag is tested again.
    if (OwnSoftKeys == 0) return;
    // A pad that came out without key rows is not marked as built, and its file is read again next
    // time.
    grid->setProperty("KeypadBuilt", grid->Rows() > 1);
  }
  grid->move(grid->x(), int(numeric ? KeyNumTop : KeyStrTop));
  grid->move(int(numeric ? KeyNumLeft : KeyStrLeft), grid->y());
  KeypadShown = numeric ? 2 : 1;
  if (Flex_Grid* other = Pad(form, !numeric)) other->hide();
  grid->show();
  grid->raise();
}

void Hide_Keypads(QWidget* form) {
  KeypadShown = 0;
  for (bool numeric : {true, false})
    if (Flex_Grid* g = Pad(form, numeric)) g->hide();
}

void Apply_Keypad_Key(QWidget* form, const QString& key) {
  QWidget* target = KeypadTarget.data();
  if (!target) return;   // the box is gone: the key ends silently
  target->setFocus();
  if (key == QStringLiteral("↑")) {
    const Byte page = KeypadStrPage == 2 ? 3 : 2;
    if (Flex_Grid* g = Pad(form, false)) Build_Keypad(form, g, page);
    return;
  }
  if (key == QStringLiteral("×")) {
    Hide_Keypads(form);
    // Closing the pad also enters the value, except in these two levelling modes, where it only
    // closes.
    if (!In(WorkMode, {ModeSuijyun, ModeJyudanLevel})) Deliver_Enter(form);
    return;
  }
  if (key == QStringLiteral("EN") || key == QStringLiteral("ENT")) {
    Deliver_Enter(form);
    return;
  }
  // The editing keys work on line edits only; with another kind of target just the special keys
  // above have an effect.
  auto* box = qobject_cast<QLineEdit*>(target);
  if (!box) return;
  Keypad_Edit e{box->text(), box->cursorPosition(), 0};
  if (box->hasSelectedText()) {
    // The cursor can stand at either end of a selection, while Apply_Edit_Key counts from its
    // start.
    e.caret = box->selectionStart();
    e.selection = int(box->selectedText().size());
  }
  const Keypad_Edit out = Apply_Edit_Key(e, key);
  // setText drops the selection and the undo history and moves the cursor to the end. It is
  // therefore called only for changed text, and the caret is set after it.
  if (out.text != box->text()) box->setText(out.text);
  box->deselect();
  box->setCursorPosition(out.caret);
  if (key == QStringLiteral("CE")) box->setFocus();
}

// The handlers keep the pointers in drag, so the variables behind them must live as long as the
// pads. A form may have just one of the pads; the other is skipped.
void Wire_Keypads(QWidget* form, Keypad_Drag drag) {
  for (bool numeric : {true, false}) {
    Flex_Grid* grid = Pad(form, numeric);
    if (!grid) continue;
    auto moved = std::make_shared<bool>(false);
    Mouse_Handlers h;
    h.down = [drag](int, int, int x, int y) {
      *drag.state = 1;
      *drag.press_x = Single(x);
      *drag.press_y = Single(y);
    };
    h.move = [drag](int, int, int, int) {
      if (*drag.state == 1) *drag.state = 2;
    };
    h.up = [form, grid, numeric, drag, moved](int, int, int x, int y) {
      *moved = false;
      // A press without movement is still in state 1 and is left to the click handler.
      if (*drag.state != 2) return;
      *drag.state = 0;
      const double dx = (x - *drag.press_x) / TwipsPerPixel, dy = (y - *drag.press_y) / TwipsPerPixel;
      // A shift under 15 pixels both ways still counts as a key press: 10 across and 14 down types
      // the key, 15 either way moves the pad.
      if (std::abs(dx) >= 15 || std::abs(dy) >= 15) {
        Single& left = numeric ? KeyNumLeft : KeyStrLeft;
        Single& top = numeric ? KeyNumTop : KeyStrTop;
        left = Single(grid->x() + dx);
        top = Single(grid->y() + dy);
        *moved = true;
      }
      // Puts the pad at its stored place, which is the new one after a real move and the old one
      // after a small shift.
      Show_Keypad(form, numeric ? 1 : 0);
    };
    // A release that moved the pad types nothing.
    h.click = [form, grid, drag, moved] {
      *drag.state = 0;
      // The release handler has set moved by now, so the click must come after it.
      if (*moved) return;
      Apply_Keypad_Key(form, grid->Text());
    };
    Install_Mouse_Events(grid, std::move(h));
  }
}

}  // namespace brolvex
