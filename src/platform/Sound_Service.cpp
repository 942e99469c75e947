#include "platform/Sound_Service.h"

#include <QFile>

#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

class Silent_Sounds final : public Sound_Service {
 public:
  void Play(const QString&, Sound_Mode) override {}
};

Silent_Sounds silent;
Sound_Service* current = &silent;

std::uint32_t Le32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

void Set_Sound_Service(Sound_Service* service) { current = service ? service : &silent; }
Sound_Service& Sounds() { return *current; }

std::int64_t Wav_Duration_Ms(const QString& path) {
  // A plain file only: a FIFO in a sound's place is not waited on.
  QFile f;
  if (!Open_Outside_File(f, Resolve_Path_No_Case(path), Read_Kind::Sound)) return -1;
  // The chunks that matter come first; 64 KiB covers any list chunk before "data".
  const QByteArray b = f.read(65536);
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return -1;
  std::uint32_t byte_rate = 0;
  for (qsizetype at = 12; at + 8 <= b.size();) {
    const QByteArray id = b.mid(at, 4);
    const std::uint32_t size = Le32(b, at + 4);
    if (id == "fmt " && at + 20 <= b.size()) byte_rate = Le32(b, at + 16);
    if (id == "data") {
      if (byte_rate == 0) return -1;
      return std::int64_t(size) * 1000 / byte_rate;
    }
    at += 8 + qsizetype(size) + (size & 1);  // chunks are padded to even length
  }
  return -1;
}

}  // namespace brolvex
