// One adapter for every control a routine reaches on a screen: a label,
// button, text box, check box, frame, picture or list box, found by its
// control name (txtKikai, cmdTouroku, CobTSSet, ...). A routine sets what it
// needs and a control that has no such property ignores it, so the same call
// works on the observation screen, the set-observation form, the
// cross-section form and the recording screens of the tests.
//
// Texts of text boxes and combo boxes and captions of labels, buttons and
// check boxes are all Text / Set_Text. Colours are 0x00BBGGRR values as the
// screens write them (-1: not set). Places are in twips, except for the
// pop-up list ctlList1, which the screen adds at run time in pixels.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <map>
#include <memory>

#include "core/Types.h"

namespace brolvex {

class Screen_Control {
 public:
  virtual ~Screen_Control() = default;

  virtual QString Text() const = 0;
  virtual void Set_Text(const QString& text) = 0;
  // A check box or option: 1 ticked, 0 not; a scroll bar: its value.
  virtual int Value() const { return 0; }
  virtual void Set_Value(int value) { (void)value; }
  virtual bool Visible() const { return true; }
  virtual void Set_Visible(bool on) { (void)on; }
  virtual bool Enabled() const { return true; }
  virtual void Set_Enabled(bool on) { (void)on; }
  virtual Long ForeColor() const { return -1; }
  virtual void Set_ForeColor(Long bgr) { (void)bgr; }
  virtual Long BackColor() const { return -1; }
  virtual void Set_BackColor(Long bgr) { (void)bgr; }
  virtual void Set_Focus() {}

  // ---- Place and size.
  virtual int Left() const { return 0; }
  virtual int Top() const { return 0; }
  virtual int Width() const { return 0; }
  virtual int Height() const { return 0; }
  virtual void Set_Left(int v) { (void)v; }
  virtual void Set_Top(int v) { (void)v; }
  virtual void Set_Width(int v) { (void)v; }
  virtual void Set_Height(int v) { (void)v; }
  void Move(int left, int top, int width) {
    Set_Left(left);
    Set_Top(top);
    Set_Width(width);
  }
  void Move(int left, int top, int width, int height) {
    Move(left, top, width);
    Set_Height(height);
  }

  // ---- Entries of a combo box or list box; the chosen one from 0, -1 for none.
  // Setting the index of a combo box on a form raises its Click, as the
  // screens expect.
  virtual int ListIndex() const { return -1; }
  virtual void Set_ListIndex(int index) { (void)index; }
  virtual int ListCount() const { return 0; }
  virtual QString List(int index) const { (void)index; return QString(); }
  virtual void Clear() {}
  virtual void AddItem(const QString& text) { (void)text; }
};

// A control that only holds its state: the spare controls a screen gives for
// names it lacks, and the controls of the recording screens.
class Plain_Control final : public Screen_Control {
 public:
  QString text;
  bool enabled = true, visible = true;
  int value = 0;
  int focus_count = 0;
  Long fore_color = -1, back_color = -1;
  int left = 0, top = 0, width = 0, height = 0;
  QStringList items;
  int index = -1;

  QString Text() const override { return text; }
  void Set_Text(const QString& t) override { text = t; }
  int Value() const override { return value; }
  void Set_Value(int v) override { value = v; }
  bool Visible() const override { return visible; }
  void Set_Visible(bool on) override { visible = on; }
  bool Enabled() const override { return enabled; }
  void Set_Enabled(bool on) override { enabled = on; }
  Long ForeColor() const override { return fore_color; }
  void Set_ForeColor(Long bgr) override { fore_color = bgr; }
  Long BackColor() const override { return back_color; }
  void Set_BackColor(Long bgr) override { back_color = bgr; }
  void Set_Focus() override { ++focus_count; }
  int Left() const override { return left; }
  int Top() const override { return top; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  void Set_Left(int v) override { left = v; }
  void Set_Top(int v) override { top = v; }
  void Set_Width(int v) override { width = v; }
  void Set_Height(int v) override { height = v; }
  int ListIndex() const override { return index; }
  void Set_ListIndex(int i) override { index = i; }
  int ListCount() const override { return static_cast<int>(items.size()); }
  QString List(int i) const override { return i >= 0 && i < items.size() ? items[i] : QString(); }
  void Clear() override {
    items.clear();
    index = -1;
  }
  void AddItem(const QString& t) override { items << t; }
};

// Plain controls made on first use, one per name; their places never move.
class Plain_Controls {
 public:
  Plain_Control& Get(QStringView name) {
    auto& slot = controls_[name.toString()];
    if (!slot) slot = std::make_unique<Plain_Control>();
    return *slot;
  }
  bool Has(QStringView name) const { return controls_.count(name.toString()) > 0; }

 private:
  std::map<QString, std::unique_ptr<Plain_Control>> controls_;
};

// A timer of a screen (Timer1): its owner runs the tick routine.
class Screen_Timer {
 public:
  virtual ~Screen_Timer() = default;
  virtual bool Enabled() const = 0;
  virtual void Set_Enabled(bool on) = 0;
  virtual int Interval() const = 0;     // ms
  virtual void Set_Interval(int ms) = 0;
};

class Plain_Timer final : public Screen_Timer {
 public:
  bool enabled = false;
  int interval = 1000;
  bool Enabled() const override { return enabled; }
  void Set_Enabled(bool on) override { enabled = on; }
  int Interval() const override { return interval; }
  void Set_Interval(int ms) override { interval = ms; }
};

}  // namespace brolvex
