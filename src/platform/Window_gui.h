// Window chores shared by the forms: placing from twips, centring on another
// form, selecting a field's text, keeping small windows on top, and sizing a
// combo box's drop-down.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace brolvex {

// Places the widget at left, top with width, height, all in twips.
void Place_Twips(QWidget* widget, int left, int top, int width, int height);

// Left = (reference width - form width) / 2, Top likewise, each at least 0.
// The reference form's own position is not added.
void Center_Form(QWidget* form, const QWidget* reference);

// Selects the whole text, so that typing replaces the old value.
void Select_All_Text(QLineEdit* field);

// Flag 1 keeps the window above all ordinary windows, any other flag puts it
// back among them; its position and size stay, and it is shown without
// being activated.
void Set_Form_Topmost(int flag, QWidget* form);

// Places a small window at the top right corner of the main form's client
// area, below its title bar and window buttons; a window not framed yet is
// taken to get a frame as thick as the main form's (or, where that is
// maximised, as the last such window got) and is given its client area
// within it, so that it is framed where it is meant. With `keep_clear` (a
// shown part of the main form, such as its function-key bar) the window
// goes down below that part where it would cover it. The window stays on
// the main form's screen. Gives the place of its frame's top left corner.
QPoint Place_Top_Right_Of(QWidget* form, const QWidget* main, const QWidget* keep_clear = nullptr);
// The same, and again once the window manager has framed the window (where
// it is not framed yet), so that its frame ends up where it was meant.
void Keep_Top_Right_Of(QWidget* form, const QWidget* main, const QWidget* keep_clear = nullptr);

// Places a window's frame with its top left corner at `place` (screen
// pixels), as a window placed by the edges of `main` is placed: moved down
// below `keep_clear` (a shown part of `main`, such as its function-key bar)
// where it would cover it, and onto the free area of the screen `main` is on
// where it would reach past an edge of it. A window not framed yet is taken
// to get a frame as thick as `main`'s and is placed again once the window
// manager has framed it. Place_Top_Right_Of places by the same rule.
void Keep_Frame_At(QWidget* form, QPoint place, const QWidget* main, const QWidget* keep_clear = nullptr);

// Places a window by its client rectangle `client`, its frame included within
// the free area of the screen that `near` is on: a window too large for it is
// made smaller. A window not framed yet is taken to get a frame as thick as
// `near`'s, and is placed again once the window manager has framed it.
void Fit_On_Screen(QWidget* form, const QRect& client, const QWidget* near);

// The drop-down of a combo box opens as a list of up to 25 entries without
// scrolling (fewer entries, fewer rows).
void Set_Combo_Drop_Height(QComboBox* combo);

}  // namespace brolvex
