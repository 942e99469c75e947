// The dialog's numbered sounds and the regulation message of a class.
#include <gtest/gtest.h>

#include "core/State.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Files.h"
#include "setobs/Tuikai_Voice.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Checks three lookups that need no dialog: sound number to wave file and play mode, class limits
// to message text, and one sighted direction to its F record. PlayBeep_Note depends on the global
// TuikaiVoiceGuide, which is set for each case and cleared at the end, while the other two work
// from a Tuikai_State filled in by the test.
TEST(TuikaiVoice, NumbersToFilesAndWaits) {
  Recording_Sounds sounds;
  const QString app = AppFolder;
  struct Case {
    Byte guide;
    int number, wait;
    const char* file;  // nullptr: nothing plays
    Sound_Mode mode;
  } cases[] = {
      {1, 2, 1, "Beep/Alarm.wav", Sound_Mode::Async},  // effects ignore the wait flag
      {0, 5, 0, "Beep/Genba.wav", Sound_Mode::Async},
      {1, 6, 0, "Beep_N/Touroku.wav", Sound_Mode::Async},
      {1, 19, 0, "Beep_N/Sokutei.wav", Sound_Mode::Async},
      {1, 25, 1, "Beep_N/TimeOut.wav", Sound_Mode::Sync},
      {1, 31, 1, "Beep_N/Dsousin.wav", Sound_Mode::Sync},
      {1, 51, 1, "Beep_N/51.wav", Sound_Mode::Sync},
      {1, 81, 0, "Beep_N/81.wav", Sound_Mode::Async},
      {1, 20, 1, nullptr, Sound_Mode::Async},  // no row: silence, no wait
      {1, 9, 0, nullptr, Sound_Mode::Async},
      {1, 82, 1, nullptr, Sound_Mode::Async},
      {1, 0, 1, nullptr, Sound_Mode::Async},
      {0, 9, 1, "Beep_N/beep.wav", Sound_Mode::Async},  // guide off: the plain beep, never waits
      {0, 60, 1, "Beep_N/beep.wav", Sound_Mode::Async},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the sounds counted below belong to this number alone.
    sounds.played.clear();
    TuikaiVoiceGuide = c.guide;
    PlayBeep_Note(c.number, c.wait);
    SCOPED_TRACE(c.number);
    // With the guide on, a number without a row such as 9 must play nothing, while the same number
    // with the guide off gives the plain beep.
    if (!c.file) {
      EXPECT_TRUE(sounds.played.empty());
      continue;
    }
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].path, app + c.file);
    EXPECT_EQ(sounds.played[0].mode, c.mode);
  }
  TuikaiVoiceGuide = 0;
}

TEST(ClassRegulation, MessageLines) {
  Tuikai_State s;
  s.KansokuType = TypeZukonTakaku;
  s.HSetCount = 2, s.VSetCount = 1, s.DSetCount = 1;
  // A zero distance limit still gets its line, as 0mm.
  s.LimitDoubleAngle = 30, s.LimitObsDiff = 20, s.LimitIndexDiff = 30, s.LimitDistDiff = 0;
  EXPECT_EQ(Class_Regulation_Text(s),
            " 水平= 2対回\r\n 鉛直= 1対回\r\n 距離= 1セット ２読定\r\n 倍角=30秒\r\n 較差=20秒\r\n"
            " 高度定数=30秒\r\n 距離較差=0mm\r\n");

  // A single 水平角較差 line; 基準点測量 with its two distance limits; one reading.
  s.KansokuType = TypeKijunten;
  // The earlier limits of 30, 20 and 30 seconds are still in the state, yet none of them appears
  // in the text for this type. Half a distance set is announced with one reading, where a full set
  // has two.
  s.HSetCount = 0.5, s.DSetCount = 0.5, s.LimitHDiff = 15, s.LimitDistInSet = 20, s.LimitDistBetweenSets = 30;
  EXPECT_EQ(Class_Regulation_Text(s),
            " 水平= 0.5対回\r\n 鉛直= 1対回\r\n 距離= 0.5セット １読定\r\n 水平角較差= 15秒\r\n"
            " セット内較差=20mm\r\n セット間較差=30mm\r\n");
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

TEST(TuikaiWorkFile, DirectionCodesAndEmptyFields) {
  const struct {
    Byte set, face, direction, registered, program;
    const char* target;
    Double v, s1;
    const char* line;
  } cases[] = {
      {1, 0, 3, 3, 2, "T3", 90.1, 12.5, "F,T3,,1.500,r1003,123.4500,90.1000,12.500,,,,000,"},
      {1, 1, 3, 3, 2, "T3", 0, 0, "F,T3,,1.500,l1003,123.4500,,,,,,000,"},
      {1, 0, 5, 12, HalfSetProgram, "T12", 0, 0, "F,T12,,1.500,r9012,123.4500,,,,,,000,"},
      {1, 0, 1, 1, 2, "点", 0, 0, "F,点,,1.500,r1001,123.4500,,,,,,000,,"},  // double-byte: no check character
  };
  for (const auto& c : cases) {
    Tuikai_State s;
    // In the half-set row direction 5 of 12 gives r9012, so the code follows the registered count;
    // the ordinary rows use the direction number, as in r1003.
    s.SetNo = c.set, s.FaceNo = c.face, s.DirectionNo = c.direction, s.DirectionCount = c.registered;
    s.SetProgram = c.program;
    const QString line = Tuikai_F_Line(s, c.target, QString(), c.s1, 0, c.v, 123.45, 1.5);
    SCOPED_TRACE(c.line);
    const QString expected = QString::fromUtf8(c.line);
    // The table holds the record up to its check character, so only the beginning is compared and
    // the length is checked separately.
    EXPECT_TRUE(line.startsWith(expected));
    // One check character and the closing comma, or none for double-byte text.
    EXPECT_EQ(line.size(), expected.size() + (expected.endsWith(",,") ? 0 : 2));
    EXPECT_TRUE(line.endsWith(','));
  }
}

}  // namespace
}  // namespace brolvex
