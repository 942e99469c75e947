/*
 * Runs the main menu window and the way from it into sites, data panels, settings dialogs and the
 * observation screen. The_Menu makes the single form; Show_Menu loads it once, shows it and
 * activates it, and the first activation may go straight on to the observation screen. The panels
 * are frames laid over each other: a button sets MenuPanel and Show_Menu_Panel shows the matching
 * frame. DataOperation and PanelSwitched then decide what closing the window means. Site and
 * settings data are shared program state, and screens the menu does not include itself are reached
 * through Services().
 */
#include "core/frmMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <utility>

#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/SettingsFile.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/frmGenbaNew.h"
#include "core/frmGenba.h"
#include "core/frmSystem.h"
#include "core/Plan_Tools.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// Owns the one menu form. It is null until The_Menu() is called and again after Unload_Menu().
std::unique_ptr<frmMenu>& Instance() {
  static std::unique_ptr<frmMenu> menu;
  return menu;
}

End_Program_Handler& End_Handler() {
  static End_Program_Handler h = [] { QCoreApplication::quit(); };
  return h;
}

// The buttons of the data-management panel that work on the open site.
const char* const SiteDataButtons[] = {"CmdSimaSave", "cmDSdSave", "cmDKVTSave", "CmdGPSSima",
                                       "CmdTopcon",   "cmdSimaLoad", "CmdKvtLoad", "CmdSDLoad"};
const char* const TransferButtons[] = {"CmdSimaJyusin", "CmdsimaSousin", "CmdTSJyusin", "CmdTSSousin"};

struct Button_Spec {
  const char* name;
  const char* caption;
};

// The work modes that are separator entries of the mode list.
bool Is_Separator_Mode(Integer mode) {
  // CmdKansoku_Click replaces these modes, so a remembered mode of 14, for instance, is not
  // carried into the observation screen.
  for (Integer m : {4, 11, 14, 19, 24, 27, 30, 33, 36, 38, 41, 48, 51})
    if (mode == m) return true;
  return false;
}

}  // namespace

// Hands back the handler that was in place, so a caller can put it back afterwards.
End_Program_Handler Set_End_Program_Handler(End_Program_Handler handler) {
  return std::exchange(End_Handler(), std::move(handler));
}

// With an empty handler installed this does nothing.
void End_Program() {
  if (End_Handler()) End_Handler()();
}

// The form is a widget, so the application object must exist before the first call. The quit
// connection sits in a static and is made once, even when the menu is unloaded and made again;
// Unload_Menu does no harm when no menu is left.
frmMenu& The_Menu() {
  if (!Instance()) {
    Instance() = std::make_unique<frmMenu>();
    // The menu goes before the application does.
    static const bool unload_at_quit =
        bool(QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { Unload_Menu(); }));
    (void)unload_at_quit;
  }
  return *Instance();
}

frmMenu* Menu_Form() { return Instance().get(); }

// References from The_Menu() and pointers from Menu_Form() dangle after this. Fetch them anew
// instead of keeping them.
void Unload_Menu() {
  Instance().reset();
}

// The callback looks the form up at each call instead of capturing it, so it survives an unload
// and reaches a menu made later.
void Install_Menu_Services() {
  Services().Enable_Menu_Buttons.Install([] {
    if (frmMenu* menu = Menu_Form()) menu->Enable_Buttons();
  });
}

frmMenu::frmMenu() {
  setObjectName(QStringLiteral("frmMenu"));
  setFont(Gothic_Font());
  setFixedSize(Twips_To_Pixels(4560), Twips_To_Pixels(6360));

  // Stacks the buttons 600 twips apart. The nine of Frame1 start at 240, so the last one spans
  // 5040 to 5580 of the 6360 available.
  const auto add_buttons = [](QWidget* frame, std::initializer_list<Button_Spec> specs, int top) {
    for (const Button_Spec& s : specs) {
      Add_Button(frame, QString::fromLatin1(s.name), QString::fromUtf8(s.caption), 240, top, 3960, 540);
      top += 600;
    }
  };

  QGroupBox* f1 = Add_Frame(this, QStringLiteral("Frame1"), QString(), 0, 0, 4560, 6360);
  add_buttons(f1,
              {{"cmdNew", "新規現場作成"},
               {"cmdOpen", "現 場 を 開 く"},
               {"CmdKansoku", "観　測　・　計　算"},
               {"CmdSima", "データ管理"},
               {"CmdData", "データ通信"},
               {"CmdLAN", "無線LAN設定"},
               {"cmdSystem", "ｼｽﾃﾑ条件１"},
               {"cmdSystem2", "ｼｽﾃﾑ条件２"},
               {"CmdEnd", "終了"}},
              240);

  QGroupBox* f2 = Add_Frame(this, QStringLiteral("Frame2"), QString(), 0, 0, 4560, 6360);
  add_buttons(f2,
              {{"CmdSimaSave", "SIMA保存"},
               {"cmDSdSave", "ＳＤ座標保存"},
               {"cmdOudan", "Yahoo 地図"},
               {"cmDKVTSave", "ＫＶＴ座標保存"},
               {"CmdTopcon", "GoogleEarth kml"},
               {"CmdGPSSima", "GPSﾛｸﾞSIMA"},
               {"cmdSimaLoad", "SIMA読込"},
               {"CmdKvtLoad", "KVT座標読込"},
               {"CmdSDLoad", "SD座標読込"},
               {"cmdKanriEnd", "終了"}},
              120);
  // Ten buttons above the site summary Frame7 (from 5160 twips down).
  {
    // At the usual spacing the tenth button would reach 6060 and cover the summary. With a height
    // of 450 and steps of 500 it spans 4620 to 5070 and ends above 5160.
    int top = 120;
    for (QPushButton* b : f2->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
      b->setGeometry(Twips_To_Pixels(240), Twips_To_Pixels(top), Twips_To_Pixels(3960), Twips_To_Pixels(450));
      top += 500;
    }
  }
  QGroupBox* f7 = Add_Frame(f2, QStringLiteral("Frame7"), QString(), 120, 5160, 4320, 1080);
  Add_Label(f7, QStringLiteral("Label5"), QStringLiteral("座標点数："), 120, 120, 4080, 270);
  Add_Label(f7, QStringLiteral("Label6"), QStringLiteral("座標系："), 120, 420, 4080, 270);
  Add_Label(f7, QStringLiteral("Label7"), QStringLiteral("データム："), 120, 720, 4080, 270);
  // Takes the same rectangle as Frame7, so the two must not be visible together; Show_Menu_Panel
  // hides this one whenever it opens the data-management panel.
  Add_Frame(f2, QStringLiteral("Frame8"), QString(), 120, 5160, 4320, 1080);

  QGroupBox* f3 = Add_Frame(this, QStringLiteral("Frame3"), QString(), 0, 0, 4560, 6360);
  add_buttons(f3,
              {{"CmdSimaJyusin", "PCから受信"},
               {"CmdsimaSousin", "PCへ送信"},
               {"CmdTSJyusin", "TSから受信"},
               {"CmdTSSousin", "TSへ送信"},
               {"cmdTusinEnd", "終了"}},
              240);
  Add_Frame(this, QStringLiteral("Frame4"), QString(), 0, 0, 4560, 6360);
  Add_Frame(this, QStringLiteral("Frame5"), QString(), 0, 0, 4560, 6360);
  // Hidden explicitly, so that showing the window brings up Frame1 alone.
  for (const char* f : {"Frame2", "Frame3", "Frame4", "Frame5"}) Control<QWidget>(this, QString::fromLatin1(f))->hide();

  // The background buffer of the plan, saved with the site.
  auto* picb = new QLabel(this);
  picb->setObjectName(QStringLiteral("Picb"));
  picb->hide();
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);

  // Finds each button by its object name, so a name here must match the one in the lists above
  // exactly.
  const auto on = [this](const char* name, void (frmMenu::*handler)()) {
    connect(Control<QPushButton>(this, QString::fromLatin1(name)), &QPushButton::clicked, this,
            [this, handler] { (this->*handler)(); });
  };
  on("cmdNew", &frmMenu::cmdNew_Click);
  on("cmdOpen", &frmMenu::cmdOpen_Click);
  on("CmdKansoku", &frmMenu::CmdKansoku_Click);
  on("CmdSima", &frmMenu::CmdSima_Click);
  on("CmdData", &frmMenu::CmdData_Click);
  on("CmdLAN", &frmMenu::CmdLAN_Click);
  on("cmdSystem", &frmMenu::cmdSystem_Click);
  on("cmdSystem2", &frmMenu::cmdSystem2_Click);
  on("CmdEnd", &frmMenu::CmdEnd_Click);
  on("cmdKanriEnd", &frmMenu::cmdKanriEnd_Click);
  on("cmdTusinEnd", &frmMenu::cmdTusinEnd_Click);
  // Comes last, when the frames and buttons built above exist for the panels to attach to.
  Services().Attach_Data_Panels(this);
}

// loaded_ is set before the load, so a nested call does not load twice. show() must come before
// the activation: that may enter the observation screen and hide the menu, and a later show()
// would bring it back.
void frmMenu::Show_Menu() {
  if (!loaded_) {
    loaded_ = true;
    Form_Load();
  }
  show();
  Form_Activate();
}

void frmMenu::Form_Load() {
  move(0, 0);
  PanelSwitched = 0;
  setWindowTitle(Version_Caption());
  Control<QWidget>(this, QStringLiteral("CmdKansoku"))->setEnabled(false);
  Install_Menu_Services();

  // Start values come first, so that what the settings file holds replaces them and not the other
  // way round.
  Set_Start_Values();
  if (AppFolder.isEmpty()) AppFolder = QCoreApplication::applicationDirPath();
  // Both folders end in a slash so that a name can be appended directly: "/opt/app" becomes
  // "/opt/app/".
  if (!AppFolder.endsWith(QLatin1Char('/'))) AppFolder += QLatin1Char('/');
  Reset_Quick_Sima();
  Load_Settings_Ini();
  // Without a data folder the sites live in the program folder, or in the
  // user's own folder where the program may not write in its folder.
  DataFolder = Data_Folder_Or_Default(DataFolder);
  if (!DataFolder.endsWith(QLatin1Char('/'))) DataFolder += QLatin1Char('/');
  PlayBeep(3);
  Services().Remember_Printer();
  Services().Load_Line_Symbols();
}

// Also called by the buttons after their dialogs close, so the paper orientation and plan rotation
// (a quarter turn) are reset each time. The part below the MenuActivated test runs just once.
void frmMenu::Form_Activate() {
  PaperOrientation = 2;
  ZuRotation = Pi * 0.5;
  ZuRotateSet = 0;
  if (MenuActivated != 0) return;
  // Set before the reopen is tried, so a site that cannot be reopened is not tried again after the
  // next dialog.
  MenuActivated = 1;
  if (!Can_Reopen_Last_Genba()) return;
  Reopen_Last_Genba();
  setWindowTitle(Site_Caption());
  Services().Enable_Menu_Buttons();
  CmdKansoku_Click();
}

void frmMenu::Enable_Buttons() {
  Control<QWidget>(this, QStringLiteral("CmdKansoku"))->setEnabled(true);
  Control<QWidget>(this, QStringLiteral("CmdSima"))->setEnabled(true);
}

// The question about saving comes before the dialog, while the site now open is still the current
// one.
void frmMenu::cmdNew_Click() {
  Ask_Save_Genba();
  GenbaDialogKind = 0;
  KirokuboFileCount = 0;
  KirokuboFileIndex = 0;
  Show_frmGenbaNew(this);
  Form_Activate();
}

void frmMenu::cmdOpen_Click() {
  Ask_Save_Genba();
  GenbaDialogKind = 0;
  KirokuboFileCount = 0;
  KirokuboFileIndex = 0;
  Show_frmGenba(this);
  Form_Activate();
}

// Settles on a usable work mode before entering. Without points, or with a separator entry as the
// mode, it falls back to ModeCoordInput; a remembered GPS replay becomes GPS measurement.
void frmMenu::CmdKansoku_Click() {
  AutoSaveCounter = 0;
  if (PointCount == 0) WorkMode = ModeCoordInput;
  if (Is_Separator_Mode(WorkMode)) WorkMode = ModeCoordInput;
  if (WorkMode == ModeGpsReplay) WorkMode = ModeGpsMeasure;
  Enter_Observation_Screen(WorkMode);
  // Must follow the entry, which sets the station, backsight and target indexes to 0 and would
  // wipe a setup restored earlier.
  Services().Restore_Last_Station_Setup();
}

void frmMenu::Enter_Observation_Screen(Integer mode) {
  WorkMode = mode;
  DataOperation = 0;
  // Brings the lots in memory into line with ShowLots. They are loaded when wanted and none are
  // held, dropped when not wanted, and left alone otherwise, so entering again does not reload
  // them.
  if (ShowLots == 1 && KakutiVertexTotal == 0) {
    Services().Load_All_Kakuti();
  } else if (ShowLots != 1 && KakutiVertexTotal > 0) {
    Clear_Site_Data(Site_Data::Lots);
    KakutiVertexTotal = 0;
    KakutiCount = 0;
  }
  PlanTool = ToolNone;
  StationIndex = BacksightIndex = TargetIndex = 0;
  Set_Hourglass(0);
  // Until the observation screen is there the menu stays in view. Showing
  // it installs its wheel handling when the wheel option is on.
  if (!Services().Show_frmMain.Installed()) return;
  Services().Show_frmMain();
  // The menu hides after the other screen was shown, so a window is in view throughout.
  hide();
}

// Each known MenuPanel value sets all of Frame1 to Frame3, so the panel shown before does not
// matter; another value leaves the frames as they are. Having run once, it also changes what
// closing the window does, through PanelSwitched.
void frmMenu::Show_Menu_Panel() {
  PanelSwitched = 1;
  QWidget* f1 = Control<QWidget>(this, QStringLiteral("Frame1"));
  QWidget* f2 = Control<QWidget>(this, QStringLiteral("Frame2"));
  QWidget* f3 = Control<QWidget>(this, QStringLiteral("Frame3"));
  Control<QWidget>(this, QStringLiteral("CmdTopcon"))->setVisible(true);
  if (MenuPanel == 1) {
    f2->move(0, 0);
    f1->hide();
    f2->show();
    f3->hide();
    // An open site is marked by -1, so compare with that value and do not test for 1.
    const bool open = GenbaOpen == -1;
    for (const char* b : SiteDataButtons) Control<QWidget>(this, QString::fromLatin1(b))->setEnabled(open);
    Control<QWidget>(this, QStringLiteral("Frame7"))->setVisible(open);
    Control<QWidget>(this, QStringLiteral("Frame8"))->setVisible(false);
  } else if (MenuPanel == 2) {
    f3->move(0, 0);
    f1->hide();
    f3->show();
    f2->hide();
  } else if (MenuPanel == 3 || MenuPanel == 4) {
    f1->move(0, 0);
    f1->show();
    f2->hide();
    f3->hide();
  }
  TransferState = 0;
  // Ends the running data operation as far as closeEvent is concerned: the next close no longer
  // returns to a panel.
  DataOperation = 0;
  setWindowTitle(Menu_Caption());
}

void frmMenu::Frame_Set() {
  Control<QWidget>(this, QStringLiteral("Frame3"))->hide();
  QWidget* f5 = Control<QWidget>(this, QStringLiteral("Frame5"));
  f5->move(0, 0);
  f5->show();
}

void frmMenu::CmdSima_Click() {
  MenuPanel = 1;
  Show_Menu_Panel();
  Control<QLabel>(this, QStringLiteral("Label7"))->setText(QStringLiteral("データム： ") + DatumName);
  // Zone 9 reads "9系" without a local rotation and "9 任意座標系" with one.
  Control<QLabel>(this, QStringLiteral("Label6"))
      ->setText(QStringLiteral("座標系  ： ") + QString::number(CoordZone) +
                (LocalRotation != 0 ? QStringLiteral(" 任意座標系") : QStringLiteral("系")));
  Control<QLabel>(this, QStringLiteral("Label5"))->setText(QStringLiteral("座標点数： ") + QString::number(PointCount));
  PlayBeep(3);
}

void frmMenu::CmdData_Click() {
  MenuPanel = 2;
  Show_Menu_Panel();
  for (const char* b : TransferButtons) Control<QWidget>(this, QString::fromLatin1(b))->setEnabled(GenbaOpen == -1);
  PlayBeep(3);
}

void frmMenu::cmdKanriEnd_Click() {
  MenuPanel = 3;
  Show_Menu_Panel();
}

// Panels 3 and 4 show the same main buttons; the number differs by the panel that was left.
void frmMenu::cmdTusinEnd_Click() {
  MenuPanel = 4;
  Show_Menu_Panel();
}

void frmMenu::CmdLAN_Click() {
  Services().Show_frmLan();
  Form_Activate();
}

// The names cross over: this button opens frmSystem2, while cmdSystem2 opens frmSystem.
void frmMenu::cmdSystem_Click() {
  ConditionsPage = 4;
  Services().Show_frmSystem2();
  Form_Activate();
}

void frmMenu::cmdSystem2_Click() {
  ConditionsPage = 4;
  Ask_Save_Genba();
  Show_frmSystem(this);
  Form_Activate();
  // Runs after the dialog, so it acts on the DirectHandwriting value in force then; without an
  // open site there is no background to load.
  if (DirectHandwriting == 1 && GenbaOpen == -1) Load_Site_Data(Site_Data::Background);
}

// The settings are written before the question about the site, and End_Program comes last because
// the handler may end the run.
void frmMenu::CmdEnd_Click() {
  Save_Settings_Ini_Reported();
  Ask_Save_Genba();
  PlayBeep(VoiceGuideOn == 1 ? 12 : 4);
  End_Program();
}

// Tries three cases in order: a running data operation returns to its panel, a menu whose panels
// were used goes through CmdEnd_Click, and otherwise the window closes. The serial line must be
// closed before Show_Menu_Panel, which clears DataOperation.
void frmMenu::closeEvent(QCloseEvent* event) {
  setWindowTitle(Menu_Caption());
  const bool serial_transfer = DataOperation == 4 || DataOperation == 5 || DataOperation == 10 || DataOperation == 11;
  if (serial_transfer) Services().Close_CommM();
  if (DataOperation != 0) {
    // A data operation is running: back to its panel, the window stays.
    Show_Menu_Panel();
    event->ignore();
    return;
  }
  if (PanelSwitched == 1) {
    event->ignore();
    CmdEnd_Click();
    return;
  }
  // Closed before any panel was switched: the settings are written on the
  // close and again on the unload, and the program ends with its last window.
  Save_Settings_Ini_Reported();
  event->accept();
  Save_Settings_Ini();
}

}  // namespace brolvex
