// The on-screen keypads of a form: the grids GridKeyNum (numeric pad) and
// GridKeyStr (character pad, two pages) built from their key files, shown
// at their saved place, dragged, and applied to the box they serve. Any form
// with controls of those names (and the plan picture PicMain, which gives a
// fresh pad its default place) carries pads: frmMain, the levelling and
// cross-section form and the set-observation form. Enter goes, by name, to
// the form's SetEnter, SetEnterOudan (modes 21, 22, 55) or SetEnterTuikai
// (mode 64).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Types.h"

namespace brolvex {

class Flex_Grid;

// The box the pad edits and its code on its form (frmMain's codes: 1
// TextBL1 ... 40 ctlText); KeypadShown is in Observation_State.h.
inline QPointer<QWidget> KeypadTarget;
inline Byte KeypadField = 0;
// The character pad's page: 2 "KeyStr.txt", 3 "KeyStr1.txt".
inline Byte KeypadStrPage = 2;

// Builds the grid from the key file of the page (1, 2, 3) in AppFolder; a
// missing file switches OwnSoftKeys off and builds nothing.
void Build_Keypad(QWidget* form, Flex_Grid* grid, Byte page);
// The numeric pad (kind not 0) or the character pad of the form, built when
// it has not been, at its saved place; the other pad hidden.
void Show_Keypad(QWidget* form, int kind);
// One key on KeypadTarget (the form is the one whose pad was clicked).
void Apply_Keypad_Key(QWidget* form, const QString& key);
// Hides both pads of the form; KeypadShown 0.
void Hide_Keypads(QWidget* form);

// The drag and click handling of the form's two pads: a press, a move and a
// release at least 15 pixels away moves the pad and keeps its place; a click
// applies the key under it. The drag state and press position are the form's.
struct Keypad_Drag {
  Byte* state;
  Single* press_x;
  Single* press_y;
};
void Wire_Keypads(QWidget* form, Keypad_Drag drag);

}  // namespace brolvex
