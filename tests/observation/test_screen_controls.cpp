// Controls of the observation screen driven as the user drives them: the
// floating buttons dragged and clicked, and the drop-down of the measurement
// mode list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "core/Work_Mode_Constants.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "plan/frmLine.h"
#include "platform/User_Settings.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

using Screen_Controls = Screen_Test;

// Press, optionally move, and release the left button on a control, at
// points given in its own pixels.
void Press_Release(QWidget* w, QPoint press, QPoint release, bool move) {
  auto send = [w](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
  if (move) send(QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
}

TEST_F(Screen_Controls, FloatingButtonDragMovesItAndAClickActs) {
  frmMain& s = Open(ModeRadial);
  auto* line = s.Ctl<QPushButton>("LLine");
  auto* trv = s.Ctl<QCheckBox>("CheckTrv");
  line->move(100, 100);
  line->show();
  const bool before = trv->isChecked();
  // Dragged by 30, 20 pixels: the button follows the pointer, its place is
  // kept for the settings, and the release does not also click it.
  Press_Release(line, QPoint(10, 10), QPoint(40, 30), true);
  EXPECT_EQ(line->pos(), QPoint(130, 120));
  EXPECT_EQ(LineButtonLeft, 130);
  EXPECT_EQ(LineButtonTop, 120);
  EXPECT_EQ(trv->isChecked(), before);
  // Pressed and released without a move: a click, where it stands.
  Press_Release(line, QPoint(10, 10), QPoint(10, 10), false);
  EXPECT_NE(trv->isChecked(), before);
  EXPECT_EQ(line->pos(), QPoint(130, 120));
  // A move within one press still counts as a drag, however small.
  Press_Release(line, QPoint(10, 10), QPoint(11, 10), true);
  EXPECT_EQ(line->pos(), QPoint(131, 120));
  EXPECT_NE(trv->isChecked(), before);
}

TEST_F(Screen_Controls, FloatingRegisterButtonActsOnlyThroughAnEnabledKeyOnLine) {
  frmMain& s = Open(ModeInverseRadial);
  auto* reg = s.Ctl<QPushButton>("LTouroku");
  reg->move(200, 200);
  reg->show();
  QWidget* f7 = s.Ctl<QWidget>("CmdTourokuTs");
  ASSERT_NE(widget::Text(f7), QStringLiteral("記録(F7)"));
  // F7 of this mode empties the angle, distance and point fields.
  struct Case {
    bool key_enabled;
    Byte online;
    bool acts;
  } cases[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key_enabled) + " " + std::to_string(c.online));
    widget::Set_Text(s.Ctl<QWidget>("txtTen"), QStringLiteral("P9"));
    f7->setEnabled(c.key_enabled);
    InstrumentOnline = c.online;
    Press_Release(reg, QPoint(5, 5), QPoint(5, 5), false);
    EXPECT_EQ(Text(s, "txtTen").isEmpty(), c.acts);
    // The same with a drag: never acts.
    widget::Set_Text(s.Ctl<QWidget>("txtTen"), QStringLiteral("P9"));
    Press_Release(reg, QPoint(5, 5), QPoint(8, 5), true);
    EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("P9"));
  }
  InstrumentOnline = 0;
}

// The radial traverse's last panel row: the kinds list, "結線" and "標高"
// side by side, all inside the panel; the busy bar carries its caption.
TEST_F(Screen_Controls, RadialChecksFitThePanelAndTheBusyBarIsCaptioned) {
  frmMain& s = Open(ModeRadial);
  QWidget* panel = s.Ctl<QWidget>("Frame8");
  QWidget* kinds = s.Ctl<QWidget>("CobTSSet");
  QWidget* trv = s.Ctl<QWidget>("CheckTrv");
  QWidget* kakuti = s.Ctl<QWidget>("ChkKakuti");
  ASSERT_TRUE(widget::Visible(kakuti));
  EXPECT_EQ(Text(s, "ChkKakuti"), QStringLiteral("標高"));
  EXPECT_LE(kakuti->geometry().right(), panel->width() - 1);
  EXPECT_GE(kakuti->width(), kakuti->sizeHint().width());
  EXPECT_GT(kakuti->x(), trv->geometry().right());
  EXPECT_LT(kinds->geometry().right(), trv->x());
  // The list still shows its entries whole ("HV", "精密"), clear of the field before it.
  EXPECT_GE(kinds->width(), kinds->sizeHint().width());
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != kinds && widget::Visible(w)) {
      EXPECT_FALSE(w->geometry().intersects(kinds->geometry())) << w->objectName().toStdString();
    }
  EXPECT_EQ(Text(s, "LblMax"), QStringLiteral("　測　定　中"));
  // Another mode gets the list's and the boxes' own places back.
  s.Combo_Set(ModeCoordInput);
  EXPECT_EQ(kinds->width(), 1100 / 15);
  EXPECT_EQ(kinds->x(), 2040 / 15);
}

// At the first start's 640 pixels the twelve keys share the window's width;
// a wide window gives each its 1020 twips.
TEST_F(Screen_Controls, KeyBarFitsTheWindow) {
  for (int width : {640, 1280}) {
    SCOPED_TRACE(width);
    frmMain& s = Open(ModeRadial, width, 700);
    s.resize_cmd();
    QWidget* save = s.Ctl<QWidget>("cmdSave");
    QWidget* zoom = s.Ctl<QWidget>("cmdZoom");
    EXPECT_LE(save->mapTo(&s, QPoint(save->width(), 0)).x(), s.width());
    EXPECT_EQ(zoom->width(), width == 640 ? (s.frameGeometry().width() - 8) / 12 : 68);
    EXPECT_EQ(save->x(), 11 * zoom->width());
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

// The GPS panel keeps to the screen's top right corner as the screen gets
// its size (a screen opened straight into a GPS mode enters it before the
// window has its final size) and whenever it is resized, and stays clear of
// the function keys, which the GPS modes put at the top.
TEST_F(Screen_Controls, GpsPanelFollowsTheScreensTopRightClearOfTheKeys) {
  for (Integer mode : {ModeGpsMeasure, ModeGpsReplay}) {
    SCOPED_TRACE(mode);
    frmMain& s = Open(mode, 760, 560);
    for (int width : {780, 700}) {
      SCOPED_TRACE(width);
      s.resize(width, 540);
      QCoreApplication::processEvents();
      frmGPS* panel = Loaded_frmGPS();
      ASSERT_NE(panel, nullptr);
      const QRect outer = panel->frameGeometry();
      EXPECT_EQ(outer.right(), s.geometry().right()) << "right edges in line";
      EXPECT_GE(outer.left(), 0);
      for (QPushButton* key : s.Ctl<QWidget>("Frame10")->findChildren<QPushButton*>()) {
        if (!key->isVisible()) continue;
        const QRect k(key->mapToGlobal(QPoint(0, 0)), key->size());
        EXPECT_FALSE(outer.intersects(k)) << key->objectName().toStdString();
      }
    }
    Unload_frmGPS();
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

// A new user has no kept placement: the screen opens at the default size
// (not at the few pixels its size hint gives a window never sized), and a
// screen that opens straight into a GPS mode has its panel at its top right.
TEST_F(Screen_Controls, ScreenWithoutAKeptPlaceOpensAtTheDefaultSize) {
  User_Settings().remove(QStringLiteral("Settings"));
  WorkMode = ModeGpsMeasure;
  Show_frmMain();
  frmMain& s = *Observation_Screen();
  QCoreApplication::processEvents();
  EXPECT_EQ(s.frameGeometry(), QRect(0, 0, 640, 480));
  frmGPS* panel = Loaded_frmGPS();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->frameGeometry().right(), s.geometry().right());
  EXPECT_GE(panel->x(), 0);
  Unload_frmGPS();
  MainFormBusy = 1;
  delete &s;
  MainFormBusy = 0;
}

// The busy label "　測　定　中" shows whole over the stake-out screen's panels.
TEST_F(Screen_Controls, BusyLabelShowsOverTheStakeOutPanels) {
  frmMain& s = Open_Stake_Setup();
  QWidget* busy = s.Ctl<QWidget>("LblMax");
  s.LblMax().Set_Visible(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(busy->isVisible());
  QWidget* client = busy->parentWidget();
  for (int x = busy->x() + 2; x < busy->x() + busy->width() - 2; x += 10) {
    const QPoint at(x, busy->y() + busy->height() / 2);
    EXPECT_EQ(client->childAt(at), busy) << "covered at x " << x << " by "
                                          << (client->childAt(at) ? client->childAt(at)->objectName().toStdString() : "");
  }
  s.LblMax().Set_Visible(false);
}

// Shown, the busy label moves below the line-editing panel, which floats at
// the top right of a screen of the default size and would cover its text.
TEST_F(Screen_Controls, BusyLabelShowsBelowTheLinePanel) {
  frmMain& s = Open(ModeLineEdit, 640, 480);
  frmLine* panel = Show_frmLine(&s);
  ASSERT_NE(panel, nullptr);
  QCoreApplication::processEvents();
  QWidget* busy = s.Ctl<QWidget>("LblMax");
  s.LblMax().Set_Visible(true);
  QCoreApplication::processEvents();
  const QRect label(busy->parentWidget()->mapToGlobal(busy->pos()), busy->size());
  EXPECT_FALSE(label.intersects(panel->frameGeometry()));
  const QRect plan(s.Ctl<QWidget>("PicMain")->mapToGlobal(QPoint(0, 0)), s.Ctl<QWidget>("PicMain")->size());
  EXPECT_TRUE(plan.contains(label));
  s.LblMax().Set_Visible(false);
  Unload_frmLine();
}

// The field book's 日付/点名 column holds a whole station tag.
TEST_F(Screen_Controls, FieldBookTagColumnHoldsAWholeTag) {
  frmMain& s = Open(ModeFieldBook);
  auto* grid = s.Ctl<QTableView>("Grid1");
  ASSERT_NE(grid, nullptr);
  const QString tag = QStringLiteral("*26/12/17 08:20_08:45");
  EXPECT_GE(grid->columnWidth(8), QFontMetrics(grid->font()).horizontalAdvance(tag) + 6);
}

TEST_F(Screen_Controls, ModeListDropsDownUpToTwentyFiveEntries) {
  frmMain& s = Open(ModeRadial);
  auto* list = s.Ctl<QComboBox>("CobTSSet");
  // The screen sizes the list as it fills it on opening a measuring mode.
  EXPECT_EQ(list->maxVisibleItems(), 25);
  // The drop-down shows min(entries, 25) rows without scrolling.
  for (int entries : {3, 40}) {
    SCOPED_TRACE(entries);
    list->setMaxVisibleItems(10);
    list->clear();
    for (int i = 0; i < entries; ++i) list->addItem(QStringLiteral("mode %1").arg(i));
    s.Set_Combo_Drop_Height(s.Control(u"CobTSSet"));
    list->showPopup();
    QAbstractItemView* view = list->view();
    const int row = view->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    const int shown = view->viewport()->height() / row;
    EXPECT_EQ(shown, std::min(entries, 25));
    list->hidePopup();
  }
  // A name the screen lacks has no drop-down to size.
  s.Set_Combo_Drop_Height(s.Control(u"NoSuchCombo"));
}

}  // namespace
}  // namespace brolvex::obs_test
