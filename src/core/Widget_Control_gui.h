// The properties the screens' code sets on their controls, on any widget:
// caption or text, value, colours, place in twips (pixels for the form's
// direct children), entries of a list. One set of helpers serves a form's
// own code and the control adapter (Widget_Control) other subsystems reach
// its controls by.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <map>
#include <memory>

#include "core/Screen_Control.h"
#include "core/Types.h"

namespace brolvex::widget {

// Caption of a label, button or check box; text of a text box; the chosen
// entry's text of a combo box.
QString Text(const QWidget* w);
void Set_Text(QWidget* w, const QString& text);
// Check box or option: 1 ticked, 0 not. Scroll bar: its value; setting it
// runs its change handling, as on the form.
int Value(const QWidget* w);
void Set_Value(QWidget* w, int value);
// Fore colour as 0x00BBGGRR; -1 when never set.
Long Fore_Color(const QWidget* w);
void Set_Fore_Color(QWidget* w, Long bgr);
// Back colour as 0x00BBGGRR; setting -1 gives the control its palette's own
// colour back.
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

namespace brolvex {

// Screen_Control over one widget, found by its control name.
class Widget_Control final : public Screen_Control {
 public:
  explicit Widget_Control(QWidget* w) : w_(w) {}
  QString Text() const override;
  void Set_Text(const QString& text) override;
  int Value() const override;
  void Set_Value(int value) override;
  bool Visible() const override;
  void Set_Visible(bool on) override;
  bool Enabled() const override;
  void Set_Enabled(bool on) override;
  Long ForeColor() const override;
  void Set_ForeColor(Long bgr) override;
  Long BackColor() const override;
  void Set_BackColor(Long bgr) override;
  void Set_Focus() override;
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void Set_Left(int v) override;
  void Set_Top(int v) override;
  void Set_Width(int v) override;
  void Set_Height(int v) override;
  int ListIndex() const override;
  void Set_ListIndex(int index) override;
  int ListCount() const override;
  QString List(int index) const override;
  void Clear() override;
  void AddItem(const QString& text) override;

  // The widget itself, for the screen's own routines on it.
  QWidget* Widget() const { return w_; }

 private:
  QPointer<QWidget> w_;
};


// The controls of one form by name, found among the children of its root
// widget without regard to case; a name the form lacks gives a spare plain
// control, so a routine can set it without asking which form it talks to.
class Widget_Controls {
 public:
  explicit Widget_Controls(QWidget* root) : root_(root) {}
  Screen_Control& Get(QStringView name);
  // The child of that name, or null.
  QWidget* Find(QStringView name) const;

 private:
  QWidget* root_;
  std::map<QString, std::unique_ptr<Widget_Control>> found_;
  // The children found by name before (lower case), looked up again only
  // when one is gone, renamed or moved out of the form.
  mutable std::map<QString, QPointer<QWidget>> seen_;
  Plain_Controls spares_;
};

}  // namespace brolvex
