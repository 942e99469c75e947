#include "platform/Clock.h"
#include "support/Test_Doubles.h"
#include "platform/Sound_Service.h"
#include "platform/Sound_Service_gui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace brolvex;

namespace {

// A mono 16-bit PCM wave of `ms` milliseconds at 8000 Hz, with a list chunk
// before the data as some editors write it.
QByteArray Wave(int ms, bool data_first = false) {
  const quint32 rate = 8000, byte_rate = rate * 2, data = byte_rate * ms / 1000;
  auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
  auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
  QByteArray fmt = le16(1) + le16(1) + le32(rate) + le32(byte_rate) + le16(2) + le16(16);
  const QByteArray format = QByteArray("fmt ") + le32(fmt.size()) + fmt;
  const QByteArray samples = QByteArray("data") + le32(data) + QByteArray(int(data), 0);
  QByteArray body = "WAVE" + (data_first ? samples : format) +
                    QByteArray("LIST") + le32(3) + QByteArray("abc") + QByteArray(1, 0) +
                    (data_first ? format : samples);
  return "RIFF" + le32(body.size()) + body;
}

struct Sound_Fixture : ::testing::Test {
  QTemporaryDir tmp;
  QString folder;
  Manual_Clock clock{10};
  void SetUp() override {
    folder = tmp.path() + QStringLiteral("/Beep/");
    QDir().mkpath(folder);
    Write(QStringLiteral("Touroku.wav"), Wave(250));
    Write(QStringLiteral("bad.wav"), "not a wave file");
    Write(QStringLiteral("datafirst.wav"), Wave(250, true));
    const QByteArray whole = Wave(250);
    Write(QStringLiteral("nodata.wav"), whole.left(whole.indexOf("data")));
    Set_Clock_Service(&clock);
  }
  void TearDown() override { Set_Clock_Service(nullptr); }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

}  // namespace

TEST_F(Sound_Fixture, WaveLengthFromItsChunks) {
  EXPECT_EQ(Wav_Duration_Ms(folder + "Touroku.wav"), 250);
  EXPECT_EQ(Wav_Duration_Ms(folder + "TOUROKU.WAV"), 250);  // found ignoring case
  EXPECT_EQ(Wav_Duration_Ms(folder + "bad.wav"), -1);
  EXPECT_EQ(Wav_Duration_Ms(folder + "none.wav"), -1);
  EXPECT_EQ(Wav_Duration_Ms(folder + "datafirst.wav"), -1);   // samples of no known rate
  EXPECT_EQ(Wav_Duration_Ms(folder + "nodata.wav"), -1);      // no samples at all
}

TEST_F(Sound_Fixture, PlaybackIsSilentOnFailureAndASyncSoundIsBounded) {
  Qt_Sound_Service sounds;
  const auto t0 = Tick_Ms();
  sounds.Play(folder + "none.wav", Sound_Mode::Sync);   // missing: returns at once
  sounds.Play(tmp.path() + "/", Sound_Mode::Sync);      // a folder: the same
  sounds.Play(folder + "bad.wav", Sound_Mode::Sync);     // fails to load, or no device
  EXPECT_LE(Tick_Ms() - t0, 10000 + 10);
  const auto t1 = Tick_Ms();
  sounds.Play(folder + "touroku.WAV", Sound_Mode::Sync);
  EXPECT_LE(Tick_Ms() - t1, 250 + 1000 + 10);            // its length and the margin at most
  sounds.Play(folder + "Touroku.wav", Sound_Mode::Loop);  // returns at once, ended by the next
  sounds.Play(tmp.path() + "/", Sound_Mode::Sync);
}
