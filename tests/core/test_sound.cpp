#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "support/Test_Doubles.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace brolvex {
namespace {

using enum Sound_Mode;

struct Beep_Fixture : ::testing::Test {
  Recording_Sounds sounds;
  Byte saved_voice = VoiceGuideOn;
  QString saved_folder = AppFolder;
  void SetUp() override { AppFolder = QStringLiteral("/opt/brolvex/"); }
  void TearDown() override {
    VoiceGuideOn = saved_voice;
    AppFolder = saved_folder;
  }
  // What one PlayBeep asked for: nothing, or the file and mode.
  std::optional<Recording_Sounds::Played> Beep(int number) {
    sounds.played.clear();
    PlayBeep(number);
    EXPECT_LE(sounds.played.size(), 1u) << number;
    if (sounds.played.empty()) return std::nullopt;
    return sounds.played[0];
  }
};

}  // namespace

TEST_F(Beep_Fixture, NumbersAndTheVoiceGuide) {
  const QString f = QStringLiteral("/opt/brolvex/");
  struct Case { Byte voice; int number; std::optional<Recording_Sounds::Played> expected; };
  const Case cases[] = {
      // Without the voice guide: 1 to 5 as listed, everything above 5 the plain beep.
      {0, 3, {{f + "Beep/OpenProg.wav", Async}}},
      {0, 5, {{f + "Beep/Genba.wav", Async}}},
      {0, 6, {{f + "Beep/beep.wav", Async}}},
      {0, 9, {{f + "Beep/beep.wav", Async}}},
      {0, 36, {{f + "Beep/beep.wav", Async}}},
      {0, 200, {{f + "Beep/beep.wav", Async}}},
      {0, 0, std::nullopt},
      {2, 6, {{f + "Beep/beep.wav", Async}}},  // only 1 switches the guide on
      // With it: each number its own row; numbers without a row are silent.
      {1, 2, {{f + "Beep/Alarm.wav", Async}}},
      {1, 6, {{f + "Beep/Touroku.wav", Sync}}},
      {1, 13, {{f + "Beep/Fusei.wav", Async}}},
      {1, 33, {{f + "Beep/BsKaisi.wav", Sync}}},
      {1, 36, {{f + "Beep/LSerch.WAV", Loop}}},
      {1, 37, {{f, Sync}}},                       // no file: only ends sound 36
      {1, 39, {{f + "Beep/kyoriOK.WAV", Sync}}},
      {1, 0, std::nullopt},  {1, 9, std::nullopt},  {1, 20, std::nullopt},
      {1, 21, std::nullopt}, {1, 27, std::nullopt}, {1, 40, std::nullopt},
  };
  for (const auto& c : cases) {
    VoiceGuideOn = c.voice;
    const auto got = Beep(c.number);
    EXPECT_EQ(got.has_value(), c.expected.has_value()) << int(c.voice) << " " << c.number;
    if (got && c.expected) {
      EXPECT_EQ(got->path, c.expected->path) << int(c.voice) << " " << c.number;
      EXPECT_EQ(got->mode, c.expected->mode) << int(c.voice) << " " << c.number;
    }
  }
}

TEST_F(Beep_Fixture, VoicePromptsOnlyWithTheGuide) {
  VoiceGuideOn = 0;
  Play_Voice(QStringLiteral("migi"), 1);
  EXPECT_TRUE(sounds.played.empty());
  VoiceGuideOn = 1;
  Play_Voice(QStringLiteral("migi"), 1);
  Play_Voice(QStringLiteral("12K"), 0);
  ASSERT_EQ(sounds.played.size(), 2u);
  EXPECT_EQ(sounds.played[0], (Recording_Sounds::Played{"/opt/brolvex/KWav/migi.wav", Sync}));
  EXPECT_EQ(sounds.played[1], (Recording_Sounds::Played{"/opt/brolvex/KWav/12K.wav", Async}));
}

// The program folder made by the build carries a file for every row.
TEST(Sound, BuildMakesEveryFileOfTheTable) {
  const QString beep = QStringLiteral(BROLVEX_BIN_DIR "/Beep/");
  if (!QFileInfo::exists(beep + "beep.wav")) GTEST_SKIP() << "sound files not made (no sox)";
  for (const Sound_Row& r : Sound_Table())
    if (*r.file) {
      EXPECT_TRUE(QFileInfo(QStringLiteral(BROLVEX_BIN_DIR "/") + r.file).isFile()) << r.file;
    }
}

}  // namespace brolvex
