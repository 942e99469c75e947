#include "cadio/jwc/JwkReader.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/Numbers.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

constexpr int ListOffset = 200, ListSize = 200, RecordOffset = 400;
constexpr int LineRecSize = 22, ArcRecSize = 32;
constexpr qsizetype MaxFigureEntries = 32767;

// The leading number of a list field, 0 when it holds none; no locale, and
// neither NaN nor infinity.
Double Leading_Number(const QByteArray& field) {
  QByteArray f = field.trimmed();
  if (f.startsWith('+')) f.remove(0, 1);
  double v = 0;
  const auto r = std::from_chars(f.constData(), f.constData() + f.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  return v;
}

template <typename T>
T Get(const QByteArray& b, qsizetype at) {
  T v;
  std::memcpy(&v, b.constData() + at, sizeof v);  // little-endian on every platform we build for
  return v;
}

// Raw angle units (1/65,535 degree) to radians in [0, 2 pi).
Double Jwc_Angle(qint64 raw) {
  Double a = std::fmod(static_cast<Double>(raw) * 3.14159265358979 / 11796300.0, TwoPi);
  if (a < 0) a += TwoPi;
  return Normalize_Angle(a);
}

}  // namespace

std::vector<PlotFigureRec> Parse_Jwk_Figure(const QByteArray& bytes) {
  std::vector<PlotFigureRec> out;
  if (bytes.size() < RecordOffset || !bytes.startsWith("jw_cad(c)sym")) return out;
  const QByteArray list = bytes.mid(ListOffset, ListSize);
  if (!list.contains(',')) return out;
  const QList<QByteArray> fields = list.split(',');
  const auto field = [&](int i) { return i < fields.size() ? Leading_Number(fields[i]) : 0.0; };
  const auto count = [&](int i) {
    const Double n = std::nearbyint(field(i));  // halves to even
    return n > 0 ? static_cast<qint64>(std::min<Double>(n, 1e9)) : qint64{0};
  };
  const Double f = field(8) != 0 ? 1.0 / field(8) : field(6);
  qint64 lines = count(0), arcs = count(1);
  const qint64 room = bytes.size() - RecordOffset;
  lines = std::min(lines, room / LineRecSize);
  arcs = std::min(arcs, (room - lines * LineRecSize) / ArcRecSize);
  qsizetype at = RecordOffset;
  for (qint64 i = 0; i < lines && static_cast<qsizetype>(out.size()) < MaxFigureEntries; ++i, at += LineRecSize) {
    PlotFigureRec r;
    r.Shape = 1;
    r.Y1 = Get<float>(bytes, at) * f, r.X1 = Get<float>(bytes, at + 4) * f;
    r.Y2 = Get<float>(bytes, at + 8) * f, r.X2 = Get<float>(bytes, at + 12) * f;
    if (std::isfinite(r.X1) && std::isfinite(r.Y1) && std::isfinite(r.X2) && std::isfinite(r.Y2)) out.push_back(r);
  }
  at = RecordOffset + lines * LineRecSize;
  for (qint64 i = 0; i < arcs && static_cast<qsizetype>(out.size()) < MaxFigureEntries; ++i, at += ArcRecSize) {
    PlotFigureRec r;
    r.Shape = 2;
    r.Y1 = Get<float>(bytes, at) * f, r.X1 = Get<float>(bytes, at + 4) * f, r.Size = Get<float>(bytes, at + 8) * f;
    const qint32 start = Get<qint32>(bytes, at + 14), end = Get<qint32>(bytes, at + 18),
                 turn = Get<qint32>(bytes, at + 22);
    if (start != end) {
      r.X2 = Jwc_Angle(qint64{start} + turn);
      r.Y2 = Jwc_Angle(qint64{end} + turn);
    }
    if (std::isfinite(r.X1) && std::isfinite(r.Y1) && std::isfinite(r.Size)) out.push_back(r);
  }
  return out;
}

bool Read_Houi_Jwk(const QString& path) {
  PlotFigureCount = 0;
  PlotFigure.assign(1, PlotFigureRec{});
  const QString real = Resolve_Path_No_Case(path);
  if (!File_Exists(real)) return false;
  QFile file(real);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A figure is a few hundred records; more than its cap of records is never read.
  const QByteArray bytes = file.read(RecordOffset + MaxFigureEntries * ArcRecSize);
  const std::vector<PlotFigureRec> figure = Parse_Jwk_Figure(bytes);
  PlotFigure.insert(PlotFigure.end(), figure.begin(), figure.end());
  PlotFigureCount = static_cast<Integer>(figure.size());
  if (PlotFigureCount > 0) PlotFigure[0] = PlotFigure[PlotFigureCount];
  return true;
}

bool Read_Jwk_Part(const QString& path) { return Read_Houi_Jwk(path); }

}  // namespace brolvex
