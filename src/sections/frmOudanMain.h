// The levelling form of modes 21 and 22: the levelling panel Frame6, the
// function keys Frame10 and the levelling grid Grid1. The readings typed in
// TxtDLvBS / TxtDLvFS become rows; the book computes the heights after each
// one, and F7 (or F12) runs the full book with its save.
#pragma once
#include <QString>

#include <QTimer>

#include "core/Forms_gui.h"
#include "core/InstrumentHost.h"
#include "core/Widget_Control_gui.h"
#include "observation/Screen_Facets_gui.h"
#include "platform/SerialPort.h"
#include "sections/Text_Grid.h"

namespace brolvex {

class Flex_Grid;

class frmOudanMain final : public Form_Dialog, public InstrumentHost {
 public:
  explicit frmOudanMain(QWidget* parent = nullptr);
  ~frmOudanMain() override;
  void Form_Load() override;

  // ---- InstrumentHost: its own port and reply timer.
  SerialPort& Comm() override { return comm_; }
  Screen_Timer& Timer1() override { return timer_facet_; }
  Screen_Control& Control(QStringView name) override { return controls_.Get(name); }

  // A digital-level reading for the panel: step 3 BS, 4 FS.
  void Request_Level_Reading(int step);
  // The receive event in modes 21 and 22.
  void Take_Level_Reading(const QByteArray& received);

  // Sets up the levelling grid and panel for a new route.
  void Init_Level_Grid();
  // Fills the grid and panel from a stored route.
  void Load_Suijyun_File(const QString& path, const QString& route_name);
  // flag 1: the full book with its save; otherwise the heights only.
  void Calc_Suijyun_Syubo(int flag);
  void Oudan_Enter_Next(int field);

  Flex_Grid* Grid1() const { return grid_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString Text(const char* name) const;
  void Set_Text(const char* name, const QString& text);
  void Focus(const char* name);
  void Reading_Enter(int column);
  void Delete_Level_Row();
  Text_Grid Grid_Texts() const;
  void Put_Grid_Texts(const Text_Grid& texts);

  Flex_Grid* grid_ = nullptr;
  SerialPort comm_;
  QTimer timer_;
  Widget_Timer timer_facet_{&timer_};
  Widget_Controls controls_{this};
  int level_step_ = 3;
};

// The open levelling form, or nullptr.
frmOudanMain* Open_Oudan_Form();

// Opens the form modally in the current WorkMode (21 or 22).
void Show_frmOudanMain(QWidget* parent);

}  // namespace brolvex
