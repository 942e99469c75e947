// The set-observation dialog's pages before and after the observation: the
// caption and class data, the survey type, route, class and instrument
// frames, and the ways of ending a station.

#include "setobs/frmTuikai.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Srx.h"
#include "instruments/Link_State.h"
#include "instruments/frmSerch.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Auto.h"
#include "setobs/Tuikai_Convert.h"
#include "setobs/Tuikai_Files.h"
#include "setobs/Tuikai_Flow.h"
#include "setobs/Tuikai_Progress.h"
#include "setobs/Tuikai_Voice.h"
#include "setobs/frmTuikai_Plan_gui.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "platform/Key_Filter.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"


namespace brolvex {
namespace {

const QString CrLf = QStringLiteral("\r\n");

// Indexed by KansokuType - 3, so the order must match both the type codes 3 to 8 and the Option4
// buttons, from which cmdOK1_Click stores 3 + index. The texts are UTF-8 bytes and have to pass
// through QString::fromUtf8.
const char* const TypeCaptions[] = {"図根三角測量", "図根多角測量", "多角・細部", "放射・細部", "放射・一筆", "基準点測量"};
// Indexed by SetClass - 1 for classes 1 to 7, in the order of the Option7 buttons. Classes 8 to 11
// belong to 基準点測量 and take their text from Rosen_Class_Text.
const char* const ClassCaptions[] = {"甲１", "甲２", "甲３", "乙１", "乙２", "乙３", "なし"};

}  // namespace

// ---- Caption, class data and conditions.

void frmTuikai::Disp_Seido_Info(int mode) {
  // Flag 1 shows the regulation; any other flag (0 and 2) only loads it.
  const Seido_Load loaded = Load_Seido_Table(st);
  if (mode != 1) return;
  // Two failures are told apart: a table that does not cover the class's programme, and no table
  // at all.
  if (loaded != Seido_Load::Loaded)
    Show_Message(loaded == Seido_Load::Uncovered ? UncoveredProgramMessage : NoSeidoTableMessage);
  // Also runs after either failure message, so a failed load brings up two dialogs in a row.
  Show_Message(Class_Regulation_Text(st));
}

// Builds the window title from the type, class and number of sets held in st. With KansokuType 4,
// SetClass 3 and HSetCount 2 it reads 図根多角測量, 甲３ and 2対回. A code outside the known ranges leaves
// its part of the title empty instead of reading past the caption tables.
void frmTuikai::Disp_Tuikai_Caption(int mode) {
  QString type_text, class_text;
  if (st.KansokuType == TypeKijunten) {
    type_text = QStringLiteral("基準点測量");
    if (st.SetClass >= 8 && st.SetClass <= 11) class_text = Rosen_Class_Text(st.SetClass);
  } else {
    if (st.KansokuType >= 3 && st.KansokuType <= 8) type_text = QString::fromUtf8(TypeCaptions[st.KansokuType - 3]);
    if (st.SetClass == ClassSankaku) class_text = QStringLiteral("三角");
    else if (st.SetClass >= 1 && st.SetClass <= 7) class_text = QString::fromUtf8(ClassCaptions[st.SetClass - 1]);
  }
  // HSetCount is read after this call, so a change the call makes to it still reaches the title.
  Show_Class_Regulation(mode);
  QString caption = type_text + QStringLiteral("  ") + class_text + QStringLiteral("  ") +
                    General_Number_Text(st.HSetCount) + QStringLiteral("対回");
  // In 正反 mode the title gives a fixed single set instead of HSetCount.
  if (st.SeihanMode == 1 && st.KansokuType == TypeHoushaIppitsu)
    caption = type_text + QStringLiteral("  ") + class_text + QStringLiteral("  放射正反  1対回");
  setWindowTitle(caption);
}

// Fills the instrument page from the values remembered from the last station. It runs each time
// the page is entered, from a new route, an existing route or the end of a station, so it has to
// be repeatable. The date is the exception: it is reset to today on each entry, and an edited date
// lasts only until the next one.
void frmTuikai::Init_Instrument_Frame() {
  for (const char* b : {"LSokutei", "LTouroku"}) W(b)->setVisible(false);
  Set_T("TexTsName", TsName);
  Set_T("TxtTsNo", InstrumentNumber);
  Set_T("TxtTsMan", ObsObserver);
  ObsDate = Clock().Now().toString(QStringLiteral("yy/MM/dd"));
  Set_T("TxtDate", ObsDate);
  QWidget* weather = W("cmdtenkou");
  QWidget* wind = W("cmbkaze");
  // The lists are filled only while empty; otherwise each return to this page would append the
  // same entries again.
  if (widget::List_Count(weather) == 0)
    for (const char* w : {"晴れ", "曇り", "雨・小雨", "雪"}) widget::Add_Item(weather, QString::fromUtf8(w));
  if (widget::List_Count(wind) == 0)
    for (const char* w : {"無風", "軟風", "和風", "疾風", "強風"}) widget::Add_Item(wind, QString::fromUtf8(w));
  // A remembered index beyond the list falls back to the first entry: there are four kinds of
  // weather and five of wind.
  widget::Set_List_Index(weather, ObsWeather < 4 ? ObsWeather : 0);
  widget::Set_List_Index(wind, ObsWind < 5 ? ObsWind : 0);
  if (ObsTemperature.isEmpty()) ObsTemperature = QStringLiteral("15");
  if (ObsPressure.isEmpty()) ObsPressure = QStringLiteral("1024");
  if (ObsPpm.isEmpty()) ObsPpm = QStringLiteral("0");
  Set_T("txtKion", ObsTemperature);
  Set_T("txtKiatu", ObsPressure);
  Set_T("txtPPm", ObsPpm);
  const bool half = st.SetProgram == HalfSetProgram;
  W("ChkSeihan")->setVisible(half);
  // The box is cleared as well as hidden, because cmdOK4_Click reads it without asking whether it
  // is visible.
  if (!half) widget::Set_Value(W("ChkSeihan"), 0);
  st.DialogStage = 0;
}

// Carries the ticked options into st, the reverse of the ticking in CmdOK3_Click and
// Prepare_Class_Frame. Which option groups count depends on the survey type, so KansokuType must
// already be set.
void frmTuikai::Read_Class_Choice() {
  if (st.KansokuType == TypeKijunten) {
    // The grade of ２級基準点 is the one its visible TS frame shows.
    const int cls = Option_Index("Option1", 4);
    // Option1_0 to Option1_3 stand for classes 8 to 11, so Option1_1 gives class 9. With nothing
    // ticked the class in st is kept, unlike the groups below, which fall back to their first
    // option.
    if (cls >= 0) st.SetClass = Byte(8 + cls);
    st.TsGradeChoice = st.SetClass == 9 ? Byte(std::max(0, Option_Index("Option2", 2))) : 0;
  } else if (st.KansokuType == TypeZukonSankaku) {
    st.SetClass = ClassSankaku;
  } else {
    // Option7_0 to Option7_6 stand for classes 1 to 7: Option7_2 gives class 3, 甲３.
    st.SetClass = Byte(std::max(0, Option_Index("Option7", 7)) + 1);
    // Kept as 1 to 4, one above the button index, and updated only for the class なし; under any
    // other class the earlier choice stays in st.
    if (st.SetClass == ClassNone) st.FreeSetChoice = Byte(std::max(0, Option_Index("Option6", 4)) + 1);
    st.AngleGradeChoice = Byte(std::max(0, Option_Index("Option5", 2)));
  }
}

// Offers only the angle grades that the ticked class allows for this survey type and preselects
// one, then shows the frames that go with the choice. It reads the class from the Option7 buttons
// and not from st.SetClass, so the buttons must be ticked before it is called.
void frmTuikai::Set_Class_Options() {
  const int cls = Option_Index("Option7", 7) + 1;
  QWidget* o10 = W("Option5_0");
  QWidget* o20 = W("Option5_1");
  auto choose = [&](bool ten) { widget::Set_Value(ten ? o10 : o20, 1); };
  switch (st.KansokuType) {
    case TypeZukonTakaku:
      // For 図根多角測量 甲１ and 甲２ allow the first grade alone, 甲３ and 乙１ allow both with the first
      // preselected, and 乙２ and 乙３ allow the second alone. なし matches no branch and leaves the
      // buttons as they were.
      if (cls == 1 || cls == 2) o10->setVisible(true), o20->setVisible(false), choose(true);
      else if (cls == 3 || cls == 4) o10->setVisible(true), o20->setVisible(true), choose(true);
      else if (cls == 5 || cls == 6) o10->setVisible(false), o20->setVisible(true), choose(false);
      break;
    // This branch and those below never show or hide the second button where it is the only one
    // allowed; they count on Prepare_Class_Frame having made both visible.
    case TypeTakakuSaibu: o10->setVisible(false), choose(false); break;
    case TypeHoushaSaibu:
      if (cls == 5 || cls == 6) o10->setVisible(false), choose(false);
      else o10->setVisible(true), o20->setVisible(true), choose(true);
      break;
    case TypeHoushaIppitsu:
      if (cls >= 3 && cls <= 6) o10->setVisible(false), choose(false);
      else o10->setVisible(true), o20->setVisible(true), choose(true);
      break;
    default: break;
  }
  // Frame11 is for the class なし of the types that use the Option7 classes; the other two types are
  // excluded because Option7 may still hold a tick from earlier.
  const bool cadastral_none =
      st.KansokuType != TypeZukonSankaku && st.KansokuType != TypeKijunten && cls == ClassNone;
  Show_Frame("Frame11", cadastral_none);
  Show_Frame("Frame12", st.KansokuType != TypeKijunten && st.KansokuType != TypeZukonSankaku);
  Show_Frame("Frame3", st.KansokuType == TypeKijunten);
  // The instrument grade belongs to ２級基準点 alone.
  Show_Frame("Frame4", st.KansokuType == TypeKijunten && Option_Index("Option1", 4) == 1);
}

void frmTuikai::Option7_Click() { Set_Class_Options(); }

// ---- Frames 1 to 4.

void frmTuikai::cmdOK1_Click() {
  // The six type buttons map to 3 to 8; with none ticked the first type is taken. This must come
  // before the route list is filled below, since Disp_Rosen works from st and the list holds the
  // routes of this type.
  st.KansokuType = Byte(3 + std::max(0, Option_Index("Option4", 6)));
  TuikaiMeasureButton = Checked("CheckSokTou") ? 1 : 0;
  TuikaiAutoCircle = Checked("CheckRinaku") ? 1 : 0;
  TuikaiMemoInput = Checked("CheckMemo") ? 1 : 0;
  TuikaiNoBsDistance = Checked("Check5") ? 1 : 0;
  Go(Tuikai_Step::Type_Ok);
  QWidget* list = W("List4");
  widget::Clear_List(list);
  for (const QString& line : Disp_Rosen(1, st)) widget::Add_Item(list, line);
}

// True when the route's folder has a RosenKanri.txt whose recorded type is the current survey
// type. The file is looked for before it is loaded, so a new name simply gives false. The date and
// class read along with the type are dropped.
bool frmTuikai::Is_Listed_Route(const QString& route) const {
  // The route list shows the routes of this survey type; a name is compared
  // with the whole folder name, not with the list's 16 characters.
  if (route.isEmpty() || !File_Exists(Route_Folder(st, route) + QStringLiteral("RosenKanri.txt"))) return false;
  Byte type = 0, set_class = 0;
  QString date;
  Load_Rosen_Kanri2(type, route, date, set_class, st);
  return type == st.KansokuType;
}

void frmTuikai::CmdKakunin2_Click() {
  const QString route = T("TxtRosen");
  if (!Is_Listed_Route(route)) {
    PlayBeep_Note(2, 0);
    return;
  }
  Byte type = 0;
  QString date;
  // The route's record has to be in st before the regulation is shown, because Disp_Seido_Info
  // loads its table from st. The type and date returned here are not used.
  Load_Rosen_Kanri(type, route, date, st);
  Disp_Seido_Info(1);
}

// Decides between three cases. A route of this survey type is reopened with its recorded class and
// goes straight to the instrument page; a name taken by another type is refused; any other name
// becomes a new route, gets its folder and goes on to the class page.
void frmTuikai::CmdOK3_Click() {
  const QString route = Tuikai_File_Name(T("TxtRosen"));
  if (route.isEmpty()) {
    PlayBeep_Note(2, 0);
    return;
  }
  if (Is_Listed_Route(route)) {
    st.RouteName = route;
    st.RouteExists = 1;
    Byte type = 0;
    QString date;
    Load_Rosen_Kanri(type, route, date, st);
    // The class options as the route was confirmed.
    auto tick = [this](const char* prefix, int index) {
      // The indexes come from the route's record, and the two grade choices are not range-checked
      // below, so a name without a button is skipped.
      if (QWidget* w = W(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(index).toLatin1().constData()))
        widget::Set_Value(w, 1);
    };
    // Undoes the offset used in Read_Class_Choice: class 9 ticks Option1_1, and class 3 ticks
    // Option7_2.
    if (st.SetClass >= 8 && st.SetClass <= 11) tick("Option1", st.SetClass - 8);
    if (st.SetClass >= 1 && st.SetClass <= 7) tick("Option7", st.SetClass - 1);
    if (st.FreeSetChoice >= 1 && st.FreeSetChoice <= 4) tick("Option6", st.FreeSetChoice - 1);
    if (st.KansokuType == TypeKijunten) tick("Option2", st.TsGradeChoice);
    else tick("Option5", st.AngleGradeChoice);
    Disp_Tuikai_Caption(2);
    Init_Instrument_Frame();
    Go(Tuikai_Step::Existing_Route);
    return;
  }
  // Is_Listed_Route has already failed here, so a RosenKanri.txt that exists can only record a
  // different type. Taking the name would put two survey types into one folder, so the user must
  // choose another.
  if (File_Exists(Route_Folder(st, route) + QStringLiteral("RosenKanri.txt"))) {
    Show_Message(QStringLiteral("別の観測タイプで使用済みです。変更してください。"));
    return;
  }
  st.RouteName = route;
  st.RouteExists = 0;
  Tell_If_Refused(Site_Make_Folder(GenbaFolder, Route_Folder(st, route)));
  Go(Tuikai_Step::New_Route);
  Prepare_Class_Frame();
}

// Sets the class page to its starting state for a new route. 基準点測量 shows its own four classes in
// Frame3; the other types start from 甲３ and leave the visible grades to Set_Class_Options.
void frmTuikai::Prepare_Class_Frame() {
  auto tick = [this](const char* prefix, int index) {
    widget::Set_Value(W(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(index).toLatin1().constData()), 1);
  };
  // Both grade buttons are shown again first, because Set_Class_Options may have hidden either one
  // for an earlier type or class, and several of its branches only hide.
  for (const char* o : {"Option5_0", "Option5_1"}) W(o)->setVisible(true);
  if (st.KansokuType == TypeKijunten) {
    for (const char* f : {"Frame10", "Frame11", "Frame12", "Frame4"}) Show_Frame(f, false);
    Show_Frame("Frame3", true);
    // The grade of the route's class; any other class is ４級基準点.
    if (st.SetClass < 8 || st.SetClass > 10) st.SetClass = 11;
    // Class 9 gives index 1, the one class that also shows the instrument grade in Frame4; for the
    // others the grade is reset to 0.
    const int grade = st.SetClass - 8;
    tick("Option1", grade);
    Show_Frame("Frame4", grade == 1);
    if (grade != 1) st.TsGradeChoice = 0;
    tick("Option5", std::min<int>(st.TsGradeChoice, 1));
    return;
  }
  Show_Frame("Frame3", false);
  Show_Frame("Frame4", false);
  Show_Frame("Frame10", true);
  // 甲３ preselected, with its angle precision.
  st.SetClass = 3;
  tick("Option7", 2);
  // Must follow the tick above, as it takes the class from the buttons.
  Set_Class_Options();
  // 図根三角測量 has no class to choose, so its frames are hidden and the first grade is fixed. The 3
  // left in SetClass is provisional: Read_Class_Choice replaces it with ClassSankaku when the page
  // is confirmed.
  if (st.KansokuType == TypeZukonSankaku) {
    Show_Frame("Frame12", false);
    Show_Frame("Frame11", false);
    st.AngleGradeChoice = 0;
    tick("Option5", 0);
  }
}

void frmTuikai::CmdCancel3_Click() {
  Go(Tuikai_Step::Route_Cancel);
}

// Previews the regulation for the ticked class. The choice goes into st but is not written to the
// route's files; cmdOK_Click does that.
void frmTuikai::cmdKakunin_Click() {
  Read_Class_Choice();
  Disp_Tuikai_Caption(1);
}

void frmTuikai::cmdOK_Click() {
  Read_Class_Choice();
  Disp_Tuikai_Caption(2);
  // A class whose set counts name no programme cannot be observed.
  if (Load_Seido_Table(st) == Seido_Load::Uncovered) {
    Show_Message(UncoveredProgramMessage);
    return;
  }
  // A missing table is only reported and the route is still saved. Manual observation can go on
  // without it, while cmdOK4_Click refuses to start an automatic one.
  if (!st.SeidoLoaded) Show_Message(NoSeidoTableMessage);
  Save_Rosen_Kanri(st);
  Save_Ts_Kanri(st);
  Init_Instrument_Frame();
  Go(Tuikai_Step::Class_Ok);
}

// Takes over the conditions and opens a station. It stores the instrument page in the shared
// observation values, arranges the buttons for manual or automatic work, resets the grid and
// station state, and proposes the station and target names. The two refusals in the automatic
// branch come before Go, so the dialog stays on this page.
void frmTuikai::cmdOK4_Click() {
  for (const char* b : {"LSokutei", "LTouroku"}) W(b)->setVisible(false);
  const QDate date = QDate::fromString(T("TxtDate"), QStringLiteral("yy/MM/dd"));
  // A text that is not a real date, such as 24/02/30, is kept as typed and not replaced.
  ObsDate = date.isValid() ? date.toString(QStringLiteral("yy/MM/dd")) : T("TxtDate");
  ObsWeather = Byte(std::max(0, widget::List_Index(W("cmdtenkou"))));
  ObsWind = Byte(std::max(0, widget::List_Index(W("cmbkaze"))));
  TsName = T("TexTsName");
  InstrumentNumber = T("TxtTsNo");
  ObsObserver = T("TxtTsMan");
  ObsTemperature = T("txtKion");
  ObsPressure = T("txtKiatu");
  ObsPpm = T("txtPPm");
  // The left edge of cmdBS is the anchor for the whole button row. The buttons are placed from it
  // afresh on every call, so opening station after station does not make them drift.
  const int bs_left = W("cmdBS")->x();
  for (const char* b : {"cmdKansokuTS", "cmdKanTouroku", "CmdTourokuTs"}) W(b)->move(bs_left, W(b)->y());
  // 半対回終了 keeps its own place, right of 測定 and 登録 on the same row:
  // on top of 測定 a click meant to measure would end the half-set.
  W("cmdTuikai")->move(std::max(W("cmdTuikai")->x(), bs_left + Twips_To_Pixels(1780)), W("cmdTuikai")->y());
  W("cmdTuikai")->setEnabled(true);
  for (const char* b : {"TextPrz", "Label17", "ComboPrizum"}) W(b)->setVisible(false);
  widget::Set_Value(W("Check1"), TuikaiNoBsDistance);
  // With the measure button in use there are two steps, 測定 and then 登録, and 登録 stays disabled
  // until there is something to register. Without it CmdTourokuTs alone is offered, enabled from
  // the start.
  if (!Is_Automatic_Mode()) {
    Set_T("cmdTuikai", QStringLiteral("半対回終了"));
    if (TuikaiMeasureButton == 1) {
      W("cmdKansokuTS")->setVisible(true), W("cmdKansokuTS")->setEnabled(true);
      W("cmdKanTouroku")->setVisible(true);
      W("CmdTourokuTs")->setVisible(false);
    } else {
      W("cmdKansokuTS")->setVisible(false), W("cmdKanTouroku")->setVisible(false);
      W("CmdTourokuTs")->setVisible(true), W("CmdTourokuTs")->setEnabled(true);
    }
    W("cmdTuikai")->setVisible(false), W("cmdBS")->setVisible(false);
    W("cmdKanTouroku")->setEnabled(false);
  } else {
    // HSetCount is below 1 for a half-set, which has no second face to turn to automatically.
    if (st.HSetCount < 1) {
      Show_Message(QStringLiteral("半対回では、自動対回はできません。"));
      return;
    }
    if (!st.SeidoLoaded) {
      Show_Message(NoSeidoTableMessage);
      return;
    }
    Set_T("Label21", Option_Index("Option3", 3) == 0 ? QStringLiteral("全自動対回") : QStringLiteral("半自動対回"));
    W("Label21")->setVisible(true);
    // All are hidden first, since an earlier manual station may have left some showing; those
    // needed are switched on below.
    for (const char* b : {"cmdKansokuTS", "LSokutei", "cmdKanTouroku", "LTouroku", "cmdTuikai", "CmdTourokuTs"})
      W(b)->setVisible(false);
    if (TuikaiMeasureButton == 1) {
      W("cmdBS")->setVisible(true);
    } else {
      W("CmdTourokuTs")->setVisible(true), W("CmdTourokuTs")->setEnabled(true);
      W("cmdBS")->setVisible(false);
    }
    W("cmdBS")->setEnabled(true);
    W("cmdKanTouroku")->setVisible(true), W("cmdKanTouroku")->setEnabled(false);
    W("LTouroku")->setEnabled(false);
    Set_T("cmdTuikai", QStringLiteral("自動対回　開始"));
    // By family: 測距なし off when the observer's sights are collimated and
    // measured with distance, and the prism list to choose the constant from.
    if (const Tuikai_Auto_Record* f = Current_Auto_Record()) {
      if (f->check3_measures_distance && Checked("Check3")) widget::Set_Value(W("Check1"), 0);
      if (f->prism_choice && Checked("Check4")) W("Label17")->setVisible(true), W("ComboPrizum")->setVisible(true);
    }
  }
  // Side by side from the left edge: the measure (or backsight, or large
  // register) button, the register button, then the half-set end.
  W("cmdKanTouroku")->move(bs_left + Twips_To_Pixels(880), W("cmdKanTouroku")->y());
  Go(Is_Automatic_Mode() ? Tuikai_Step::Automatic_Start : Tuikai_Step::Manual_Start);
  Init_Kansoku_Grid();

  st.SeihanMode = Checked("ChkSeihan") ? 1 : 0;
  st.Start_Station();
  for (const char* w : {"Label20_0", "txtKyori1", "Label20_1", "txtKyori2", "Check1", "Label19", "txtVerti"})
    W(w)->setVisible(true);
  // The button stays hidden when a station opens, in both modes; above only its text and place are
  // prepared.
  W("cmdTuikai")->setVisible(false);
  widget::Clear_List(W("List2"));
  TsReplyCount = 0;
  // With DSetCount below 1 there is no second distance to enter, so its field goes.
  if (st.DSetCount < 1) W("Label20_1")->setVisible(false), W("txtKyori2")->setVisible(false);
  // Renewed because SeihanMode, just read from the box, can switch the title to its 放射正反 form.
  Disp_Tuikai_Caption(2);

  QString target;
  // The first name that applies wins: one reserved for the next target, then 001 when there is no
  // current point. After that the half-set programme moves on to the name following the current
  // point, while the others offer the current point again.
  if (!st.NextTargetName.isEmpty()) target = st.NextTargetName;
  else if (CurPointName.isEmpty()) target = QStringLiteral("001");
  else if (st.SetProgram == HalfSetProgram) target = Get_Next_Point_Name(CurPointName);
  else target = CurPointName;
  Set_T("txtTen", target);
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  Close_Station_Link();
  Set_T("txtKikai", st.NextStationName.isEmpty() ? opening_station_ : st.NextStationName);
  widget::Set_Focus(W("txtKikai"));
  PicMain->Redraw();
  // What follows concerns the large buttons of manual work; the automatic branch has already
  // hidden them.
  if (Is_Automatic_Mode()) return;
  QWidget* m = W("LSokutei");
  QWidget* r = W("LTouroku");
  m->move(int(SubMeasureButtonLeft), int(SubMeasureButtonTop));
  r->move(int(SubRegisterButtonLeft), int(SubRegisterButtonTop));
  if (BigButtons != 1) {
    m->setVisible(false), r->setVisible(false);
  } else if (TuikaiMeasureButton == 1) {
    // Same rule as for the small buttons: 登録 waits for a measurement.
    m->setVisible(true), m->setEnabled(true), r->setVisible(true), r->setEnabled(false);
  } else {
    r->setVisible(true), r->setEnabled(true), m->setVisible(false);
  }
  Set_Back_Color(m, MeasureButtonColor);
  Set_Back_Color(r, RegisterButtonColor);
}

void frmTuikai::CmdCancel4_Click() {
  W("Label21")->setVisible(false);
  Go(Tuikai_Step::Instrument_Cancel);
  // The pending directions of an abandoned station go; nothing else in the set folder.
  if (File_Exists(Dummy_Path(st))) New_File_Open(st);
}

void frmTuikai::CmdCancel5_Click() { reject(); }

// ---- Ending a station.

void frmTuikai::Back_To_Conditions() {
  Go(Tuikai_Step::Back_To_Instrument);
  Close_Station_Link();
  Init_Instrument_Frame();
}

void frmTuikai::cmdCancel9_Click() {
  if (st.SetProgram == HalfSetProgram) {
    PlayBeep_Note(63, 0);
    if (Ask_Message(QStringLiteral("観測を終了しますか。") + CrLf + CrLf + QStringLiteral("データは保存されます。"),
                    MsgYesNo) != AnsYes)
      return;
    QString station = T("txtKikai");
    // Leaves the station open with its directions untouched, so the name can be entered and the
    // command repeated.
    if (station.isEmpty()) {
      Show_Message(QStringLiteral("器械点名を入力してください。"));
      return;
    }
    QString source = Dummy_Path(st), target;
    const bool written = Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".kvt"));
    st.ObsFilePath = target;
    // 正反 data is converted and judged before it is registered, so the result frame opens and the
    // user decides there; plain half-set data is registered at once further down.
    if (written && st.SeihanMode == 1) {
      st.NextTargetName.clear();
      const QString converted = Convert_Seihan_Kvt(target);
      st.ObsFilePath = converted;
      Go(Tuikai_Step::Sets_Done);
      Set_T("CmdEnd3", QStringLiteral("破　棄"));
      W("CmdRouroku")->setVisible(true);
      // Lets the result frame paint before the judgement starts.
      Pump_Events();
      const bool judged = !converted.isEmpty() && Seido_kakunin(converted);
      // After a successful conversion the .kvt file is only an intermediate and is removed. If
      // conversion failed, giving an empty path, it stays, as it is then the only file made from
      // the observation.
      if (!converted.isEmpty()) Tell_If_Refused(Site_Remove(GenbaFolder, target));
      // Stays in the result frame, where CmdRouroku_Click registers the file named in ObsFilePath
      // and CmdEnd3_Click deletes it.
      if (judged) return;
      return Back_To_Conditions();
    }
    if (written) CmdRouroku_Click();
    else Back_To_Conditions();
    return;
  }
  PlayBeep_Note(62, 0);
  const int answer = Ask_Message(QStringLiteral("対回観測を終了しますか。") + CrLf + QStringLiteral("データは失われます。") +
                                     CrLf + QStringLiteral("「いいえ」で強制保存します。"),
                                 MsgYesNoCancel);
  if (answer == AnsYes) return Back_To_Conditions();
  if (answer != AnsNo) return;
  QString station = T("txtKikai");
  if (station.isEmpty()) {
    Show_Message(QStringLiteral("器械点名を入力してください。"));
    return;
  }
  QString source = Dummy_Path(st), target;
  if (Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".kvt"))) {
    st.ObsFilePath = target;
    CmdRouroku_Click();
  } else {
    Back_To_Conditions();
  }
}

// Registers the station's file in the route and leaves the station. It serves both as the button
// of the result frame and as the direct save of cmdCancel9_Click, so ObsFilePath must be set
// before the call.
void frmTuikai::CmdRouroku_Click() {
  if (File_Exists(st.ObsFilePath)) Register_In_Route(st, st.ObsFilePath);
  Back_To_Conditions();
}

void frmTuikai::CmdSyubo_Click() {
  // The field book of the station just judged, made beside its observation
  // file and shown in the viewer as 多角・手簿 shows a field book; the
  // station stays in the result frame for 登録 or 破　棄.
  const QFileInfo file(st.ObsFilePath);
  // completeBaseName drops only the last suffix, so a dot in a point name survives: A.1.kvt gives
  // the base A.1 and the extension .kvt.
  const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
  // The field book is made from global settings, which are borrowed here and put back at the end.
  // Keep an early return out of the lines between, or the rest of the program would go on with
  // this station's path and the print mode.
  const QString kept_ext = ObsFileExt, kept_path = KvtFilePath;
  const Integer kept_mode = WorkMode;
  ObsFileExt = QLatin1Char('.') + file.suffix();
  KvtFilePath = base;
  WorkMode = ModeSyuboPrint;
  if (Services().Make_Kansoku_Syubo(base, true)) Services().Show_frmText();
  ObsFileExt = kept_ext, KvtFilePath = kept_path;
  WorkMode = kept_mode;
}

void frmTuikai::CmdEnd3_Click() {
  PlayBeep_Note(64, 0);
  if (Ask_Message(QStringLiteral("データは消去されます。") + CrLf + CrLf + QStringLiteral("宜しいですか。？"), MsgYesNo) !=
      AnsYes)
    return;
  // Deletes the file that ObsFilePath names, which after a 正反 conversion is the converted one.
  Tell_If_Refused(Site_Remove(GenbaFolder, st.ObsFilePath));
  Back_To_Conditions();
}

}  // namespace brolvex
