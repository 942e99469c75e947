// The input panel's rules as tables: each box's keys, keypad and focus in
// the modes the panel treats apart; the keypad's editing keys and key files;
// the grid texts; the recent station names and the nearest memo.
#include <gtest/gtest.h>

#include "core/PointNames.h"
#include "core/SiteFiles.h"
#include "core/PointList.h"
#include "core/State.h"
#include "observation/Field_Events.h"
#include "observation/Keypad_Files.h"
#include "observation/Result_Grids.h"
#include "platform/Cp932.h"
#include "plan/PlanTapTools.h"

namespace brolvex {
namespace {

using B = Obs_Box;

// Builds the context the rule functions are asked about. Sub, kind and manual default to empty and
// 0, so a row that gives only a mode tests what the mode alone decides. The sub text is read as
// UTF-8 because some rows pass Japanese captions.
Field_Context Ctx(Integer mode, const char* sub = "", Integer kind = 0, Byte manual = 0) {
  return {mode, QString::fromUtf8(sub), kind, manual};
}

// One row of expected key handling. In rows with swallow_all set, key_class is only a filler,
// because the loop does not compare it there.
struct Key_Case {
  B box;
  Field_Context c;
  bool swallow_all, enter_ignored;
  Integer enter_code;
  int key_class;
};

// The Enter code normally follows the box: Kikai 1, Bs 2, Suihei 3, up to Dh 9. In ModeCoordArea,
// Kikai, Suihei and Kyori give 8 instead, the code of Ten. The key class can turn on more than the
// mode: Verti in ModeIntersection has class 0 with kind 1 but class 3 with kind 2, and Suihei in
// ModeBoundary swallows its keys until manual is 1.
TEST(Panel_Rules, KeysOfEachBoxByMode) {
  const Key_Case cases[] = {
      {B::Kikai, Ctx(ModeRadial), false, false, 1, 0},
      {B::Kikai, Ctx(ModeCoordArea), false, false, 8, 0},
      {B::Kikai, Ctx(ModeJyudanCurve), false, false, 1, 3},
      {B::Bs, Ctx(ModeRenameDelete), false, true, 2, 0},
      {B::Bs, Ctx(ModeJyudanCurve), false, false, 2, 3},
      {B::Suihei, Ctx(ModeRosenInverseWidth), true, false, 3, 3},
      {B::Suihei, Ctx(ModeBoundary, "", 0, 0), true, false, 3, 3},
      {B::Suihei, Ctx(ModeBoundary, "", 0, 1), false, false, 3, 3},
      {B::Suihei, Ctx(ModeCoordArea), false, false, 8, 0},
      {B::Verti, Ctx(ModeRosenInverseWidth), false, true, 4, 0},
      {B::Verti, Ctx(ModeIntersection, "４点", 1), false, false, 4, 0},
      {B::Verti, Ctx(ModeIntersection, "3点1方向角", 2), false, false, 4, 3},
      {B::Verti, Ctx(ModeCornerCut), false, false, 4, 4},
      {B::Kyori, Ctx(ModeRosenInverseWidth), true, false, 5, 3},
      {B::Kyori, Ctx(ModeCoordArea), false, false, 8, 0},
      {B::Suihei, Ctx(ModeBatter), false, false, 3, 0},   // 点Ａ and 点Ｂ take point names
      {B::Verti, Ctx(ModeBatter), false, false, 4, 0},
      {B::Kyori, Ctx(ModeBatter), false, false, 5, 0},
      {B::IH, Ctx(ModeRosenInverseWidth), false, true, 6, 0},
      {B::FH, Ctx(ModeRadial), false, false, 7, 3},
      {B::Ten, Ctx(ModeBatter), true, false, 8, 0},
      {B::Ten, Ctx(ModeStake), false, false, 8, 3},
      {B::Dh, Ctx(ModeResectionCircles), false, false, 9, 0},
      {B::Dh, Ctx(ModeRadial), false, false, 9, 3},
  };
  for (const Key_Case& k : cases) {
    const Key_Rule r = Key_Rule_Of(k.box, k.c);
    SCOPED_TRACE(std::string(Obs_Box_Name(k.box)) + " mode " + std::to_string(k.c.mode));
    EXPECT_EQ(r.swallow_all, k.swallow_all);
    EXPECT_EQ(r.enter_ignored, k.enter_ignored);
    EXPECT_EQ(r.enter_code, k.enter_code);
    // A box that swallows every key has no use for a class, so the class is left unchecked there
    // and may change freely.
    if (!r.swallow_all) { EXPECT_EQ(r.key_class, k.key_class); }
  }
  // Mode 61: txtdh swallows every key but still runs Enter.
  EXPECT_TRUE(Key_Rule_Of(B::Dh, Ctx(ModeBatter)).swallow_but_enter);
}

// The three answers are independent of each other: Kyori in ModeCoordArea has all of them true,
// Kikai in ModeRadial has none.
struct Pad_Case {
  B box;
  Field_Context c;
  bool click_opens, excluded, numeric;
};

// Asks three separate functions about the same box and context, so a change to one must not be
// assumed to carry over to the others. Suihei in ModeBoundary shows this: going from manual 0 to 1
// lets a click open the keypad and ends the exclusion, while the keypad stays numeric. Dh in
// ModeJyudanCurve opens on a click although its keypad is not numeric.
TEST(Panel_Rules, KeypadOfEachBoxByMode) {
  const Pad_Case cases[] = {
      {B::Kikai, Ctx(ModeRadial), false, false, false},
      {B::Kikai, Ctx(ModeRosenBrake), true, false, true},
      {B::Kikai, Ctx(ModeCoordArea), false, true, false},
      {B::Bs, Ctx(ModeRenameDelete), false, true, false},
      {B::Bs, Ctx(ModeExtensionOffset, "方向"), true, false, true},
      {B::Bs, Ctx(ModeIntersection, "４点", 1), false, false, false},
      {B::Bs, Ctx(ModeIntersection, "2点2方向角", 3), true, false, true},
      {B::Suihei, Ctx(ModeBoundary, "", 0, 0), false, true, true},
      {B::Suihei, Ctx(ModeBoundary, "", 0, 1), true, false, true},
      {B::Suihei, Ctx(ModeStake), false, false, false},
      {B::Verti, Ctx(ModeIntersection, "４点", 1), false, false, false},
      {B::Verti, Ctx(ModeIntersection, "3点1方向角", 2), true, false, true},
      {B::Kyori, Ctx(ModeParallelLine), false, false, false},
      {B::Kyori, Ctx(ModeCoordArea), true, true, true},
      {B::IH, Ctx(ModeRosenInverseWidth), true, true, true},
      {B::Ten, Ctx(ModeCoordInput), true, false, true},
      {B::Ten, Ctx(ModeBatter), false, true, false},
      {B::Dh, Ctx(ModeJyudanCurve), true, false, false},
      {B::Dh, Ctx(ModeRosenStraight), false, false, false},
  };
  for (const Pad_Case& k : cases) {
    SCOPED_TRACE(std::string(Obs_Box_Name(k.box)) + " mode " + std::to_string(k.c.mode));
    EXPECT_EQ(Click_Opens_Keypad(k.box, k.c), k.click_opens);
    EXPECT_EQ(Keypad_Excluded(k.box, k.c), k.excluded);
    EXPECT_EQ(Keypad_Numeric(k.box, k.c), k.numeric);
  }
}

// The current column is the pick target in force before the focus arrives. Kyori in ModeGpsMeasure
// keeps the 80 it finds, whereas Verti in ModePerpendicular turns a 3 into 0.
TEST(Panel_Rules, FocusSetsThePickTarget) {
  struct Case {
    B box;
    Field_Context c;
    Byte current;
    bool nothing;
    Byte target;
  } cases[] = {
      {B::Kikai, Ctx(ModeRadial), 0, false, 1},       {B::Kikai, Ctx(ModeCoordArea), 0, false, 8},
      {B::Bs, Ctx(ModeFieldBook), 0, false, 0},       {B::Bs, Ctx(ModeIntersection, "1点－円", 5), 0, false, 0},
      {B::Bs, Ctx(ModeStake), 0, false, 2},           {B::Suihei, Ctx(ModeStake), 0, false, 3},
      {B::Suihei, Ctx(ModeRosenInverseWidth), 0, true, 0}, {B::Suihei, Ctx(ModeCoordArea), 0, false, 8},
      {B::Verti, Ctx(ModeBatter), 0, false, 4},       {B::Verti, Ctx(ModePerpendicular), 3, false, 0},
      {B::Kyori, Ctx(ModeBatter), 0, false, 74},      {B::Kyori, Ctx(ModeGpsMeasure), 80, false, 80},
      {B::Kyori, Ctx(ModeCornerCut), 0, true, 0},     {B::Ten, Ctx(ModeInverseRadial), 0, false, 101},
      {B::Ten, Ctx(ModeHelmert), 0, false, 8},        {B::Ten, Ctx(ModeBoundary), 0, true, 0},
      {B::IH, Ctx(ModeRosenInverseWidth), 0, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(Obs_Box_Name(k.box)) + " mode " + std::to_string(k.c.mode));
    EXPECT_EQ(Focus_Does_Nothing(k.box, k.c), k.nothing);
    // Where focus does nothing there is no target to ask for, so the 0 in those rows is a filler
    // and not an expected value.
    if (!k.nothing) { EXPECT_EQ(Focus_Pick_Target(k.box, k.c, k.current), k.target); }
  }
}

// Each Keypad_Edit is text, caret position and selection length. BS with the caret at 0 and
// nothing selected removes the last character, so "123" becomes "12"; elsewhere it removes the one
// before the caret. CE removes just the selection if there is one, otherwise the whole text. A
// typed key replaces the selection and moves the caret by its own length, so "00" at 2 in "1234"
// gives "120034" with the caret at 4. DEL and the right arrow change nothing at the end of the
// text.
TEST(Keypad_Editing, TheKeysOnATextWithCaretAndSelection) {
  struct Case {
    Keypad_Edit in;
    const char* key;
    Keypad_Edit out;
  } cases[] = {
      {{"123", 0, 0}, "BS", {"12", 0, 0}},
      {{"1", 1, 0}, "BS", {"", 0, 0}},
      {{"123", 2, 0}, "BS", {"13", 1, 0}},
      {{"123", 1, 0}, "BS", {"23", 0, 0}},
      {{"12", 2, 0}, "DEL", {"12", 2, 0}},
      {{"123", 1, 0}, "DE", {"13", 1, 0}},
      {{"1.23", 1, 0}, "5", {"15.23", 2, 0}},
      {{"1.23", 0, 4}, "5", {"5", 1, 0}},
      {{"1234", 2, 0}, "00", {"120034", 4, 0}},
      {{"12345", 1, 2}, "CE", {"145", 1, 0}},
      {{"12345", 3, 0}, "CE", {"", 0, 0}},
      {{"12", 2, 0}, "→", {"12", 2, 0}},
      {{"12", 0, 0}, "←", {"12", 0, 0}},
      {{"12", 1, 0}, "→", {"12", 2, 0}},
      {{"123", 0, 3}, "BS", {"", 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.in.text.toStdString() + " " + k.key);
    EXPECT_EQ(Apply_Edit_Key(k.in, QString::fromUtf8(k.key)), k.out);
  }
}

// The first line gives rows, row height, font size and weight, and the second gives the columns.
// As many key lines follow as there are rows, then the named sections. Sections count from 1, and
// entries outside the grid or without a number are dropped, such as column 9 or "x" here.
TEST(Keypad_Files, LayoutDefaultsSectionsAndExtraFields) {
  const QStringList lines = {
      QStringLiteral("num,2,450,12,レギュラー"), QStringLiteral("cols,3,500"),
      QStringLiteral("7,.,X,9,ignored"),        QStringLiteral("BS,,↑"),
      QStringLiteral(";comment"),               QStringLiteral("背景色"),
      QStringLiteral("1,1,255"),                QStringLiteral("9,1,255"),
      QStringLiteral("x,1,255"),                QStringLiteral("縦幅"),
      QStringLiteral("2,600"),                  QStringLiteral("3,600")};
  const Keypad_Layout k = Parse_Keypad_File(lines);
  EXPECT_EQ(k.key_rows, 2);
  EXPECT_EQ(k.key_cols, 3);
  EXPECT_FALSE(k.bold);
  EXPECT_EQ(k.keys[0][2].text, QStringLiteral("X"));   // only the declared columns
  // The "." key gets a larger font than the 12 of the first line, with no section asking for it.
  EXPECT_EQ(k.keys[0][1].font_size, 14);
  EXPECT_EQ(k.keys[0][2].back, 0x80FFFF);
  EXPECT_EQ(k.keys[1][0].back, 0xCCCCCC);
  EXPECT_EQ(k.keys[1][2].back, 0xFF6F6F);
  EXPECT_TRUE(k.keys[1][1].text.isEmpty());
  EXPECT_EQ(k.keys[0][0].back, 255);   // the section wins
  // The pad has two rows, so the height given for row 3 is discarded and just row 2 has its own.
  EXPECT_EQ(k.row_heights.size(), 1u);
  EXPECT_EQ(k.row_heights.at(2), 600);
}

// A key file sizes the pad from its own numbers: 30000 rows by 450 columns
// would be 13.5 million keys; a colour of 1e15 fits no colour value.
TEST(Keypad_Files, SizesAndColoursAreBounded) {
  // No key lines follow the two header lines, so the grid is sized from the header alone. Both
  // counts are cut to MaxKeypadLines before the rows are made, and the negative row height becomes
  // 0.
  const Keypad_Layout big = Parse_Keypad_File({QStringLiteral("a,30000,-450,12"), QStringLiteral("b,450,500")});
  EXPECT_EQ(big.key_rows, MaxKeypadLines);
  EXPECT_EQ(big.key_cols, MaxKeypadLines);
  EXPECT_EQ(big.row_height, 0);
  EXPECT_EQ(big.keys.size(), std::size_t(MaxKeypadLines));
  // Colour and font size entries are column, row, value: "3,1,16777215" lands in keys[0][2]. That
  // value is 0xFFFFFF, the largest colour, and is still accepted.
  const QStringList lines = {QStringLiteral("a,1,450,12"), QStringLiteral("b,3,500"),
                             QStringLiteral("1,2"),        QStringLiteral("文字色"),
                             QStringLiteral("1,1,1e15"),   QStringLiteral("2,1,-1"),
                             QStringLiteral("3,1,16777215"), QStringLiteral("文字サイズ"),
                             QStringLiteral("1,1,1e300"),  QStringLiteral("2,1,20")};
  const Keypad_Layout k = Parse_Keypad_File(lines);
  EXPECT_EQ(k.keys[0][0].fore, -1);   // the grid's own
  EXPECT_EQ(k.keys[0][1].fore, -1);
  EXPECT_EQ(k.keys[0][2].fore, 0xFFFFFF);
  // A size of 1e300 is ignored, so the key keeps the 12 of the first line.
  EXPECT_EQ(k.keys[0][0].font_size, 12);
  EXPECT_EQ(k.keys[0][1].font_size, 20);
}

// Checks the key files in the program's folder, not samples made here, so editing one of them can
// fail this test.
TEST(Keypad_Files, TheProgramsKeyFilesHoldTheKeysTheFeaturesNeed) {
  const auto read = [](const char* name) {
    // A file that cannot be read counts as having no lines, so it shows up below as missing keys.
    return Parse_Keypad_File(Read_Cp932_Lines(QStringLiteral(BROLVEX_BIN_DIR "/") +
                                              QString::fromLatin1(name)).value_or(QStringList()));
  };
  // The whole text of a key must match, so "EN" is not found in a key that reads "ENT".
  auto has = [](const Keypad_Layout& k, const char* key) {
    for (const auto& row : k.keys)
      for (const Keypad_Key& c : row)
        if (c.text == QString::fromUtf8(key)) return true;
    return false;
  };
  const Keypad_Layout num = read("KeyNum.txt"), str = read("KeyStr.txt"), str1 = read("KeyStr1.txt");
  // The Enter key is "ENT" on the numeric pad but "EN" on the two character pads.
  for (const char* key : {"BS", "CE", "ENT", "×", "0", "."}) EXPECT_TRUE(has(num, key)) << key;
  for (const Keypad_Layout* k : {&str, &str1})
    for (const char* key : {"↑", "BS", "EN", "×"}) EXPECT_TRUE(has(*k, key)) << key;
}

// Angles come in as degrees, a point, then two digits each of minutes and seconds, so the last
// zero of "5.0320" counts. A new station tag carries its start time twice; the second is the end
// time, replaced later. Its hours are not padded, unlike minutes and seconds.
TEST(Grid_Texts, InverseAngleAndStationTag) {
  EXPECT_EQ(Dms_Dash_Text(QStringLiteral("45.3015")), QStringLiteral("45-30-15"));
  EXPECT_EQ(Dms_Dash_Text(QStringLiteral("5.0320")), QStringLiteral("5-03-20"));
  EXPECT_EQ(Inverse_Angle_Text(0), QStringLiteral("0-00-00"));
  const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7));
  EXPECT_EQ(Station_Tag(at), QStringLiteral("*26/03/04 9:05:07_9:05:07"));
  EXPECT_EQ(Tag_With_End_Time(Station_Tag(at), QTime(10, 0, 1)), QStringLiteral("*26/03/04 9:05:07_10:00:01"));
  // Without an underscore there is no end time to replace, and the tag comes back unchanged.
  EXPECT_EQ(Tag_With_End_Time(QStringLiteral("*26/03/04"), QTime(10, 0, 1)), QStringLiteral("*26/03/04"));
}

// The names sit in slots 1 to 5. A sixth name pushes out the oldest, A1, and moves the others down
// one slot. The list is shared state, so the count is cleared at both ends of the test.
TEST(Recent_Names, KeepsFiveDistinctNamesOldestFirst) {
  KikaiNameCount = 0;
  Add_Kikai_Name(QStringLiteral("   "));
  EXPECT_EQ(KikaiNameCount, 0);
  for (const char* n : {"A1", "A2", "A3", "A4", "A5", "A6"}) Add_Kikai_Name(QString::fromLatin1(n));
  EXPECT_EQ(KikaiNameCount, 5);
  EXPECT_EQ(KikaiNames[1], QStringLiteral("A2"));
  EXPECT_EQ(KikaiNames[5], QStringLiteral("A6"));
  // Slot 3 holds A4 at this point; the added blanks show that the stored name is trimmed for the
  // comparison too, not just the new one.
  KikaiNames[3] = QStringLiteral(" A4 ");
  Add_Kikai_Name(QStringLiteral("A4"));   // compared trimmed: not added, not moved
  Add_Kikai_Name(QStringLiteral("A2"));
  EXPECT_EQ(KikaiNames[1], QStringLiteral("A2"));
  EXPECT_EQ(KikaiNames[5], QStringLiteral("A6"));
  KikaiNameCount = 0;
}

// The memo arrays are parallel and start at index 1, so a result of 0 means none was found. With
// PlanTool 28, memo 1 is passed over although it lies exactly on the spot, because its kind is 0.
TEST(Recent_Names, NearestMemoWithinTenPixelsOfTheWantedKind) {
  MemoCount = 3;
  MemoName[1] = QStringLiteral("p.jpg"), MemoX[1] = 0, MemoY[1] = 0, MemoKind[1] = 0;
  MemoName[2] = QStringLiteral("v1.wav"), MemoX[2] = 9.9, MemoY[2] = 0, MemoKind[2] = 1;
  MemoName[3] = QStringLiteral("v2.wav"), MemoX[3] = -9.9, MemoY[3] = 0, MemoKind[3] = 1;
  ViewScale = 1;
  PlanTool = 28;
  // Starts at a value no memo has, so the 1 checked below must have been written by the call.
  Byte kind = 9;
  EXPECT_EQ(Find_Nearest_Memo(0, 0, kind), 2);   // equal distances: the lower index
  EXPECT_EQ(kind, 1);
  // The limit itself is outside: 9.9 pixels is found, 10 is not.
  MemoX[2] = 10, MemoX[3] = 10;
  EXPECT_EQ(Find_Nearest_Memo(0, 0, kind), 0);
  PlanTool = 0;
  EXPECT_EQ(Find_Nearest_Memo(0, 0, kind), 1);
  ViewScale = 0;   // before the first plan draw
  // With no scale, no distance in pixels can be worked out, so even the memo at distance 0 is not
  // found.
  EXPECT_EQ(Find_Nearest_Memo(0, 0, kind), 0);
  ViewScale = 1;
  MemoCount = 0;
}

}  // namespace
}  // namespace brolvex
