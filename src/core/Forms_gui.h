// What the program's forms share: a dialog with the load and activation steps
// of a form, the one place where modal forms are run (so that tests drive a
// modal form instead of waiting in its loop), the form fonts, control makers
// that name each control and place it in twips, and the check-box and
// back-colour values as the settings store them.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <functional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// A form shown modally: Form_Load runs once before it is first shown,
// Form_Activate every time it is shown. The form is made for one showing and
// destroyed afterwards, so its form-level state starts afresh each time.
class Form_Dialog : public QDialog {
 public:
  Form_Dialog(const QString& name, const QString& caption, QWidget* parent = nullptr);
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  bool Loaded() const { return loaded_; }
  void Mark_Loaded() { loaded_ = true; }

 private:
  bool loaded_ = false;
};

// Runs the form modally: loads it when not loaded, shows it, activates it and
// waits until it is closed. With a test driver installed, the driver gets the
// shown form and works its controls instead of the user; a form the driver
// leaves open is closed as by its close box. Gives the dialog's result.
int Run_Modal(Form_Dialog& form);
// Run_Modal for a dialog whose values live in the settings file: closed
// with OK, the file is written at once (a failure is told), so that the
// values outlive a crash or a flat battery before the program ends.
int Run_Settings_Dialog(Form_Dialog& form);
using Modal_Driver = std::function<void(Form_Dialog& form)>;
// Installs the driver (none: the forms wait for the user); gives the one replaced.
Modal_Driver Set_Modal_Driver(Modal_Driver driver);

// The forms' fonts: the proportional Gothic of the forms and the fixed-pitch
// Gothic of the lists whose columns line up, at the same point sizes.
QFont Gothic_Font(double points = 9);
QFont Fixed_Gothic_Font(double points = 9);

// Control makers: the control gets `name` as its object name, `caption` as
// its text and the place in twips (left, top, width, height).
QPushButton* Add_Button(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top, int width, int height);
QLabel* Add_Label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                  int width, int height);
QCheckBox* Add_Check(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                     int width, int height);
QRadioButton* Add_Option(QWidget* parent, const QString& name, const QString& caption, int left,
                         int top, int width, int height);
QLineEdit* Add_Text(QWidget* parent, const QString& name, int max_length, int left, int top,
                    int width, int height);
QComboBox* Add_Combo(QWidget* parent, const QString& name, int left, int top, int width, int height);
QListWidget* Add_List(QWidget* parent, const QString& name, int left, int top, int width, int height,
                      bool fixed_pitch = false);
// A frame with a caption (an empty caption draws a plain frame).
QGroupBox* Add_Frame(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                     int width, int height);

// The control of that object name inside `form`; nullptr when there is none.
template <typename W>
W* Control(const QWidget* form, const QString& name) {
  return form->findChild<W*>(name);
}

// The control of that object name on the top-level window named `form` (a
// satellite form of the observation screen); nullptr while no such window
// exists or it holds no such control.
QWidget* Satellite_Control(const QString& form, const QString& name);

// Enter in the field is swallowed and runs `on_enter` (may be empty); every
// other key reaches the field as typed.
void On_Enter_Key(QWidget* field, std::function<void()> on_enter);

// Entering the field selects its whole text.
void Select_All_On_Focus(QLineEdit* field);
// A press of the left mouse button on the widget runs `on_click`.
void On_Click(QWidget* widget, std::function<void()> on_click);
// A double click on the widget runs `on_double_click`.
void On_Double_Click(QWidget* widget, std::function<void()> on_double_click);
// Whenever the widget shows, it comes to the front of its siblings (a busy
// label over the panels and grids made or raised after it).
void Raise_On_Show(QWidget* widget);
// Whenever the widget shows, `on_show` runs.
void On_Show(QWidget* widget, std::function<void()> on_show);

// Check box values as the settings keep them: 1 ticked, 0 otherwise.
Byte Check_Value(const QCheckBox* box);
void Set_Check_Value(QCheckBox* box, int value);

// Back colours are kept as the settings keep them, &H00BBGGRR, or as a
// system colour index (high bit set: button face, window, window text),
// painted in the colour the platform's palette gives it.
void Set_Back_Color(QWidget* widget, Long color);
Long Back_Color(const QWidget* widget);
// The colour a value paints: a system colour index resolved by the palette.
QColor Paint_Color(Long color);

// A tab strip that shows frame n - 1 of `frames` for tab n and hides the others.
class Tab_Strip {
 public:
  Tab_Strip(QWidget* parent, const QString& name, const QStringList& captions, int left, int top,
            int width, int height);
  QTabBar* bar() const { return bar_; }
  void Add_Frame(QWidget* frame) { frames_.push_back(frame); }
  // Shows the frame of the selected tab and hides the others.
  void Show_Selected_Frame();
  int Selected_Index() const { return bar_->currentIndex(); }

 private:
  QTabBar* bar_;
  std::vector<QWidget*> frames_;
};

}  // namespace brolvex
