// The labels of registered sights and the walk of a station through its half
// sets for every programme.
#include <gtest/gtest.h>

#include "setobs/Tuikai_Progress.h"
#include "setobs/Tuikai_Voice.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// With SeihanMode 0 the face comes from FaceNo, and face 1 shows the circle less 180: 270 gives
// 90. Direction 123 keeps its last two digits. With SeihanMode 1 the vertical text decides, R up
// to 180.0000 and L from 180.0001, and two sights share a number: directions 5 and 6 both give 3.
TEST(TuikaiProgress, Labels) {
  const struct {
    Integer circle;
    Byte face, seihan, direction;
    const char* vertical;
    const char* label;
  } cases[] = {
      {0, 0, 0, 1, "90", "0  R 1"},   {270, 1, 0, 1, "270", "90 L 1"}, {240, 1, 0, 2, "", "60 L 2"},
      {120, 0, 0, 12, "", "120R12"},  {-1, 0, 0, 123, "", "   R23"},  {-1, 0, 1, 1, "180.0000", "   R 1"},
      {-1, 0, 1, 2, "180.0001", "   L 1"}, {-1, 0, 1, 5, "90", "   R 3"}, {-1, 0, 1, 6, "270", "   L 3"},
  };
  for (auto c : cases) {
    Tuikai_State s;
    s.SetCircle = c.circle, s.FaceNo = c.face, s.SeihanMode = c.seihan, s.DirectionNo = c.direction;
    EXPECT_EQ(Make_Kansoku_Label(s, c.vertical), c.label);
    // Making the label uses up the circle, so the next label starts with blanks.
    EXPECT_EQ(s.SetCircle, -1);
  }
}

// Readings are degrees.minutes and seconds: 0.0501 is 0°05′01″, one second too far from circle 0,
// while 359.5900 is 1′ short of it and passes.
TEST(TuikaiProgress, CircleChecksAndFaceTurn) {
  Tuikai_State s;
  s.SetPhase = 1, s.FaceNo = 0;
  const struct {
    Double h;
    bool ok;
  } phase1[] = {{0.0100, true}, {0.0500, true}, {0.0501, false}, {359.5900, true}, {359.5600, false}, {180, false}};
  for (auto c : phase1) EXPECT_EQ(Is_Circle_Reading_Ok(s, c.h), c.ok) << c.h;
  s.SetPhase = 2, s.FaceNo = 1;
  EXPECT_TRUE(Is_Circle_Reading_Ok(s, 270.0400));
  EXPECT_FALSE(Is_Circle_Reading_Ok(s, 90.0100));
  s.SetPhase = 0;
  EXPECT_TRUE(Is_Circle_Reading_Ok(s, 123));

  Tuikai_State t;
  // The stored vertical is in radians, unlike the reading it is compared with.
  t.LastVerticalSei = 1.5393804002589986;  // 88°12′00″
  EXPECT_TRUE(Is_Face_Turned(t, 271.4800));   // 360 − 88°12′
  EXPECT_TRUE(Is_Face_Turned(t, 271.4901));   // 1′01″ off
  EXPECT_FALSE(Is_Face_Turned(t, 271.5000));  // 2′ off
  EXPECT_FALSE(Is_Face_Turned(t, 88.1300));   // the next direction on face 正
}

// Set 1 ends on face 1 and set 2 starts there, so a new set keeps the face and only a turn within
// a set changes it: program 3 goes from set 1, face 1 to circle 270 on face 1, then turns to face
// 0.
TEST(TuikaiProgress, NextHalfSetByProgramme) {
  Recording_Sounds sounds;
  TuikaiVoiceGuide = 0;   // the voice guide off, whatever a test before left
  const struct {
    Byte program, set, face;
    bool done;
    Byte face_after, phase;
    Integer circle;
  } cases[] = {
      {4, 1, 1, true, 1, 0, -1},  {5, 1, 0, false, 0, 0, -1}, {3, 1, 1, false, 1, 2, 270}, {0, 1, 1, false, 1, 3, 240},
      {3, 2, 1, false, 0, 0, -1}, {2, 2, 0, true, 0, 0, -1},  {1, 2, 0, false, 0, 4, 120}, {0, 3, 0, false, 1, 0, -1},
      {0, 3, 1, true, 1, 0, -1},  {6, 1, 1, false, 1, 0, -1},
  };
  for (auto c : cases) {
    Tuikai_State s;
    // No row expects phase 9, so an expected 0 shows that the call wrote it.
    s.SetProgram = c.program, s.SetNo = c.set, s.FaceNo = c.face, s.SetPhase = 9;
    Integer circle = -1;
    EXPECT_EQ(Next_Half_Set(s, 1, [&](Integer p) { circle = p; }), c.done) << int(c.program) << int(c.set);
    EXPECT_EQ(s.FaceNo, c.face_after) << int(c.program) << int(c.set);
    EXPECT_EQ(s.SetPhase, c.phase);
    EXPECT_EQ(circle, c.circle);
  }
  // The half-set end button turns set 1 over; silent with the voice guide off.
  Tuikai_State s;
  s.SetProgram = 3;
  EXPECT_FALSE(Next_Half_Set(s, 0, nullptr));
  EXPECT_EQ(s.FaceNo, 1);
  EXPECT_TRUE(sounds.played.empty());
  TuikaiVoiceGuide = 1;
  // The silent call above left face 1, from which set 1 would end instead of turning.
  s.FaceNo = 0;
  Next_Half_Set(s, 0, nullptr);
  // Reset before the ASSERT, which leaves the test when it fails.
  TuikaiVoiceGuide = 0;
  ASSERT_EQ(sounds.played.size(), 2u);
  EXPECT_TRUE(sounds.played[0].path.endsWith("Beep_N/60.wav"));
}

TEST(TuikaiProgress, SetItemsStopDistancesAndVerticals) {
  const struct {
    Byte program, set, new_set;
    Byte no_distance, no_vertical;
  } cases[] = {{0, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {1, 1, 1, 1, 0}, {1, 2, 1, 1, 1}, {3, 1, 0, 1, 0},
               {3, 1, 1, 0, 1}, {4, 1, 0, 1, 0}, {5, 1, 0, 0, 0}, {6, 1, 0, 0, 0}};
  for (auto c : cases) {
    Tuikai_State s;
    s.SetProgram = c.program, s.SetNo = c.set;
    // Program 1 has already stopped distances at the end of set 1, so set 2 starts with that flag.
    if (c.program == 1 && c.set == 2) s.NoDistanceFromNow = 1;
    Update_Set_Items(s, c.new_set);
    EXPECT_EQ(s.NoDistanceFromNow, c.no_distance) << int(c.program) << " " << int(c.set);
    EXPECT_EQ(s.NoVerticalFromNow, c.no_vertical) << int(c.program) << " " << int(c.set);
  }
}

TEST(TuikaiProgress, PresetTexts) {
  const Circle_Texts t = Circle_Preset_Texts(270);
  EXPECT_EQ(t.signed_text, "+2700100");
  EXPECT_EQ(t.dotted, "270.0100");
  EXPECT_EQ(t.digits, "2700100");
  EXPECT_EQ(t.dashed, "270-01-00");
  EXPECT_EQ(Circle_Preset_Texts(0).signed_text, "+0000100");
  EXPECT_EQ(Circle_Preset_Texts(0).dotted, "0.0100");
  // Circle 90 has no preset and gives empty text.
  EXPECT_EQ(Circle_Preset_Texts(90).dotted, "");
}

}  // namespace
}  // namespace brolvex
