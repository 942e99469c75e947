// The limits of the files read from outside and the words of a refusal.
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

// Each refusal names the file and says why in words, not by a number; the
// size refused says the kind's limit.
TEST(Read_Limits, ARefusalNamesTheFileAndWhy) {
  const struct {
    int error;
    qsizetype limit;
    const char* words;
  } cases[] = {
      {ENOENT, 0, "/d/a.csv がありません。"},
      {ELOOP, 0, "/d/a.csv はリンクのため読み込みません。"},
      {EINVAL, 0, "/d/a.csv はファイルではありません。"},
      {EFBIG, 32 << 20, "/d/a.csv は大きすぎます。32 MB までです。"},
      {EFBIG, 1 << 20, "/d/a.csv は大きすぎます。1 MB までです。"},
      {EFBIG, 512 << 10, "/d/a.csv は大きすぎます。512 KB までです。"},
      {EFBIG, 1048976, "/d/a.csv は大きすぎます。1024 KB までです。"},
      {EFBIG, 100, "/d/a.csv は大きすぎます。100 バイト までです。"},
      {EIO, 0, "/d/a.csv は読み込みの間に変わりました。もう一度読み込んでください。"},
      {EACCES, 0, "/d/a.csv を読む権限がありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(Read_Refusal_Text(QStringLiteral("/d/a.csv"), c.error, c.limit), QString::fromUtf8(c.words));
  }
  const QString other = Read_Refusal_Text(QStringLiteral("/d/a.csv"), EMFILE, 0);
  EXPECT_TRUE(other.startsWith(QStringLiteral("/d/a.csv を読み込めません。（"))) << other.toStdString();
}

// A file of each kind reads up to its kind's limit and is refused one byte
// past it, whole or a little at a time; the words are kept until taken, and a
// read that succeeds leaves none.
TEST(Read_Limits, EachKindReadsUpToItsLimitAndNoFurther) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + QStringLiteral("/f");
  const Read_Kind kinds[] = {Read_Kind::Points,     Read_Kind::Settings,   Read_Kind::Observation_Log,
                             Read_Kind::Gps_Log,    Read_Kind::Dxf,        Read_Kind::Jw_Drawing,
                             Read_Kind::Jw_Figure,  Read_Kind::Picture,    Read_Kind::World_File,
                             Read_Kind::Geoid,      Read_Kind::Sound,      Read_Kind::Text};
  for (const Read_Kind kind : kinds) {
    SCOPED_TRACE(int(kind));
    const qsizetype limit = Read_Limit(kind);
    ASSERT_GT(limit, 0);
    ASSERT_LE(limit, qsizetype(256) << 20);
    for (const qsizetype size : {limit, limit + 1}) {
      {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
      }
      QString why;
      QFile streamed;
      const bool whole = Read_Outside_File(path, kind, &why).has_value();
      EXPECT_EQ(whole, size == limit);
      EXPECT_EQ(Take_Read_Refusal(), why);
      EXPECT_EQ(why.isEmpty(), size == limit) << why.toStdString();
      EXPECT_EQ(Open_Outside_File(streamed, path, kind), size == limit);
      EXPECT_EQ(Take_Read_Refusal().isEmpty(), size == limit);
      EXPECT_TRUE(Take_Read_Refusal().isEmpty()) << "taken once";
    }
  }
  QFile::remove(path);
  EXPECT_FALSE(Read_Outside_File(path, Read_Kind::Text));
  EXPECT_TRUE(Read_Outside_File(dir.path() + QStringLiteral("/g"), Read_Kind::Text) == std::nullopt);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("12");
  f.close();
  EXPECT_EQ(Read_Outside_File(path, Read_Kind::Text), QByteArray("12"));
  EXPECT_TRUE(Take_Read_Refusal().isEmpty());
}

}  // namespace
}  // namespace brolvex
