/*
 * Turns the bytes of a figure file into line and arc records and puts them into the shared
 * PlotFigure and PlotFigureCount. The parser touches no shared state: it checks the header and the
 * comma list, limits the counts to the bytes present, then reads the lines and after them the
 * arcs. The loader empties the shared list first, so a refused file leaves no earlier figure
 * behind.
 */
#include "cadio/jwc/JwkReader.h"

#include <QDir>
#include <cmath>

#include "cadio/jwc/JwcFormat.h"
#include "cadio/jwc/JwcReader.h"
#include "core/Numbers.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

using jwc::Get;

constexpr int ListOffset = 200, ListSize = 200, RecordOffset = 400;
constexpr int LineRecSize = jwc::LineRecSize, ArcRecSize = jwc::ArcRecSize;
constexpr qsizetype MaxFigureEntries = 32767;

}  // namespace

// `cut` is written only once header and list have passed, so the caller sets it to false
// beforehand.
std::vector<PlotFigureRec> Parse_Jwk_Figure(const QByteArray& bytes, bool* cut) {
  std::vector<PlotFigureRec> out;
  if (bytes.size() < RecordOffset || !bytes.startsWith("jw_cad(c)sym")) return out;
  const QByteArray list = bytes.mid(ListOffset, ListSize);
  // The two counts at the least; a field left out reads as 0. After the
  // list's NUL the slot is padding: anything more is a list broken off.
  const auto numbers = jwc::Read_List_Numbers(list, 2);
  const qsizetype nul = list.indexOf('\0');
  if (!numbers || (nul >= 0 && list.mid(nul).count('\0') != list.size() - nul)) return out;
  const auto field = [&](int i) { return i < int(numbers->size()) ? (*numbers)[std::size_t(i)] : 0.0; };
  // A negative count becomes 0, and the cap of 1e9 keeps the cast and the byte products below
  // within 64 bits; 2.5 gives 2.
  const auto count = [&](int i) {
    const Double n = std::nearbyint(field(i));  // halves to even
    return n > 0 ? static_cast<qint64>(std::min<Double>(n, 1e9)) : qint64{0};
  };
  // A divisor in field 8 wins over the factor in field 6: 50 there gives f = 0.02.
  const Double f = field(8) != 0 ? 1.0 / field(8) : field(6);
  qint64 lines = count(0), arcs = count(1);
  const qint64 room = bytes.size() - RecordOffset;
  // Compared before the counts are lowered to the room; afterwards they would fit in any case.
  if (cut) *cut = room < lines * LineRecSize + arcs * ArcRecSize;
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
    // Equal angles leave X2 and Y2 at the record's defaults. The sums are 64-bit because two
    // 32-bit values can overflow.
    if (start != end) {
      r.X2 = jwc::Read_Arc_Angle(qint64{start} + turn);
      r.Y2 = jwc::Read_Arc_Angle(qint64{end} + turn);
    }
    if (std::isfinite(r.X1) && std::isfinite(r.Y1) && std::isfinite(r.Size)) out.push_back(r);
  }
  return out;
}

bool Read_Houi_Jwk(const QString& path) {
  PlotFigureCount = 0;
  PlotFigure.assign(1, PlotFigureRec{});
  const QString real = Resolve_Path_No_Case(path);
  if (!Path_Taken(real)) return false;
  // A figure is a few hundred records; a file past its cap of records is refused.
  const std::optional<QByteArray> bytes = Read_Outside_File(real, Read_Kind::Jw_Figure);
  if (!bytes) return false;
  bool cut = false;
  const std::vector<PlotFigureRec> figure = Parse_Jwk_Figure(*bytes, &cut);
  if (figure.empty()) {
    Keep_Read_Refusal(QDir::toNativeSeparators(real) + Jwk_Unreadable_Text);
    return false;
  }
  if (cut) Show_Message(Jwc_Cut_Message + QStringLiteral("\r\n") + QDir::toNativeSeparators(real));
  PlotFigure.insert(PlotFigure.end(), figure.begin(), figure.end());
  PlotFigureCount = static_cast<Integer>(figure.size());
  // The records sit from index 1 on and slot 0 repeats the last: with three records PlotFigure[0]
  // equals PlotFigure[3].
  if (PlotFigureCount > 0) PlotFigure[0] = PlotFigure[PlotFigureCount];
  return true;
}

bool Read_Jwk_Part(const QString& path) { return Read_Houi_Jwk(path); }

}  // namespace brolvex
