#include "cadio/dxf/DxfEntities.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Cp932.h"

namespace brolvex {
namespace {

constexpr int MaxInsertDepth = 8;
// Groups kept from one file, and entities and groups visited while placing
// blocks (inserts of inserts multiply fast).
constexpr std::size_t MaxDxfGroups = std::size_t(16) << 20;
constexpr std::size_t MaxDxfVisits = std::size_t(32) << 20;

struct Group {
  int code = 0;
  QStringView value;
};

// One line at a time from `pos`, without its end, cut at a NUL, trimmed.
bool Next_Line(const QString& text, qsizetype& pos, QStringView& line) {
  if (pos >= text.size()) return false;
  qsizetype end = text.indexOf(u'\n', pos);
  if (end < 0) end = text.size();
  QStringView l = QStringView(text).mid(pos, end - pos);
  pos = end + 1;
  const qsizetype nul = l.indexOf(QChar(0));
  if (nul >= 0) l = l.left(nul);
  line = l.trimmed();
  return true;
}

std::vector<Group> Read_Groups(const QString& text, bool& capped) {
  std::vector<Group> groups;
  qsizetype pos = 0;
  QStringView code_line, value_line;
  while (Next_Line(text, pos, code_line) && Next_Line(text, pos, value_line)) {
    bool ok = false;
    const int code = code_line.toInt(&ok);
    if (!ok) break;   // out of step: nothing after it can be trusted
    if (groups.size() >= MaxDxfGroups) {
      capped = true;
      break;
    }
    groups.push_back({code, value_line});
  }
  return groups;
}

Double Number(QStringView text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

// A group value as a whole number when it is one of int's range; else the fallback.
int Whole(Double v, int fallback) {
  if (!(v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max())))
    return fallback;
  return int(v);
}

int Line_Type_Of(QStringView name) {
  static const char* const names[] = {"CONTINUOUS", "DASHED", "HIDDEN", "CENTER", "PHANTOM"};
  for (int i = 0; i < 5; ++i)
    if (name == QLatin1String(names[i])) return i;
  return -1;
}

// An angle as the readers take it: to 3 decimals, into [0, 360).
Double Wrap_Degrees(Double a) {
  a = std::round(a * 1000) / 1000;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

Double Normalize(Double a) {
  a = std::fmod(a, 2 * Pi);
  if (a < 0) a += 2 * Pi;
  if (a >= 2 * Pi) a = 0;
  return a;
}

// One entity: its type and groups up to the next group 0.
struct Entity {
  QStringView type;
  std::vector<Group> groups;
  Double Get(int code, Double fallback = 0) const {
    for (const Group& g : groups)
      if (g.code == code) return Number(g.value);
    return fallback;
  }
  QStringView Text(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return g.value;
    return {};
  }
  bool Has(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return true;
    return false;
  }
  bool Is(const char* name) const { return type == QLatin1String(name); }
};

// Drawing-x/y placement of an insert: p' = at + R(rotation) * (scale * (p - base)).
struct Placement {
  Double bx = 0, by = 0, sx = 1, sy = 1, rot = 0, ax = 0, ay = 0;
  void Apply(Double& x, Double& y) const {
    const Double px = (x - bx) * sx, py = (y - by) * sy;
    x = ax + px * std::cos(rot) - py * std::sin(rot);
    y = ay + px * std::sin(rot) + py * std::cos(rot);
  }
};

struct Block {
  QStringView name;
  int flag = 0;
  bool used = false;
  Double bx = 0, by = 0;   // base point
  std::vector<Entity> entities;
};

// The colour and line type carried from one entity to the next.
struct Carry {
  Integer colour = 0;
  Integer line_type = 0;
  bool in_block = false;
};

class Reader {
 public:
  Reader(const std::vector<Group>& g, const Dxf_Read_Options& o, Dxf_Read_Result& r) : g_(g), o_(o), r_(r) {}

  void Run() {
    std::size_t i = 0;
    std::vector<Entity> entities;
    while (i < g_.size()) {
      if (g_[i].code == 0 && g_[i].value == QLatin1String("SECTION") && i + 1 < g_.size() && g_[i + 1].code == 2) {
        const QStringView name = g_[i + 1].value;
        i += 2;
        if (name == QLatin1String("BLOCKS")) {
          i = Read_Blocks(i);
        } else if (name == QLatin1String("ENTITIES")) {
          entities.clear();
          i = Read_Entities(i, entities, "ENDSEC");
        }
        continue;
      }
      ++i;
    }
    Carry main;
    Emit_All(entities, {}, 0, main);
    // Blocks kept for themselves: drawn where they stand.
    for (Block& b : blocks_) {
      if (b.flag != 65 || b.used || Full()) continue;
      Carry c{o_.block_colour, 0, true};
      Emit_All(b.entities, {}, 1, c);
    }
  }

 private:
  // Entities from group index i up to the terminator (ENDSEC or ENDBLK).
  std::size_t Read_Entities(std::size_t i, std::vector<Entity>& list, const char* end) {
    while (i < g_.size()) {
      if (g_[i].code != 0) {
        ++i;
        continue;
      }
      if (g_[i].value == QLatin1String(end) || g_[i].value == QLatin1String("ENDSEC")) return i + 1;
      Entity e;
      e.type = g_[i].value;
      ++i;
      while (i < g_.size() && g_[i].code != 0) e.groups.push_back(g_[i++]);
      list.push_back(std::move(e));
    }
    return i;
  }

  std::size_t Read_Blocks(std::size_t i) {
    while (i < g_.size()) {
      if (g_[i].code == 0 && g_[i].value == QLatin1String("ENDSEC")) return i + 1;
      if (g_[i].code == 0 && g_[i].value == QLatin1String("BLOCK")) {
        Entity head;
        ++i;
        while (i < g_.size() && g_[i].code != 0) head.groups.push_back(g_[i++]);
        Block b;
        b.name = head.Text(2);
        b.flag = Whole(head.Get(70), 0);
        b.bx = head.Get(10);
        b.by = head.Get(20);
        i = Read_Entities(i, b.entities, "ENDBLK");
        while (i < g_.size() && g_[i].code != 0) ++i;   // the ENDBLK's own groups
        // Two blocks of one name: inserts place the first.
        const QString key = b.name.toString();
        if (!index_.contains(key)) index_.insert(key, blocks_.size());
        blocks_.push_back(std::move(b));
        continue;
      }
      ++i;
    }
    return i;
  }

  bool Full() {
    if (r_.elements.size() >= o_.max_elements || visits_ >= MaxDxfVisits) {
      r_.capped = true;
      return true;
    }
    return false;
  }

  void Push(Dxf_Element e, const Carry& c) {
    if (Full()) return;
    e.in_block = c.in_block;
    e.colour = c.colour;
    e.line_type = c.in_block ? 0 : c.line_type;
    e.x1 *= o_.unit;
    e.y1 *= o_.unit;
    e.x2 *= o_.unit;
    e.y2 *= o_.unit;
    e.radius *= o_.unit;
    r_.elements.push_back(std::move(e));
  }

  // The colour and line type an entity takes (and leaves for the next).
  void Take_Attributes(const Entity& e, Carry& c, bool resets_line_type) const {
    if (e.Has(62)) {
      c.colour = Whole(e.Get(62), 0);
    } else if (!c.in_block && !o_.carry_colour) {
      c.colour = 0;
    }
    if (resets_line_type) c.line_type = 0;
    const int lt = Line_Type_Of(e.Text(6));
    if (lt >= 0) c.line_type = lt;
  }

  static void Place(const std::vector<Placement>& chain, Double& x, Double& y) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->Apply(x, y);
  }
  static Double Turn(const std::vector<Placement>& chain) {
    Double t = 0;
    for (const Placement& p : chain) t += p.rot;
    return t;
  }
  static Double Scale(const std::vector<Placement>& chain) {
    Double s = 1;
    for (const Placement& p : chain) s *= std::fabs(p.sx);
    return s;
  }

  // A segment from drawing (x1, y1) to (x2, y2).
  void Segment(Dxf_Source source, Double x1, Double y1, Double x2, Double y2, const std::vector<Placement>& chain,
               const Carry& c) {
    Place(chain, x1, y1);
    Place(chain, x2, y2);
    Dxf_Element e;
    e.source = source;
    e.x1 = y1;
    e.y1 = x1;
    e.x2 = y2;
    e.y2 = x2;
    Push(std::move(e), c);
  }

  // An element at the entity's point (groups 10 and 20), placed.
  static Dxf_Element At_Point(const Entity& e, const std::vector<Placement>& chain, Dxf_Source source) {
    Double x = e.Get(10), y = e.Get(20);
    Place(chain, x, y);
    Dxf_Element out;
    out.source = source;
    out.x1 = y;
    out.y1 = x;
    return out;
  }

  void Emit_All(const std::vector<Entity>& list, const std::vector<Placement>& chain, int depth, Carry& c) {
    for (std::size_t k = 0; k < list.size() && !Full(); ++k) {
      const Entity& e = list[k];
      visits_ += 1 + e.groups.size();
      if (e.Is("POLYLINE")) {
        Take_Attributes(e, c, true);
        std::vector<std::pair<Double, Double>> vertices;
        std::size_t j = k + 1;
        for (; j < list.size() && list[j].Is("VERTEX"); ++j) {
          visits_ += 1 + list[j].groups.size();
          if (list[j].Has(20)) vertices.emplace_back(list[j].Get(10), list[j].Get(20));
        }
        if (j < list.size() && list[j].Is("SEQEND")) ++j;
        const std::size_t n = vertices.size();
        for (std::size_t v = 0; v + 1 < n; ++v)
          Segment(Dxf_Source::Polyline, vertices[v].first, vertices[v].second, vertices[v + 1].first,
                  vertices[v + 1].second, chain, c);
        // A closed polyline's last side runs from its first vertex to its last.
        if ((Whole(e.Get(70), 0) & 1) != 0 && n > 2)
          Segment(Dxf_Source::Polyline, vertices[0].first, vertices[0].second, vertices[n - 1].first,
                  vertices[n - 1].second, chain, c);
        k = j - 1;
        continue;
      }
      Emit(e, chain, depth, c);
    }
  }

  void Emit(const Entity& e, const std::vector<Placement>& chain, int depth, Carry& c) {
    if (e.Is("LINE")) {
      Take_Attributes(e, c, false);
      if (e.Has(10) && e.Has(20) && e.Has(11) && e.Has(21))
        Segment(Dxf_Source::Line, e.Get(10), e.Get(20), e.Get(11), e.Get(21), chain, c);
    } else if (e.Is("ARC") || e.Is("CIRCLE")) {
      Take_Attributes(e, c, true);
      const bool arc = e.Is("ARC");
      if (!o_.arcs || !(e.Has(20) || (arc && e.Has(51)))) return;
      Double cx = e.Get(10), cy = e.Get(20);
      Place(chain, cx, cy);
      Dxf_Element out;
      out.source = arc ? Dxf_Source::Arc : Dxf_Source::Circle;
      out.x1 = cy;
      out.y1 = cx;
      out.radius = std::fabs(e.Get(40)) * Scale(chain);
      if (arc) {
        const Double turn = Turn(chain);
        out.start = Normalize(Wrap_Degrees(e.Get(50)) * Pi / 180 + turn);
        out.end = Normalize(Wrap_Degrees(e.Get(51)) * Pi / 180 + turn);
      }
      Push(std::move(out), c);
    } else if (e.Is("TEXT")) {
      Take_Attributes(e, c, true);
      if (!e.Has(20)) return;
      Dxf_Element out = At_Point(e, chain, Dxf_Source::Text);
      out.radius = e.Get(40, 3) * Scale(chain);
      out.angle = Wrap_Degrees(e.Get(50) + Turn(chain) * 180 / Pi);
      out.text = e.Text(1).toString();
      Push(std::move(out), c);
    } else if (e.Is("POINT")) {
      Take_Attributes(e, c, false);
      if (e.Has(20)) Push(At_Point(e, chain, Dxf_Source::Point), c);
    } else if (e.Is("LWPOLYLINE")) {
      Take_Attributes(e, c, true);
      if (!o_.lwpolylines) return;
      const int count = e.Has(90) ? Whole(e.Get(90), 0) : std::numeric_limits<int>::max();
      std::vector<std::pair<Double, Double>> v;
      Double x = 0;
      for (const Group& g : e.groups) {
        if (g.code == 10) x = Number(g.value);
        if (g.code == 20 && int(v.size()) < count) v.emplace_back(x, Number(g.value));
      }
      if ((Whole(e.Get(70), 0) & 1) != 0 && v.size() > 2) v.push_back(v.front());
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        Segment(Dxf_Source::LwPolyline, v[i].first, v[i].second, v[i + 1].first, v[i + 1].second, chain, c);
    } else if (e.Is("INSERT")) {
      Take_Attributes(e, c, false);
      if (depth >= MaxInsertDepth) return;
      const QString name = e.Text(2).toString();
      const auto it = index_.constFind(name);
      if (it == index_.constEnd()) return;
      // A block that inserts itself, directly or through others, is not followed.
      if (std::find(inserting_.begin(), inserting_.end(), name) != inserting_.end()) return;
      Block& b = blocks_[*it];
      b.used = true;
      Placement p;
      p.sx = e.Has(41) ? e.Get(41) : 1;
      p.sy = e.Has(42) ? e.Get(42) : 1;
      p.rot = e.Get(50) * Pi / 180;
      p.ax = e.Get(10);
      p.ay = e.Get(20);
      p.bx = b.bx;
      p.by = b.by;
      std::vector<Placement> inner = chain;
      inner.push_back(p);
      inserting_.push_back(name);
      Carry inside{o_.block_colour, 0, true};
      Emit_All(b.entities, inner, depth + 1, inside);
      inserting_.pop_back();
    }
  }

  const std::vector<Group>& g_;
  const Dxf_Read_Options& o_;
  Dxf_Read_Result& r_;
  std::vector<Block> blocks_;
  QHash<QString, std::size_t> index_;
  std::vector<QString> inserting_;   // the blocks whose inserts are being followed
  std::size_t visits_ = 0;
};

}  // namespace

Dxf_Read_Result Read_Dxf_Entities(const QByteArray& bytes, const Dxf_Read_Options& options) {
  Dxf_Read_Result r;
  if (bytes.startsWith("AutoCAD Binary DXF")) {
    r.binary = true;
    return r;
  }
  QByteArray kept = bytes;
  if (kept.size() > MaxDxfBytes) {
    kept.truncate(MaxDxfBytes);
    r.capped = true;
  }
  const QString text = From_Cp932(kept);
  const std::vector<Group> groups = Read_Groups(text, r.capped);
  Reader(groups, options, r).Run();
  return r;
}

Long Dxf_Color_To_Rgb(Long n) {
  auto rgb = [](int r, int g, int b) { return Long(r) | (Long(g) << 8) | (Long(b) << 16); };
  switch (n) {
    case 1: case 10: case 256: case 257: return rgb(255, 0, 0);
    case 2: case 50: return rgb(255, 255, 0);
    case 3: case 90: return rgb(0, 255, 0);
    case 4: case 130: return rgb(0, 255, 255);
    case 5: case 170: return rgb(0, 0, 255);
    case 6: case 210: return rgb(255, 0, 255);
    case 7: case 255: return rgb(255, 255, 255);
    case 8: return rgb(128, 128, 128);
    case 9: return rgb(192, 192, 192);
    default: break;
  }
  if (n >= 250 && n <= 254) {
    static const int grey[] = {51, 91, 132, 173, 214};
    const int v = grey[n - 250];
    return rgb(v, v, v);
  }
  if (n < 11 || n > 249) return 0;
  static const double value[] = {255, 255, 204, 204, 153, 153, 127, 127, 76, 76};
  const int d = int(n % 10);
  const double v = value[d], s = d % 2 == 0 ? 1.0 : 0.5;
  const double h = (double(n / 10) - 1) * 15 / 60;
  const int sector = int(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  return rgb(int(r), int(g), int(b));
}

}  // namespace brolvex
