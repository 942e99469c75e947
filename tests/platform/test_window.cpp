#include "platform/Twips.h"
#include "platform/Window_gui.h"

#include <QLineEdit>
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
