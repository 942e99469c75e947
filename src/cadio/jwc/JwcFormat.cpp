#include "cadio/jwc/JwcFormat.h"

#include <QList>
#include <cmath>

#include "core/Numbers.h"

namespace brolvex::jwc {

std::optional<std::vector<Double>> Read_List_Numbers(const QByteArray& slot, int needed) {
  const qsizetype nul = slot.indexOf('\0');
  QList<QByteArray> fields = (nul < 0 ? slot : slot.left(nul)).split(',');
  // The comma after the last field leaves an empty one.
  if (fields.size() > 1 && fields.last().trimmed().isEmpty()) fields.removeLast();
  if (fields.size() < needed) return std::nullopt;
  std::vector<Double> numbers;
  for (const QByteArray& f : fields) {
    const QByteArray field = f.trimmed();
    const auto v = Parse_Double_Strict(QString::fromLatin1(field));
    if (field.isEmpty() || !v) return std::nullopt;
    numbers.push_back(*v);
  }
  return numbers;
}

Double Read_Arc_Angle(qint64 raw) {
  // Far-off raw values are brought into one turn first; Normalize_Angle only
  // corrects by one turn either way.
  Double a = std::fmod(static_cast<Double>(raw) * Pi / ReadUnitsPerHalfTurn, TwoPi);
  if (a < 0) a += TwoPi;
  return Normalize_Angle(a);
}

}  // namespace brolvex::jwc
