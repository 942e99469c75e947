// The set-observation dialog frmTuikai ("対回観測"): observation type, route,
// class, instrument and weather conditions, the observation of one station
// and its result, in six frames at the right, above the dialog's own plan
// PicMain. It has its own serial control Comm and timer Timer1, so the
// instrument link's senders and parsers run on its port.
#pragma once

#include <QTimer>
#include <memory>

#include "core/Forms_gui.h"
#include "observation/Screen_Facets_gui.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/SerialPort.h"
#include "setobs/Set_Note.h"
#include "setobs/Seido_Judge.h"
#include "setobs/Tuikai_Link.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

class Tuikai_Plan;

class frmTuikai final : public Form_Dialog, public Tuikai_Link_Host {
 public:
  explicit frmTuikai(QWidget* parent = nullptr);
  ~frmTuikai() override;

  // ---- Form events.
  void Form_Load() override;
  void Form_Activate() override;

  // ---- InstrumentHost / Tuikai_Link_Host.
  SerialPort& Comm() override { return comm_; }
  Screen_Timer& Timer1() override { return timer_facet_; }
  Screen_Control& Control(QStringView name) override { return controls_.Get(name); }
  Tuikai_State& State() override { return st; }
  void Touroku_Kansoku() override;
  void Request_Tuikai_Sokutei() override;
  void Enable_Measure_Buttons(bool on) override;
  bool Is_Automatic_Mode() const override;

  // ---- Commands.
  void cmdOK1_Click();
  void CmdOK3_Click();
  void CmdKakunin2_Click();
  void CmdCancel3_Click();
  void cmdKakunin_Click();
  void cmdOK_Click();
  void Option7_Click();
  void cmdOK4_Click();
  void CmdCancel4_Click();
  void CmdCancel5_Click();
  void cmdKansokuTS_Click();
  void CmdTourokuTs_Click();
  void cmdKanTouroku_Click();
  void cmdTuikai_Click();
  void cmdCancel9_Click();
  void CmdRouroku_Click();
  void CmdEnd3_Click();
  void cmdZoom_Click();
  void cmdZentai_Click();
  void cmdIn_Click();
  void cmDout_Click();
  void cmdFurimuki_Click();
  void Comm_OnComm();
  void Timer1_Timer();

  // ---- Routines of the dialog.
  void Init_Kansoku_Grid();
  void Load_Prizumu_List();
  void Disp_Tuikai_Caption(int mode);
  void Disp_Seido_Info(int mode);
  void Disp_Kansoku_Jouken();
  void Read_Class_Options();
  void Set_Class_Options();
  bool Seido_kakunin(const QString& path);
  void Seido_kakunin2(QString& koudo_text, QString& dist_text, const QString& path);
  void Update_Set_Items(Byte new_set);
  bool Check_First_Set();
  void Next_Target();
  void Set_Circle_Preset(Integer circle, Byte quiet);
  void Write_Kansoku();
  void Memo_In_Note();
  void Add_Kansoku_Row(const QString& label);
  bool Next_Half_Set(int flag);
  void Start_Sokutei(Byte mode);
  bool Open_Tuikai_Link();
  void Turn_To_Target();
  void Pick_Tuikai_Plan(Double x, Double y, int px, int py);
  void Set_Tuikai_Pick();
  void Add_Sight_Line();
  void Draw_Tuikai_Plan(int redraw);
  void Zoom_All_Tuikai();

  // The observation's result of the last judgement (for the result frame).
  const Set_Note& Last_Note() const { return note_; }

 protected:
  // F1 to F4 and F8 run the plan buttons and 振向; Escape stops an automatic run.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Build();
  void Back_To_Conditions();
  void Close_Station_Link();
  void Show_Frame(const char* name, bool on);
  QWidget* W(const char* name) const;
  QString T(const char* name) const;
  void Set_T(const char* name, const QString& text);
  bool Checked(const char* name) const;
  int Option_Index(const char* prefix, int count) const;
  void Finish_Station();

  Tuikai_State st;
  SerialPort comm_;
  QTimer timer_;
  Widget_Timer timer_facet_{&timer_};
  Widget_Controls controls_{this};
  std::unique_ptr<Flex_Grid_Facet> grid1_;
  Flex_Grid* Grid1 = nullptr;
  Flex_Grid* Grid2 = nullptr;
  Tuikai_Plan* PicMain = nullptr;
  Set_Note note_;
};

// Opens the dialog modally (F10 of the field-book mode).
void Show_frmTuikai();

}  // namespace brolvex
