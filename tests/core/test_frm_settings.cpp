// The five settings dialogs: OK stores the controls into the settings and
// writes the settings file, the close box stores nothing; then the edge
// cases of each dialog.
#include <QApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/frmConnect.h"
#include "core/frmIro.h"
#include "core/frmJkansoku.h"
#include "core/frmJkeisan.h"
#include "core/frmKansoku.h"
#include "core/frmSystem.h"
#include "platform/Twips.h"
#include "test_frm_support.h"

namespace brolvex {
namespace {

using namespace life_test;

class Frm_Settings_Test : public Lifecycle_Test {
 protected:
  // The lambda uses members declared further down, which are not yet constructed when it is
  // installed. That holds only because the chooser is called later, while a test body runs.
  Color_Chooser saved_chooser = Set_Color_Chooser([this](Long initial) {
    chooser_started_with.push_back(initial);
    return next_color;
  });
  Folder_Chooser saved_folder_chooser = Set_Folder_Chooser([this](const QString&) { return next_folder; });
  // What the colour chooser answers; std::nullopt means the user cancelled, which is also the
  // answer when a test sets nothing.
  std::optional<Long> next_color;
  // The colour each opening of the chooser started with, in order of the calls.
  std::vector<Long> chooser_started_with;
  std::optional<QString> next_folder;

  // Both lambdas hold `this`, so they must be replaced before the fixture is destroyed; otherwise
  // a later chooser call would go through a dangling pointer.
  void TearDown() override {
    Set_Color_Chooser(saved_chooser);
    Set_Folder_Chooser(saved_folder_chooser);
    Lifecycle_Test::TearDown();
  }

  // Shows the dialog with `show`, works it with `edit`, then clicks `ok` or
  // (nullptr) leaves it by its close box.
  static void Run(const std::function<void()>& show, const std::function<void(Form_Dialog&)>& edit, const char* ok) {
    // Has to exist before show() is called, because the callback works the dialog while show() is
    // still running. With `ok` null nothing is clicked here, and the closing is left to
    // Drive_Forms.
    Drive_Forms drive([&](Form_Dialog& f) {
      // Callers pass {} when there is nothing to edit; calling an empty std::function would throw.
      if (edit) edit(f);
      if (ok) Click(&f, ok);
    });
    show();
  }
};

// Finds a control by its name and reports a missing one under that name. It uses EXPECT because
// gtest's ASSERT macros return without a value and so do not compile in a function that returns a
// pointer.
template <typename W>
W* In(Form_Dialog& f, const char* name) {
  W* w = Control<W>(&f, QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// One dialog's row for the store-and-write test. `baseline` must set values that differ from those
// `edit` leads to, or the two expectations could not tell a stored setting from an untouched one.
// The functions work on the global settings, not on a copy.
struct Dialog_Case {
  const char* label;
  std::function<void()> show;
  // Object name of the button that accepts the dialog; it is not the same in every dialog ("cmdOK"
  // or "OKButton").
  const char* ok;
  // Serves twice: it prepares the settings before a run, and it overwrites them in memory before
  // the file is read back.
  std::function<void()> baseline;
  std::function<void(Form_Dialog&)> edit;
  std::function<void()> expect_stored;
  std::function<void()> expect_unchanged;
};

// The colours row keeps a reference to next_color and sets it inside its edit, so the variable
// passed in must outlive the returned rows. The fixture's member does.
std::vector<Dialog_Case> Dialog_Cases(std::optional<Long>& next_color) {
  return {
      {"system conditions", [] { Show_frmSystem(); }, "cmdOK",
       [] { AutoStartOn = 0, AutoSaveOn = 0, AutoSaveEvery = 5, WheelReverse = 0, KirokuboByDate = 0; },
       [](Form_Dialog& f) {
         In<QCheckBox>(f, "Check10")->setChecked(true);
         In<QCheckBox>(f, "Check4")->setChecked(true);
         // The setting holds the number shown in the entry, not its index: choosing index 3 is
         // expected to store 20.
         In<QComboBox>(f, "Combo1")->setCurrentIndex(3);
         In<QRadioButton>(f, "Option1(1)")->setChecked(true);
         In<QRadioButton>(f, "OptiFname2")->setChecked(true);
       },
       [] {
         EXPECT_EQ(AutoStartOn, 1);
         EXPECT_EQ(AutoSaveOn, 1);
         EXPECT_EQ(AutoSaveEvery, 20);
         EXPECT_EQ(WheelReverse, 1);
         EXPECT_EQ(KirokuboByDate, 1);
       },
       [] {
         EXPECT_EQ(AutoStartOn, 0);
         EXPECT_EQ(AutoSaveOn, 0);
         EXPECT_EQ(AutoSaveEvery, 5);
         EXPECT_EQ(WheelReverse, 0);
         EXPECT_EQ(KirokuboByDate, 0);
       }},
      {"colours", [] { Show_frmIro(); }, "cmdOK", [] { PlotColors[1] = 0x111111, PlotColors[13] = 77; },
       [&next_color](Form_Dialog& f) {
         // Must be set before Sample_Click, which asks the chooser during the call.
         next_color = 0x123456;
         // The slot is called directly with the sample widget, whose name tells it which colour to
         // change: "Text13(1)" leads to PlotColors[1]. The cast holds because this row's show
         // opens frmIro.
         static_cast<frmIro&>(f).Sample_Click(In<QWidget>(f, "Text13(1)"));
       },
       [] {
         EXPECT_EQ(PlotColors[1], 0x123456);
         // This sample was not clicked, so OK must leave its colour at the baseline value.
         EXPECT_EQ(PlotColors[13], 77);
       },
       [] { EXPECT_EQ(PlotColors[1], 0x111111); }},
      {"station information", [] { Show_frmKansoku(); }, "cmdOK",
       [] { TsName = QStringLiteral("OLD"), ObsWeather = 0, ObsPpm = QStringLiteral("5"); },
       [](Form_Dialog& f) {
         // The blanks around the name are there to be trimmed: "  SET-1 " is stored as "SET-1".
         In<QLineEdit>(f, "txtsokuki")->setText(QStringLiteral("  SET-1 "));
         In<QComboBox>(f, "cmdtenkou")->setCurrentIndex(2);
         In<QLineEdit>(f, "txtPPm")->setText(QStringLiteral("-12"));
       },
       [] {
         EXPECT_EQ(TsName, QStringLiteral("SET-1"));
         EXPECT_EQ(ObsWeather, 2);
         EXPECT_EQ(ObsPpm, QStringLiteral("-12"));
       },
       [] {
         EXPECT_EQ(TsName, QStringLiteral("OLD"));
         EXPECT_EQ(ObsWeather, 0);
         EXPECT_EQ(ObsPpm, QStringLiteral("5"));
       }},
      {"calculation conditions", [] { Show_frmJkeisan(); }, "OKButton",
       [] { ScaleFactor = 1, DistTruncate = 0, SansyaSideDecimals = 0, CoordFullDigits = 0; },
       [](Form_Dialog& f) {
         In<QLineEdit>(f, "txtScale")->setText(QStringLiteral("0.99993"));
         In<QRadioButton>(f, "Option4(1)")->setChecked(true);
         In<QRadioButton>(f, "Option5(1)")->setChecked(true);
         In<QRadioButton>(f, "OptMketa2")->setChecked(true);
       },
       [] {
         // An exact comparison of floating-point values: the typed text must give the same number
         // as the literal, and the second check of this row demands the same after a trip through
         // the settings file.
         EXPECT_EQ(ScaleFactor, 0.99993);
         EXPECT_EQ(DistTruncate, 1);
         EXPECT_EQ(SansyaSideDecimals, 1);
         EXPECT_EQ(CoordFullDigits, 1);
       },
       [] {
         EXPECT_EQ(ScaleFactor, 1);
         EXPECT_EQ(DistTruncate, 0);
         EXPECT_EQ(SansyaSideDecimals, 0);
         EXPECT_EQ(CoordFullDigits, 0);
       }},
      {"observation conditions", [] { Show_frmJkansoku(); }, "OKButton",
       [] { DistReadingCount = 2, StakeAngleUnit = 0, BsZeroSet = 0, StakeNameAffix = QStringLiteral("A"); },
       [](Form_Dialog& f) {
         // 7 is above the highest count allowed, so OK is expected to store 4.
         In<QLineEdit>(f, "txtKaisuu")->setText(QStringLiteral("7"));
         In<QRadioButton>(f, "Option8")->setChecked(true);
         In<QCheckBox>(f, "Check8")->setChecked(true);
         In<QLineEdit>(f, "txtTsName")->setText(QStringLiteral("K"));
       },
       [] {
         EXPECT_EQ(DistReadingCount, 4);
         EXPECT_EQ(StakeAngleUnit, 2);
         EXPECT_EQ(BsZeroSet, 1);
         EXPECT_EQ(StakeNameAffix, QStringLiteral("K"));
       },
       [] {
         EXPECT_EQ(DistReadingCount, 2);
         EXPECT_EQ(StakeAngleUnit, 0);
         EXPECT_EQ(BsZeroSet, 0);
         EXPECT_EQ(StakeNameAffix, QStringLiteral("A"));
       }},
  };
}

// OK writes the settings file at once: what it stored is read back from the
// file as a restart after a crash reads it. The close box stores nothing and
// writes nothing; the exit writes the file too.
TEST_F(Frm_Settings_Test, OkStoresAndWritesTheFileTheCloseBoxNeither) {
  frmMenu& menu = The_Menu();
  menu.Show_Menu();
  const std::vector<Dialog_Case> cases = Dialog_Cases(next_color);
  for (const Dialog_Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Memory and file both start from the baseline, so any difference found later comes from the
    // dialog.
    c.baseline();
    ASSERT_TRUE(Save_Settings_Ini());
    Run(c.show, c.edit, nullptr);
    c.expect_unchanged();
    // Reading the file back shows whether the close box wrote anything: memory alone would not
    // reveal a file that was changed while the settings stayed as they were.
    Load_Settings_Ini();
    c.expect_unchanged();
    Run(c.show, c.edit, c.ok);
    c.expect_stored();
    // Wipes the stored values from memory, so that what the next check finds can only have come
    // from the file. The load then brings them back, which leaves every finished row at its stored
    // values for the exit below.
    c.baseline();
    Load_Settings_Ini();
    c.expect_stored();
  }
  Click(&menu, "CmdEnd");
  EXPECT_EQ(program_ended, 1);
  // All rows are reset before the single load, so each stored value checked below must come from
  // the file written at the exit.
  for (const Dialog_Case& c : cases) c.baseline();
  Load_Settings_Ini();
  for (const Dialog_Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.expect_stored();
  }
}

TEST_F(Frm_Settings_Test, SystemDialogCorrectsWhatItShows) {
  // `every` and `folder_set` are the settings held before the dialog opens, `shown_every` is the
  // text of the combo box, and `stored_every` is the setting after OK.
  struct Case {
    const char* label;
    Byte every;
    bool folder_set;
    const char* shown_every;  // "" = nothing selected
    Byte stored_every;
  };
  const Case cases[] = {{"0 shows 10, the setting too", 0, true, "10", 10},
                        {"7 shows nothing and OK stores 0", 7, true, "", 0},
                        {"empty data folder becomes the program folder", 5, false, "5", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AutoSaveEvery = c.every;
    DataFolder = c.folder_set ? data : QString();
    QString shown;
    Run([] { Show_frmSystem(); }, [&](Form_Dialog& f) { shown = In<QComboBox>(f, "Combo1")->currentText(); }, nullptr);
    EXPECT_EQ(shown, QString::fromLatin1(c.shown_every));
    // Opening alone turns 0 into 10, while 7, which has no entry of its own, stays 7 until OK
    // stores 0 for the empty selection.
    EXPECT_EQ(AutoSaveEvery, c.every == 0 ? 10 : c.every);   // even without OK
    EXPECT_EQ(DataFolder, c.folder_set ? data : app);
    // This second opening starts from the settings the first one left, so for the first row it
    // already finds 10 rather than 0.
    Run([] { Show_frmSystem(); }, {}, "cmdOK");
    EXPECT_EQ(AutoSaveEvery, c.stored_every);
  }
  // The folder chosen in the folder dialog gets its closing "/"; a folder
  // that is not there shows the current one.
  next_folder = tmp.path() + QStringLiteral("/other");
  Run([] { Show_frmSystem(); }, [](Form_Dialog& f) { Click(&f, "cmdDir1"); }, "cmdOK");
  EXPECT_EQ(DataFolder, tmp.path() + QStringLiteral("/other/"));
  next_folder = QStringLiteral("/");  // the root already ends with "/"
  Run([] { Show_frmSystem(); }, [](Form_Dialog& f) { Click(&f, "cmdDir1"); }, "cmdOK");
  EXPECT_EQ(DataFolder, QStringLiteral("/"));
  // The setting names a missing folder before the dialog opens, so confirming without any edit is
  // enough to replace it.
  DataFolder = tmp.path() + QStringLiteral("/gone/");
  Run([] { Show_frmSystem(); }, {}, "cmdOK");
  // QDir::currentPath() returns its path without a closing slash, which is why one is added to the
  // expected value.
  EXPECT_EQ(DataFolder, QDir::currentPath() + QLatin1Char('/'));
}

TEST_F(Frm_Settings_Test, StationInformationDefaultsAndDates) {
  ObsDate = QStringLiteral("20/01/01");
  ObsTemperature.clear();
  ObsPressure.clear();
  ObsPpm.clear();
  Run([] { Show_frmKansoku(); }, {}, nullptr);
  // The expected date is fixed in the text, so the test relies on the program's clock standing at
  // 1 January 2026.
  EXPECT_EQ(ObsDate, QStringLiteral("26/01/01"));  // today's, without OK
  EXPECT_EQ(ObsTemperature, QStringLiteral("15"));
  EXPECT_EQ(ObsPressure, QStringLiteral("1024"));
  EXPECT_EQ(ObsPpm, QStringLiteral("0"));
  // A four-digit year, single digits and dashes are brought to the form yy/mm/dd. Text that is no
  // date, and 30 February, which does not exist, give today's date and not the one stored by the
  // row before.
  const struct {
    const char* typed;
    const char* stored;
  } dates[] = {{"2026/2/3", "26/02/03"}, {"99-12-31", "99/12/31"}, {"not a date", "26/01/01"}, {"26/02/30", "26/01/01"}};
  for (const auto& d : dates) {
    SCOPED_TRACE(d.typed);
    Run([] { Show_frmKansoku(); },
        [&](Form_Dialog& f) { In<QLineEdit>(f, "txtnenn")->setText(QString::fromUtf8(d.typed)); }, "cmdOK");
    EXPECT_EQ(ObsDate, QString::fromLatin1(d.stored));
  }
}

TEST_F(Frm_Settings_Test, CalculationConditions) {
  ScaleFactor = 0.99993;
  VertAngleCorrect = 1;
  CurvRefrCorrect = 1;
  // This count and the page below are set to values other than 0 so that a reset shows: the close
  // box must keep both, OK must set both to 0.
  SelectedCount = 4;
  ConditionsPage = 13;
  QString shown;
  Run([] { Show_frmJkeisan(); }, [&](Form_Dialog& f) { shown = In<QLineEdit>(f, "txtScale")->text(); }, nullptr);
  // The factor is shown with six decimals, so 0.99993 gains a closing zero.
  EXPECT_EQ(shown, QStringLiteral("0.999930"));
  EXPECT_EQ(SelectedCount, 4);
  EXPECT_EQ(ConditionsPage, 13);
  Run([] { Show_frmJkeisan(); }, [](Form_Dialog& f) { In<QLineEdit>(f, "txtheikin")->setText(QStringLiteral("abc")); },
      "OKButton");
  // Text that is not a number counts as 0 and does not stop OK.
  EXPECT_EQ(MeanElevation, 0);
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(ConditionsPage, 0);
  // The hidden correction boxes keep their settings.
  EXPECT_EQ(VertAngleCorrect, 1);
  EXPECT_EQ(CurvRefrCorrect, 1);
}

// The route page shows the conditions held, each count of decimals and the
// kind of route as its own option, and a route without a station pitch its
// defaults; the point page lists the name filter's characters and deletes
// the chosen ones, the last one too.
TEST_F(Frm_Settings_Test, RouteAndPointPagesShowWhatIsHeld) {
  const struct {
    Integer chainage;
    Byte width, river;
    // The options expected to be on, in the order of the three settings. Chainage decimals 0, 1, 2
    // give Option14, 15, 16; width decimals 0, 1 give Option2, 3; the river flag 0, 1 gives
    // Option4, 5.
    const char* checked[3];
  } cases[] = {
      {0, 0, 0, {"Option14", "Option2", "Option4"}},
      {1, 1, 1, {"Option15", "Option3", "Option5"}},
      {2, 0, 1, {"Option16", "Option2", "Option5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chainage);
    ChainageDecimals = c.chainage;
    WidthDecimals = c.width;
    RosenIsRiver = c.river;
    // A pitch of 0 means the route has none, so the page shows its defaults: 20, "NO." and 1. The
    // default replaces even the 7 set below as the first IP number.
    StationPitch = 0;
    FirstIpNo = 7;
    // Chooses the page the dialog opens on: 10 gives the route page, and 14 further down gives the
    // point page.
    ConditionsPage = 10;
    Run([] { Show_frmConnect(); },
        [&](Form_Dialog& f) {
          EXPECT_EQ(f.windowTitle(), QStringLiteral("路線計算条件"));
          for (const char* name : c.checked) EXPECT_TRUE(In<QRadioButton>(f, name)->isChecked()) << name;
          EXPECT_EQ(In<QLineEdit>(f, "txtSta")->text(), QStringLiteral("20"));
          EXPECT_EQ(In<QLineEdit>(f, "txtRname")->text(), QStringLiteral("NO."));
          EXPECT_EQ(In<QLineEdit>(f, "txtIpNo")->text(), QStringLiteral("1"));
        },
        nullptr);
  }
  PrefixFilter = QStringLiteral("ABC");
  ConditionsPage = 14;
  QStringList left;
  Run([] { Show_frmConnect(); },
      [&](Form_Dialog& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("点表示条件"));
        auto* list = In<QListWidget>(f, "List1");
        // Leaves only the lambda when it fails; `left` then stays empty and the check after Run
        // fails as well.
        ASSERT_EQ(list->count(), 3);
        list->item(0)->setSelected(true);
        // Two rows that are not neighbours are selected. Removing "A" moves "C" from row 2 to row
        // 1, so a deletion that relied on the old row numbers would miss it; only "B" may remain.
        list->item(2)->setSelected(true);
        Click(&f, "CmdDel");
        // The texts are copied while the dialog is open, since the check runs after it has closed.
        for (int i = 0; i < list->count(); ++i) left << list->item(i)->text();
      },
      nullptr);
  EXPECT_EQ(left, QStringList{QStringLiteral("B")});
}

TEST_F(Frm_Settings_Test, ObservationConditionsRepeatCount) {
  // The stored count is kept between 1 and 4: 7 becomes 4, 0 and -2 become 1, and 3 stays. Empty
  // text and "x" count as 0 and so become 1 too.
  const struct {
    const char* typed;
    Byte stored;
  } counts[] = {{"7", 4}, {"0", 1}, {"", 1}, {"3", 3}, {"-2", 1}, {"x", 1}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.typed);
    Run([] { Show_frmJkansoku(); },
        [&](Form_Dialog& f) { In<QLineEdit>(f, "txtKaisuu")->setText(QString::fromUtf8(c.typed)); }, "OKButton");
    EXPECT_EQ(DistReadingCount, c.stored);
  }
  DistReadingCount = 0;
  Run([] { Show_frmJkansoku(); }, {}, nullptr);
  EXPECT_EQ(DistReadingCount, 1);  // corrected at the opening
}

TEST_F(Frm_Settings_Test, F9ModesAndCaptions) {
  EXPECT_EQ(Measure_Mode_List(15),
            (QStringList{QStringLiteral("SET"), QStringLiteral("ｺｰｽ 1mm"), QStringLiteral("ｺｰｽ10mm"), QStringLiteral("ﾌｧｲﾝ1mm")}));
  EXPECT_EQ(Measure_Mode_List(3).back(), QStringLiteral("FAST"));
  // Installed only after the check above, because the target list changes the result: the last
  // entry for model 3 is "FAST" without it and "GPR1" with it.
  Services().Load_Leica_Target_List.Install([] { return QStringList{QStringLiteral("GPR1")}; });
  EXPECT_EQ(Measure_Mode_List(3).back(), QStringLiteral("GPR1"));
  EXPECT_EQ(Measure_Mode_List(25).size(), 22);
  // Short items are their own caption. In the two longer ones the caption is what follows the
  // first six characters; in half-width kana the voicing marks count as characters, so ﾌﾟﾘｽﾞﾑ is
  // six long and leaves " -30".
  const struct {
    const char* item;
    const char* caption;
  } captions[] = {{"精密", "精密"}, {"ﾌﾟﾘｽﾞﾑ -30", " -30"}, {"360°   0", " 0"}, {"HVS", "HVS"}};
  for (const auto& c : captions) EXPECT_EQ(F9_Caption(QString::fromUtf8(c.item)), QString::fromUtf8(c.caption)) << c.item;

  // Model 15 with a stored mode beyond its list: item 3 is shown, the
  // setting stays until an item is chosen.
  TsModel = 15;
  // Model 15 has four modes, 0 to 3, so 5 lies beyond the list, while the 1 set below is a valid
  // mode.
  RadialF9Mode = 5;
  StakeF9Mode = 1;
  Run([] { Show_frmJkansoku(); },
      [](Form_Dialog& f) {
        In<QTabBar>(f, "TabStrip1")->setCurrentIndex(4);
        EXPECT_EQ(In<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("ﾌｧｲﾝ1mm"));
        EXPECT_EQ(In<QComboBox>(f, "Combo2")->currentIndex(), 1);
        EXPECT_EQ(RadialF9Mode, 5);
        // Changes the selection, which stores mode 2 and the caption "10mm", cut from "ｺｰｽ10mm",
        // without waiting for OK.
        In<QComboBox>(f, "Combo2")->setCurrentIndex(2);
      },
      nullptr);
  // Chosen on the tab: kept although the dialog was closed without OK.
  EXPECT_EQ(RadialF9Mode, 5);
  EXPECT_EQ(StakeF9Mode, 2);
  EXPECT_EQ(StakeF9Caption, QStringLiteral("10mm"));
  // Picking the item already shown chooses it too.
  RadialF9Caption.clear();
  Run([] { Show_frmJkansoku(); },
      [](Form_Dialog& f) {
        In<QTabBar>(f, "TabStrip1")->setCurrentIndex(4);
        QComboBox* radial = In<QComboBox>(f, "Combo1");
        // The box already stands on item 3, and setting the same index again makes Qt send no
        // signal. A user who picks the current item does cause activated(), so it is sent by hand.
        emit radial->activated(radial->currentIndex());
      },
      nullptr);
  // The out-of-range 5 gives way to the item shown, 3, now that it has been chosen.
  EXPECT_EQ(RadialF9Mode, 3);
  EXPECT_EQ(RadialF9Caption, QStringLiteral("ﾝ1mm"));
  EXPECT_EQ(StakeF9Mode, 2);
  EXPECT_EQ(StakeF9Caption, QStringLiteral("10mm"));
  TsModel = 0;
}

TEST_F(Frm_Settings_Test, ColourPicking) {
  PlotColors[2] = 5;
  RosenColors[0] = 6;
  // -1 is not a colour the test expects, so the later check can tell a call with black, which is
  // 0, from no call at all.
  Long recolored = -1;
  Services().Recolor_Cad_Lines.Install([&](Long color) { recolored = color; });
  next_color = 0xABCDEF;
  Run([] { Show_frmIro(); },
      [&](Form_Dialog& f) {
        auto& iro = static_cast<frmIro&>(f);
        iro.Command3_Click();  // nothing picked yet: black
        EXPECT_EQ(recolored, 0);
        iro.Sample_Click(In<QWidget>(f, "Text13(2)"));
        // Changing the tab is what stores the pick here: the dialog is then closed without OK, yet
        // PlotColors[2] must hold the new colour.
        In<QTabBar>(f, "TabStrip1")->setCurrentIndex(4);  // stores what was picked
        next_color = std::nullopt;                          // the chooser cancelled
        iro.Sample_Click(In<QWidget>(f, "Text13(20)"));
      },
      nullptr);
  EXPECT_EQ(PlotColors[2], 0xABCDEF);
  // A cancelled chooser leaves the colour as it was.
  EXPECT_EQ(RosenColors[0], 6);
  // The chooser opens with the colour chosen last.
  ASSERT_EQ(chooser_started_with.size(), 2u);
  EXPECT_EQ(chooser_started_with[1], 0xABCDEF);
}

// A held choice beyond its list shows no entry (not the first one); OK then
// stores the first for the PDA kind and keeps the held weather and wind.
TEST_F(Frm_Settings_Test, AHeldChoiceBeyondItsListShowsNone) {
  struct Case {
    const char* label;
    std::function<void()> show;
    // Points at the global setting itself, so one loop can set and check settings of different
    // dialogs.
    Byte* held;
    Byte value;
    const char* combo;
    const char* shown;  // "" = nothing selected
    Byte stored;
  };
  // Each setting is tried with its last valid index and with the next one. Beyond the list the
  // combo box is empty: OK turns PDA kind 3 into 0, but weather 4 and wind 5 stay as held.
  const Case cases[] = {
      {"PDA kind, last entry", [] { Show_frmSystem(); }, &PdaKind, 2, "cmbPda", "h2210,h5550", 2},
      {"PDA kind beyond the list", [] { Show_frmSystem(); }, &PdaKind, 3, "cmbPda", "", 0},
      {"weather, last entry", [] { Show_frmKansoku(); }, &ObsWeather, 3, "cmdtenkou", "雪", 3},
      {"weather beyond the list", [] { Show_frmKansoku(); }, &ObsWeather, 4, "cmdtenkou", "", 4},
      {"wind, last entry", [] { Show_frmKansoku(); }, &ObsWind, 4, "cmbkaze", "強風", 4},
      {"wind beyond the list", [] { Show_frmKansoku(); }, &ObsWind, 5, "cmbkaze", "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    *c.held = c.value;
    // Neither a valid index nor Qt's -1 for no selection, so the check fails if the callback never
    // ran.
    int index = -2;
    QString text;
    Run(c.show,
        [&](Form_Dialog& f) {
          index = In<QComboBox>(f, c.combo)->currentIndex();
          text = In<QComboBox>(f, c.combo)->currentText();
        },
        "cmdOK");
    EXPECT_EQ(text, QString::fromUtf8(c.shown));
    // An empty `shown` begins with the terminating zero, which selects -1; otherwise the index
    // must equal the value held.
    EXPECT_EQ(index, *c.shown ? int(c.value) : -1);
    EXPECT_EQ(*c.held, c.stored);
  }
}

// The station information dialog opens at the top left of the screen, each
// caption 60 twips below the top of the box it names.
TEST_F(Frm_Settings_Test, StationInformationOpensTopLeftWithCaptionsBesideTheirBoxes) {
  const char* boxes[] = {"txtsokuki", "txthyou", "txtkansoku", "txtnenn", "cmdtenkou",
                         "cmbkaze",   "txtKion", "txtKiatu",   "txtPPm"};
  Run([] { Show_frmKansoku(); },
      [&](Form_Dialog& f) {
        EXPECT_EQ(f.pos(), QPoint(0, 0));
        for (const char* box : boxes) {
          SCOPED_TRACE(box);
          const QWidget* b = In<QWidget>(f, box);
          // Kept in a named variable because In receives only a pointer into it.
          const QByteArray caption = QByteArray("lbl_") + box;
          const QWidget* l = In<QWidget>(f, caption.constData());
          EXPECT_EQ(l->y() - b->y(), Twips_To_Pixels(60));
          // The right edge of the caption must end before the box begins, so a longer caption text
          // cannot run into its box.
          EXPECT_LT(l->x() + l->width(), b->x());
        }
      },
      nullptr);
}

// The mirror and detail check boxes belong to the stake-out tab: shown with
// it, hidden with the batter-board tab.
TEST_F(Frm_Settings_Test, StakeOutCheckBoxesShowWithTheirTab) {
  Run([] { Show_frmIro(); },
      [&](Form_Dialog& f) {
        // The order matters: tab 1 shows the boxes first, so tab 2 has something to hide, and tab
        // 0 checks that they stay hidden.
        const struct {
          int tab;
          bool shown;
        } tabs[] = {{1, true}, {2, false}, {0, false}};
        for (const auto& t : tabs) {
          SCOPED_TRACE(t.tab);
          In<QTabBar>(f, "TabStrip1")->setCurrentIndex(t.tab);
          // isVisible() is true only while the parent windows are shown as well, so this must be
          // asked while the dialog is open.
          EXPECT_EQ(In<QWidget>(f, "chkMirror")->isVisible(), t.shown);
          EXPECT_EQ(In<QWidget>(f, "chkDetail")->isVisible(), t.shown);
        }
      },
      nullptr);
}

}  // namespace
}  // namespace brolvex
