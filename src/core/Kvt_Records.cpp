#include "core/Kvt_Records.h"

#include <QRegularExpression>
#include <algorithm>
#include <span>

#include "core/CheckChar.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "platform/Clock.h"

namespace brolvex {
namespace {

const QLatin1Char Comma(',');

// The number of split elements each kind needs: the letter and its fields up
// to the last one a reader takes.
int Needed_Parts(QChar kind) {
  switch (kind.unicode()) {
    case 'B': return 6;
    case 'C': return 6;
    case 'D': return 8;
    case 'F': return 11;
    case 'G': return 5;
    default: return 1;
  }
}

// What a field of a record holds where a writer puts it, so that a field
// moved by a lost separator shows: numbers (heights, angles, distances,
// coordinates), digits (a pattern, a zone, the closing "000"), a code of
// letters and digits (a sight's sequence r9001, the writing program), a date (yy/mm/dd) or a
// time ( 9:05). Every one may be empty.
enum class Field_Form { Number, Digits, Code, Date, Time };
struct Field_Rule {
  int field;
  Field_Form form;
};

std::span<const Field_Rule> Field_Rules(QChar kind) {
  using enum Field_Form;
  static constexpr Field_Rule B[] = {{5, Date}, {6, Code}, {7, Digits}};
  static constexpr Field_Rule D[] = {{3, Number}, {4, Number}, {5, Digits}, {6, Time}, {7, Time}};
  static constexpr Field_Rule F[] = {{3, Number}, {4, Code},   {5, Number}, {6, Number},  {7, Number},
                                     {8, Number}, {9, Number}, {10, Number}, {11, Digits}};
  static constexpr Field_Rule G[] = {{2, Number}, {3, Number}, {4, Number}};
  switch (kind.unicode()) {
    case 'B': return B;
    case 'D': return D;
    case 'F': return F;
    case 'G': return G;
    default: return {};
  }
}

// The parts of a D, F or G line its writers close (split on ","): the
// letter, the fields (D 1-7, F 1-10 at the least, G 1-4), the check
// character's place and the empty part after the closing comma.
int Closed_Parts(QChar kind) {
  switch (kind.unicode()) {
    case 'D': return 10;
    case 'F': return 13;
    case 'G': return 7;
    default: return 0;
  }
}

bool Field_Has_Form(const QString& text, Field_Form form) {
  static const QRegularExpression digits(QStringLiteral("^\\d*$")), code(QStringLiteral("^[0-9A-Za-z]*$")),
      date(QStringLiteral("^(\\d\\d/\\d\\d/\\d\\d)?$")), time(QStringLiteral("^( ?\\d?\\d:\\d\\d)?$"));
  switch (form) {
    case Field_Form::Number: return text.trimmed().isEmpty() || Parse_Double_Strict(text.trimmed()).has_value();
    case Field_Form::Digits: return digits.match(text).hasMatch();
    case Field_Form::Code: return code.match(text).hasMatch();
    case Field_Form::Date: return date.match(text).hasMatch();
    case Field_Form::Time: return time.match(text).hasMatch();
  }
  return false;
}

}  // namespace

QString Kvt_Field(const QStringList& parts, int index) {
  return index >= 0 && index < parts.size() ? parts.at(index) : QString();
}

QString Close_Kvt_Line(const QString& text) { return text + Calc_Check_Char_Ascii(text) + Comma; }

QString Kvt_D_Time(const QString& time_text) {
  QString t = time_text.trimmed();
  if (t.size() == 7) t.prepend(QLatin1Char(' '));
  return t.left(5);
}

QString Kvt_Time_Text() { return Kvt_D_Time(Clock().Now().toString(QStringLiteral("H:mm:ss"))); }

QString Kvt_Zone_Text(Integer zone) {
  const QString z = QString::number(zone);
  return z.size() == 1 ? QStringLiteral("0") + z : z;
}

QString Kvt_Count_Text(int count) { return QString::number(count).rightJustified(3, QLatin1Char('0')); }

QString Kvt_Pattern(int readings, int count) {
  return QStringLiteral("991") + QString::number(readings) + Kvt_Count_Text(count);
}

QString Kvt_Sequence_Code(int number) { return QStringLiteral("r9") + Kvt_Count_Text(number); }

int Kvt_Station::Count() const { return Parse_Integer(pattern.right(3)); }

Kvt_Header Kvt_Header_From_Settings(const QString& title, const QString& date) {
  if (TsName.isEmpty()) TsName = QStringLiteral("SET");
  Kvt_Header b;
  b.title = title;
  b.instrument = TsName;
  b.number = InstrumentNumber;
  b.observer = ObsObserver;
  b.date = date;
  b.zone = Kvt_Zone_Text(CoordZone);
  return b;
}

Kvt_Conditions Kvt_Conditions_From_Settings() {
  Kvt_Conditions c;
  c.weather = ObsWeather + 1;
  c.wind = ObsWind + 1;
  c.temperature = Format_Decimals(Parse_Double(ObsTemperature), 1);
  c.pressure = ObsPressure;
  c.ppm = ObsPpm;
  return c;
}

QString Kvt_A_Line() { return Close_Kvt_Line(QStringLiteral("A,01,")); }

QString Kvt_B_Line(const Kvt_Header& b) {
  return Close_Kvt_Line(QStringLiteral("B,") + b.title + Comma + b.instrument + Comma + b.number + Comma +
                        b.observer + Comma + b.date + Comma + b.program + Comma + b.zone + QStringLiteral(",,"));
}

QString Kvt_C_Line(const Kvt_Conditions& c) {
  return Close_Kvt_Line(QStringLiteral("C,") + QString::number(c.weather) + Comma + QString::number(c.wind) + Comma +
                        c.temperature + Comma + c.pressure + Comma + c.ppm + QStringLiteral(",1,"));
}

QString Kvt_D_Line(const Kvt_Station& d) {
  return Close_Kvt_Line(QStringLiteral("D,") + d.name + QStringLiteral(",,") + d.instrument_height +
                        QStringLiteral(",0,") + d.pattern + Comma + d.start + Comma + d.end + Comma);
}

QString Kvt_E_Line() { return Close_Kvt_Line(QStringLiteral("E,0,")); }

QString Kvt_F_Text(const Kvt_Sight& f) {
  QString text = QStringLiteral("F,") + f.target + Comma + f.memo + Comma + f.target_height + Comma + f.sequence +
                 Comma + f.horizontal + Comma + f.vertical + Comma;
  for (const QString& d : f.distances) text += d + Comma;
  return text + QStringLiteral("000,");
}

QString Kvt_F_Line(const Kvt_Sight& f) { return Close_Kvt_Line(Kvt_F_Text(f)); }

QString Kvt_G_Line(const Kvt_Point& g) {
  const auto number = [](Double v) { return General_Number_Text(Round_Decimals(v, 3)); };
  return Close_Kvt_Line(QStringLiteral("G,") + g.name.trimmed() + Comma + number(g.x) + Comma + number(g.y) + Comma +
                        number(g.h) + Comma);
}

QString Kvt_Z_Line() { return Close_Kvt_Line(QStringLiteral("Z,")); }

QString Rewrite_Kvt_D_Count(const QString& line, int count, const std::optional<QString>& end) {
  const QStringList f = Split_Kvt_Line(line);
  if (Kvt_Record_Kind(line) != QLatin1Char('D') || !Is_Kvt_Record_Complete(f)) return line;
  QString text;
  for (int i = 0; i <= 4; ++i) text += f.at(i) + Comma;
  text += f.at(5).left(4) + Kvt_Count_Text(count) + Comma + f.at(6) + Comma + end.value_or(f.at(7)) + Comma;
  return Close_Kvt_Line(text);
}

QChar Kvt_Record_Kind(const QString& line) { return line.isEmpty() ? QChar() : line.at(0); }

QStringList Split_Kvt_Line(const QString& line) { return line.split(Comma); }

bool Is_Kvt_Record_Complete(const QStringList& parts) {
  if (parts.isEmpty() || parts.at(0).isEmpty()) return false;
  return parts.size() >= Needed_Parts(parts.at(0).at(0));
}

bool Is_Kvt_Line_Intact(const QString& line) {
  if (!line.endsWith(Comma)) return false;
  if (Has_Control_Character(line)) return false;
  // The check character, at most one, stands between the last two commas.
  const qsizetype before = line.lastIndexOf(Comma, line.size() - 2);
  if (before < 0 || line.size() - before - 2 > 1) return false;
  // A separator lost shifts every field after it: a text then stands
  // where a number, a date or a time does.
  const QStringList f = line.split(Comma);
  const QChar kind = Kvt_Record_Kind(line);
  // The fields a writer puts, then the check character's place and the end.
  if (f.size() < Closed_Parts(kind)) return false;
  const auto rules = Field_Rules(kind);
  return std::all_of(rules.begin(), rules.end(),
                     [&](const Field_Rule& r) { return Field_Has_Form(f.value(r.field), r.form); });
}

Kvt_Header Parse_Kvt_B(const QStringList& p) {
  Kvt_Header b;
  b.title = Kvt_Field(p, 1);
  b.instrument = Kvt_Field(p, 2);
  b.number = Kvt_Field(p, 3);
  b.observer = Kvt_Field(p, 4);
  b.date = Kvt_Field(p, 5);
  b.program = Kvt_Field(p, 6);
  b.zone = Kvt_Field(p, 7);
  return b;
}

Kvt_Station Parse_Kvt_D(const QStringList& p) {
  return Kvt_Station{Kvt_Field(p, 1), Kvt_Field(p, 3), Kvt_Field(p, 5), Kvt_Field(p, 6), Kvt_Field(p, 7)};
}

Kvt_Sight Parse_Kvt_F(const QStringList& p) {
  Kvt_Sight f{Kvt_Field(p, 1), Kvt_Field(p, 2), Kvt_Field(p, 3), Kvt_Field(p, 4), Kvt_Field(p, 5), Kvt_Field(p, 6), {}};
  for (int i = 0; i < 4; ++i) f.distances[size_t(i)] = Kvt_Field(p, 7 + i);
  return f;
}

QString Kvt_Copy_Path(const QString& path, const QString& extension) {
  const int slash = int(path.lastIndexOf(QLatin1Char('/')));
  const int dot = int(path.lastIndexOf(QLatin1Char('.')));
  if (dot <= slash || path.mid(dot).compare(QLatin1String(".kvt"), Qt::CaseInsensitive) != 0) return QString();
  return path.left(dot) + extension;
}

}  // namespace brolvex
