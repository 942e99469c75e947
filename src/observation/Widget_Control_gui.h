// The properties the observation screen's code sets on its controls, on any
// widget: caption or text, value, colours, place in twips (pixels for the
// form's direct children), entries of a list. One set of helpers serves the
// form's own code and the control adapter other subsystems reach it by.
#pragma once

#include <QString>
#include <QWidget>

#include "core/Types.h"

namespace brolvex::widget {

// Caption of a label, button or check box; text of a text box; the chosen
// entry's text of a combo box.
QString Text(const QWidget* w);
void Set_Text(QWidget* w, const QString& text);
// Check box or option: 1 ticked, 0 not.
int Value(const QWidget* w);
void Set_Value(QWidget* w, int value);
// Fore colour as 0x00BBGGRR; -1 when never set.
Long Fore_Color(const QWidget* w);
void Set_Fore_Color(QWidget* w, Long bgr);
Long Back_Color(const QWidget* w);
void Set_Back_Color(QWidget* w, Long bgr);
// "Shown" as the form means it: the control's own visible flag, whatever its
// container does.
bool Visible(const QWidget* w);
// Focus that a hidden or disabled control refuses silently.
void Set_Focus(QWidget* w);

// Place in the unit of the control's container: twips inside a frame,
// pixels for a direct child of the form's client area.
bool In_Frame(const QWidget* w);
int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);
void Set_Left(QWidget* w, int v);
void Set_Top(QWidget* w, int v);
void Set_Width(QWidget* w, int v);
void Set_Height(QWidget* w, int v);

// Entries of a combo or list box; the chosen one from 0 (-1 none). Setting
// the index of a combo box raises its click when the choice changes.
int List_Index(const QWidget* w);
void Set_List_Index(QWidget* w, int index);
int List_Count(const QWidget* w);
QString List(const QWidget* w, int index);
void Clear_List(QWidget* w);
void Add_Item(QWidget* w, const QString& text);

// The system colours the layouts name: button face, window, window text.
inline constexpr Long ButtonFace = static_cast<Long>(0x8000000Fu);
inline constexpr Long WindowBack = static_cast<Long>(0x80000005u);
inline constexpr Long WindowText = static_cast<Long>(0x80000008u);

}  // namespace brolvex::widget
