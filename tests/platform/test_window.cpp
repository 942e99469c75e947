#include "platform/Twips.h"
#include "platform/Window_Place.h"
#include "platform/Window_gui.h"

#include <QLineEdit>
#include <QScreen>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace brolvex;

TEST(Window, TwipsPlaceAndCentre) {
  static_assert(Twips_To_Pixels(1500) == 100 && Twips_To_Pixels(22) == 1 && Twips_To_Pixels(7) == 0);
  QWidget reference, form;
  reference.resize(800, 600);
  Place_Twips(&form, 150, 300, 4500, 3000);
  EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));
  reference.move(50, 70);  // not added
  Center_Form(&form, &reference);
  EXPECT_EQ(form.pos(), QPoint(250, 200));
  form.resize(1000, 700);  // larger than the reference: kept at 0, 0
  Center_Form(&form, &reference);
  EXPECT_EQ(form.pos(), QPoint(0, 0));
}

// Without a window or a main form to place it by, nothing is placed.
TEST(Window, APlaceTopRightNeedsTheWindowAndTheMainForm) {
  QWidget form, main;
  form.setGeometry(30, 40, 200, 100);
  main.setGeometry(0, 0, 800, 600);
  EXPECT_EQ(Place_Top_Right_Of(&form, nullptr), QPoint());
  EXPECT_EQ(Place_Top_Right_Of(nullptr, &main), QPoint());
  EXPECT_EQ(form.geometry(), QRect(30, 40, 200, 100));
}

TEST(Window, SelectAllAndTopmost) {
  QLineEdit field(QStringLiteral("12.345"));
  field.setCursorPosition(2);
  Select_All_Text(&field);
  EXPECT_EQ(field.selectedText(), QStringLiteral("12.345"));

  QWidget pad;
  pad.setGeometry(30, 40, 200, 100);
  Set_Form_Topmost(1, &pad);
  EXPECT_TRUE(pad.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(pad.isVisible());
  EXPECT_EQ(pad.geometry().size(), QSize(200, 100));
  Set_Form_Topmost(0, &pad);
  EXPECT_FALSE(pad.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(pad.isVisible());
}

// The kept outer place of a window, on a 1280 x 900 screen, under a frame of
// a 24-pixel title bar and 1-pixel borders: the client rectangle the window
// is given, so that the frame round it stays on the screen.
TEST(Window, KeptPlaceOpensOnTheScreenWithinItsFrame) {
  const QRect screen(0, 0, 1280, 900);
  const QMargins frame(1, 24, 1, 1);
  const struct {
    const char* what;
    QRect screen, outer;
    QMargins frame;
    QRect client;
  } cases[] = {
      {"fits", screen, {100, 40, 800, 600}, frame, {101, 64, 798, 575}},
      {"off the bottom", screen, {0, 40, 1272, 885}, frame, {1, 39, 1270, 860}},
      {"too tall", screen, {0, 0, 800, 1000}, frame, {1, 24, 798, 875}},
      {"too wide", screen, {0, 0, 1400, 600}, frame, {1, 24, 1278, 575}},
      {"off the right", screen, {1000, 100, 600, 400}, frame, {681, 124, 598, 375}},
      {"negative", screen, {-15, -15, 600, 400}, frame, {1, 24, 598, 375}},
      {"larger than the screen", screen, {-8, -8, 1296, 916}, frame, {1, 24, 1278, 875}},
      {"above a panel", {0, 30, 1280, 870}, {-15, -15, 600, 400}, frame, {1, 54, 598, 375}},
      {"no frame", screen, {0, 40, 1272, 885}, {}, {0, 15, 1272, 885}},
      {"no screen known", {}, {-15, -15, 600, 400}, frame, {-14, 9, 598, 375}},
  };
  for (const auto& c : cases) {
    const QRect client = Place_On_Screen(c.outer, c.screen, c.frame);
    EXPECT_EQ(client, c.client) << c.what;
    EXPECT_EQ(Frame_Margins(client.marginsAdded(c.frame), client), c.frame) << c.what;
    if (!c.screen.isEmpty()) { EXPECT_TRUE(c.screen.contains(client.marginsAdded(c.frame))) << c.what; }
  }
}

// A window kept at the main form's top right, or at a place, goes back
// there when the window manager, framing it, puts it elsewhere; once the
// main form is gone it is left where it is.
TEST(Window, AKeptWindowGoesBackWhenFramedElsewhere) {
  const struct {
    const char* what;
    std::function<void(QWidget*, const QWidget*)> keep;
  } keepers[] = {{"top right", [](QWidget* f, const QWidget* m) { Keep_Top_Right_Of(f, m); }},
                 {"at a place", [](QWidget* f, const QWidget* m) { Keep_Frame_At(f, QPoint(100, 50), m); }}};
  for (const auto& k : keepers) {
    SCOPED_TRACE(k.what);
    auto main = std::make_unique<QWidget>();
    main->setGeometry(0, 0, 600, 400);
    main->show();
    QWidget form;
    form.setGeometry(30, 40, 200, 100);
    k.keep(&form, main.get());
    form.show();
    const QPoint meant = form.frameGeometry().topLeft();
    ASSERT_NE(form.frameGeometry(), form.geometry()) << "the platform frames no window";
    form.move(meant + QPoint(17, 23));
    EXPECT_EQ(form.frameGeometry().topLeft(), meant);
    main.reset();
    form.move(meant + QPoint(17, 23));
    EXPECT_EQ(form.frameGeometry().topLeft(), meant + QPoint(17, 23));
  }
}

// A window kept at a place is put there at once, before the window manager
// has framed it: its client area within the frame it is taken to get.
TEST(Window, AKeptPlaceIsTakenBeforeTheWindowIsFramed) {
  QWidget main, form;
  main.setGeometry(0, 0, 400, 300);
  main.show();
  form.setGeometry(30, 40, 200, 100);
  const QMargins m = Frame_Margins(main.frameGeometry(), main.geometry());
  Keep_Frame_At(&form, QPoint(100, 50), &main);
  EXPECT_EQ(form.geometry(), QRect(QPoint(100 + m.left(), 50 + m.top()), QSize(200, 100)));

  // A kept place (of another, larger screen) that would put an edge off this
  // screen's free area is moved just onto it, one axis at a time.
  ASSERT_TRUE(main.screen());
  const QRect free = main.screen()->availableGeometry();
  ASSERT_GT(free.width(), 300);
  ASSERT_GT(free.height(), 200);
  const QSize outer = QSize(200, 100).grownBy(m);
  const int right = free.right() + 1 - outer.width(), bottom = free.bottom() + 1 - outer.height();
  const struct {
    const char* what;
    QPoint kept, frame;
  } cases[] = {{"below", {100, free.bottom() + 500}, {100, bottom}},
               {"right", {free.right() + 500, 50}, {right, 50}},
               {"above and left", {free.left() - 900, free.top() - 900}, free.topLeft()},
               {"below and right", {free.right(), free.bottom()}, {right, bottom}}};
  for (const auto& c : cases) {
    Keep_Frame_At(&form, c.kept, &main);
    EXPECT_EQ(form.geometry(), QRect(c.frame + QPoint(m.left(), m.top()), QSize(200, 100))) << c.what;
  }
}

// A window placed at the main form's top right keeps clear of a shown part of
// it (the panel of the function keys): where its frame would cover any row
// of the panel it stands right below it, else it stays at the top.
TEST(Window, AWindowAtTheTopRightStandsRightBelowThePanelItWouldCover) {
  QWidget main;
  main.setGeometry(50, 60, 600, 400);
  auto* panel = new QWidget(&main);
  main.show();
  const QMargins m = Frame_Margins(main.frameGeometry(), main.geometry());
  const int outer_height = 100 + m.top() + m.bottom();
  const struct {
    const char* what;
    int top;        // the panel's, within the main form
    bool shown;
    bool below;     // the window stands right below the panel
  } cases[] = {{"under the window's top", 20, true, true},
               {"hidden", 20, false, false},
               {"its first row under the window's last", outer_height - 1, true, true},
               {"just below the window", outer_height, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel->setGeometry(0, c.top, 600, 50);
    panel->setVisible(c.shown);
    QWidget form;
    form.resize(200, 100);
    const QPoint place = Place_Top_Right_Of(&form, &main, panel);
    EXPECT_EQ(place.x(), main.geometry().right() + 1 - (200 + m.left() + m.right()));
    EXPECT_EQ(place.y(), c.below ? panel->mapToGlobal(QPoint(0, 0)).y() + 50 : main.geometry().top());
  }
}
