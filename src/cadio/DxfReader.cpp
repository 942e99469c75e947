#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwkReader.h"
#include "cadio/jwc/JwcReader.h"
#include "cadio/jwc/JwcWriter.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Services.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

constexpr int MaxInsertDepth = 8;
// What one drawing may give: no more elements than the CAD layer holds, and
// no more entities and groups visited on the way (inserts of inserts
// multiply fast).
constexpr std::size_t MaxDxfElements = 31999;
constexpr std::size_t MaxDxfVisits = std::size_t(1) << 20;

struct Group {
  int code = 0;
  QString value;
};

std::vector<Group> Read_Groups(const QByteArray& bytes) {
  const QStringList lines = Split_Lines(From_Cp932(bytes));
  std::vector<Group> groups;
  groups.reserve(lines.size() / 2);
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    bool ok = false;
    const int code = lines[i].trimmed().toInt(&ok);
    if (!ok) break;   // out of step: nothing after it can be trusted
    groups.push_back({code, lines[i + 1].trimmed()});
  }
  return groups;
}

Double Number(const QString& text) {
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

Long Aci_Color(int aci) {
  switch (aci) {
    case 1: return 0x0000FF;
    case 2: return 0x00FFFF;
    case 3: return 0x00FF00;
    case 4: return 0xFFFF00;
    case 5: return 0xFF0000;
    case 6: return 0xFF00FF;
    default: return 0;
  }
}

// One entity: its type and groups up to the next group 0.
struct Entity {
  QString type;
  std::vector<Group> groups;
  Double Get(int code, Double fallback = 0) const {
    for (const Group& g : groups)
      if (g.code == code) return Number(g.value);
    return fallback;
  }
  QString Text(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return g.value;
    return {};
  }
  bool Has(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return true;
    return false;
  }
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
  Double bx = 0, by = 0;
  std::vector<Entity> entities;
};

class Reader {
 public:
  explicit Reader(const std::vector<Group>& g) : g_(g) {}

  std::vector<PlotLineRec> Run() {
    std::size_t i = 0;
    while (i < g_.size()) {
      if (g_[i].code == 0 && g_[i].value == QLatin1String("SECTION") && i + 1 < g_.size() &&
          g_[i + 1].code == 2) {
        const QString name = g_[i + 1].value;
        i += 2;
        if (name == QLatin1String("BLOCKS")) {
          i = Read_Blocks(i);
        } else if (name == QLatin1String("ENTITIES")) {
          std::vector<Entity> list;
          i = Read_Entities(i, list, QStringLiteral("ENDSEC"));
          entities_ = std::move(list);
        }
        continue;
      }
      ++i;
    }
    std::vector<PlotLineRec> out;
    Emit_All(entities_, {}, 0, out);
    return out;
  }

 private:
  // Entities from group index i up to the terminator (ENDSEC or ENDBLK).
  std::size_t Read_Entities(std::size_t i, std::vector<Entity>& list, const QString& end) {
    while (i < g_.size()) {
      if (g_[i].code != 0) {
        ++i;
        continue;
      }
      if (g_[i].value == end || g_[i].value == QLatin1String("ENDSEC")) return i + 1;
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
        b.bx = head.Get(10);
        b.by = head.Get(20);
        i = Read_Entities(i, b.entities, QStringLiteral("ENDBLK"));
        // skip the ENDBLK's own groups
        while (i < g_.size() && g_[i].code != 0) ++i;
        blocks_.insert(head.Text(2), std::move(b));
        continue;
      }
      ++i;
    }
    return i;
  }

  static void Push_Segment(Double x1, Double y1, Double x2, Double y2, Long colour,
                           std::vector<PlotLineRec>& out) {
    if (out.size() >= MaxDxfElements) return;
    PlotLineRec r;
    r.Shape = 1;
    r.X1 = y1;
    r.Y1 = x1;
    r.X2 = y2;
    r.Y2 = x2;
    r.Color = colour;
    out.push_back(r);
  }

  // True once the drawing gave all it may.
  bool Full(const std::vector<PlotLineRec>& out) const {
    return out.size() >= MaxDxfElements || visits_ >= MaxDxfVisits;
  }

  void Emit_All(const std::vector<Entity>& list, const std::vector<Placement>& chain, int depth,
                std::vector<PlotLineRec>& out) {
    for (std::size_t k = 0; k < list.size() && !Full(out); ++k) {
      const Entity& e = list[k];
      visits_ += 1 + e.groups.size();
      if (e.type == QLatin1String("POLYLINE")) {
        std::vector<std::pair<Double, Double>> vertices;
        std::size_t j = k + 1;
        for (; j < list.size() && list[j].type == QLatin1String("VERTEX"); ++j) {
          visits_ += 1 + list[j].groups.size();
          vertices.emplace_back(list[j].Get(10), list[j].Get(20));
        }
        if (j < list.size() && list[j].type == QLatin1String("SEQEND")) ++j;
        Emit_Polyline(vertices, (Whole(e.Get(70), 0) & 1) != 0, Colour_Of(e), chain, out);
        k = j - 1;
        continue;
      }
      Emit(e, chain, depth, out);
    }
  }

  static Long Colour_Of(const Entity& e) { return Aci_Color(Whole(e.Get(62, 7), 7)); }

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

  void Emit_Polyline(const std::vector<std::pair<Double, Double>>& v, bool closed, Long colour,
                     const std::vector<Placement>& chain, std::vector<PlotLineRec>& out) {
    const std::size_t n = v.size();
    for (std::size_t i = 0; i + 1 < n + (closed && n > 2 ? 1 : 0); ++i) {
      Double x1 = v[i].first, y1 = v[i].second;
      Double x2 = v[(i + 1) % n].first, y2 = v[(i + 1) % n].second;
      Place(chain, x1, y1);
      Place(chain, x2, y2);
      Push_Segment(x1, y1, x2, y2, colour, out);
    }
  }

  void Emit(const Entity& e, const std::vector<Placement>& chain, int depth,
            std::vector<PlotLineRec>& out) {
    const Long colour = Colour_Of(e);
    if (e.type == QLatin1String("LINE")) {
      Double x1 = e.Get(10), y1 = e.Get(20), x2 = e.Get(11), y2 = e.Get(21);
      Place(chain, x1, y1);
      Place(chain, x2, y2);
      Push_Segment(x1, y1, x2, y2, colour, out);
    } else if (e.type == QLatin1String("ARC") || e.type == QLatin1String("CIRCLE")) {
      Double cx = e.Get(10), cy = e.Get(20);
      Place(chain, cx, cy);
      PlotLineRec r;
      r.Shape = 2;
      r.X1 = cy;
      r.Y1 = cx;
      r.Size = e.Get(40) * Scale(chain);
      r.Color = colour;
      if (e.type == QLatin1String("ARC")) {
        const Double turn = Turn(chain);
        r.X2 = Normalize(e.Get(50) * Pi / 180 + turn);
        r.Y2 = Normalize(e.Get(51) * Pi / 180 + turn);
      }
      if (r.Size > 0 && out.size() < MaxDxfElements) out.push_back(r);
    } else if (e.type == QLatin1String("LWPOLYLINE")) {
      std::vector<std::pair<Double, Double>> v;
      for (std::size_t i = 0; i < e.groups.size(); ++i) {
        if (e.groups[i].code != 10) continue;
        Double y = 0;
        if (i + 1 < e.groups.size() && e.groups[i + 1].code == 20) y = Number(e.groups[i + 1].value);
        v.emplace_back(Number(e.groups[i].value), y);
      }
      Emit_Polyline(v, (Whole(e.Get(70), 0) & 1) != 0, colour, chain, out);
    } else if (e.type == QLatin1String("INSERT")) {
      if (depth >= MaxInsertDepth) return;
      const QString name = e.Text(2);
      const auto it = blocks_.constFind(name);
      if (it == blocks_.constEnd()) return;
      // A block that inserts itself, directly or through others, is not followed.
      if (std::find(inserting_.begin(), inserting_.end(), name) != inserting_.end()) return;
      Placement p;
      p.bx = it->bx;
      p.by = it->by;
      p.sx = e.Has(41) ? e.Get(41) : 1;
      p.sy = e.Has(42) ? e.Get(42) : 1;
      p.rot = e.Get(50) * Pi / 180;
      p.ax = e.Get(10);
      p.ay = e.Get(20);
      std::vector<Placement> inner = chain;
      inner.push_back(p);
      inserting_.push_back(name);
      Emit_All(it->entities, inner, depth + 1, out);
      inserting_.pop_back();
    }
  }

  static Double Normalize(Double a) {
    a = std::fmod(a, 2 * Pi);
    if (a < 0) a += 2 * Pi;
    return a;
  }

  const std::vector<Group>& g_;
  QHash<QString, Block> blocks_;
  std::vector<Entity> entities_;
  std::vector<QString> inserting_;   // the blocks whose inserts are being followed
  std::size_t visits_ = 0;
};

}  // namespace

std::vector<PlotLineRec> Parse_Dxf_Elements(const QByteArray& bytes) {
  const std::vector<Group> groups = Read_Groups(bytes);
  return Reader(groups).Run();
}

bool Read_Dxf_Part(const QString& path) {
  Clear_Plot_List();
  if (!File_Exists(path)) return false;
  const auto bytes = Read_File_Bytes(Resolve_Path_No_Case(path));
  if (!bytes) return false;
  for (const PlotLineRec& r : Parse_Dxf_Elements(*bytes)) Append_Plot_Line(r);
  return true;
}

void Install_Cadio_Services() {
  Services().Read_Dxf_Part.Install(Read_Dxf_Part);
  Services().Read_Houi_Jwk.Install(Read_Houi_Jwk);
  Services().Write_Dxf_File.Install([](const QString& path, int mode) { return Write_Dxf_File(path, mode); });
  Services().Write_Jwc_File.Install(Write_Jwc_File);
  Services().Read_Jwc_File.Install([](QImage* picture, int mode) { return Read_Jwc_File(picture, Integer(mode)); });
}

}  // namespace brolvex
