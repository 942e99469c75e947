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
#include "setobs/Tuikai_Flow.h"
#include "setobs/Tuikai_Link.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

class Tuikai_Plan;

class frmTuikai final : public Form_Dialog, public Tuikai_Link_Host {
  Q_OBJECT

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
  void Request_Tuikai_Measurement() override;
  // The request of a sight without distance: the model's angle request.
  void Request_Tuikai_Angles();
  // Stops a running measurement with the model's stop.
  void Stop_Tuikai_Measurement();
  void Enable_Measure_Buttons(bool on) override;
  bool Is_Automatic_Mode() const override;
  bool Is_Semi_Automatic() const override;
  void Record_Tuikai_Sight() override { Write_Kansoku(); }
  bool Judge_Set_And_Ask() override { return Check_First_Set(); }
  void Advance_Set(Byte flag) override { Update_Set_Items(flag); }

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
  void CmdTourokuTs_Click() override;
  void cmdKanTouroku_Click();
  void cmdTuikai_Click();
  void cmdBS_Click();
  void Label21_Click();
  // The plan's pick list; the route list, whose line gives its route name.
  void List1_Click();
  void List4_Click();
  // 全自動対回 (0), 手動対回 (1), 半自動対回 (2): the check boxes that go with it.
  void Option3_Click(int index);
  // The keypad's Enter: station → sight → target height, instrument height → sight.
  Q_INVOKABLE void SetEnterTuikai();
  // Space: 全自動対回 and 半自動対回 change places (with the instrument's
  // collimation command when `send`).
  void Switch_Automatic_Mode(bool send);
  void cmdCancel9_Click();
  void CmdRouroku_Click();
  void CmdEnd3_Click();
  void CmdSyubo_Click();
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
  // Loads the class's tolerance data; mode 1 also shows the regulation.
  void Disp_Seido_Info(int mode);
  void Show_Class_Regulation(int mode) { Disp_Seido_Info(mode); }
  void Init_Instrument_Frame();
  void Read_Class_Choice();
  void Set_Class_Options();
  // The class frame of a new route: the route's class, else 甲３ or ４級基準点.
  void Prepare_Class_Frame();
  bool Seido_kakunin(const QString& path);
  void Seido_kakunin2(QString& koudo_text, QString& dist_text, const QString& path);
  void Update_Set_Items(Byte new_set);
  bool Check_First_Set();
  void Next_Target();
  bool Set_Circle_Preset(Integer circle, Byte quiet) override;
  void Write_Kansoku();
  void Memo_In_Note();
  void Add_Kansoku_Row(const QString& label);
  bool Next_Half_Set(int flag);
  void Start_Sokutei(Byte mode);
  bool Open_Tuikai_Port();
  // The station's link is open and its device still there (asked now).
  bool Station_Link_Open();
  void Turn_To_Target();
  void Pick_Tuikai_Plan(Double x, Double y, int px, int py);
  // The picked point into the station or target box, with the provisional sight line.
  void Put_Picked_Point_Tuikai();
  void Set_Tuikai_Pick() { Put_Picked_Point_Tuikai(); }
  void Add_Sight_Line();
  void Draw_Plan_Tuikai(int redraw);
  // The station's lines to the targets sighted so far, on top of the plan.
  void Draw_Sight_Lines();
  void Draw_Targets_Tuikai() { Draw_Sight_Lines(); }
  void Zoom_Previous_Tuikai();
  void Zoom_All_Tuikai();

  // Where the user is in the dialog's flow.
  Tuikai_Stage Stage() const { return stage_; }

  // The observation's result of the last judgement (for the result frame).
  const Set_Note& Last_Note() const { return note_; }

 protected:
  // The dialog sees every key of its controls before the focused one does
  // (Preview_Key); what the controls leave of Escape ends here.
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing waits for an automatic run: the close asks it to stop instead.
  void reject() override;
  // Unloading closes the port and puts the field-book mode back.
  void done(int result) override;

 private:
  void Build();
  // Shows the stage's frame alone and takes its AutoSetState.
  void Enter_Stage(Tuikai_Stage stage);
  void Go(Tuikai_Step step);
  Tuikai_Stage stage_ = Tuikai_Stage::Type;
  void Back_To_Conditions();
  void Close_Station_Link();
  void Show_Frame(const char* name, bool on);
  QWidget* W(const char* name) const;
  QString T(const char* name) const;
  void Set_T(const char* name, const QString& text);
  bool Checked(const char* name) const;
  int Option_Index(const char* prefix, int count) const;
  void Finish_Station();
  void Show_Station_Result();
  bool Is_Listed_Route(const QString& route) const;

  Tuikai_State st;
  // The station the dialog opened with (the observation screen's, or "301"):
  // proposed for a station until a registered one proposes the next.
  QString opening_station_ = QStringLiteral("301");
  SerialPort comm_;
  QTimer timer_;
  Widget_Timer timer_facet_{&timer_};
  Widget_Controls controls_{this};
  std::unique_ptr<Flex_Grid_Facet> grid1_;
  Flex_Grid* Grid1 = nullptr;
  Flex_Grid* Grid2 = nullptr;
  Tuikai_Plan* PicMain = nullptr;
  Set_Note note_;
  // One drag state for both keypads and both floating buttons.
  Byte ButtonDragState = 0;
  Single ButtonDownX = 0, ButtonDownY = 0;
  void Build_Keys();
  // A floating button presses the first of its targets that is shown and
  // enabled; with none of them, the refusal is told in those words.
  void Floating_Click(const char* const* targets, int count, const QString& refusal);
  // F1 to F4 and F8 run the plan buttons and 振向 (the key ends there);
  // Escape asks an automatic run to stop and goes on to the control; Space
  // is taken in the set-up frames and during a run, where it switches
  // 全自動対回 and 半自動対回. True when the key ends here.
  bool Preview_Key(const QKeyEvent& e);
};

// Opens the dialog modally (F10 of the field-book mode).
void Show_frmTuikai();

}  // namespace brolvex
