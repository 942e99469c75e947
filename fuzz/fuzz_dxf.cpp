// The DXF readers: any bytes as a drawing for the parts dialog's reader, the
// entity stream with LINEs read directly and as any entity, and with LINEs
// read ahead by helper threads and by the reader alone (the same elements),
// a coordinate as the standard library reads its text,
// and the import into the background and into line data, blocks and inserts
// included; and any bytes as the three background site files. The seeds in
// regressions/dxf are blocks that insert each other (a chain eight deep, ten
// inserts each, and a wide fan): each must stay far inside the time-out.
#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "Fuzz_Support.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfEntities.h"
#include "cadio/dxf/DxfImport.h"
#include "cadio/dxf/DxfPartReader.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "plan/CadStore.h"
#include "plan/MapImages.h"
#include "plan/PlanRedraw.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  QImage preview(120, 90, QImage::Format_RGB32);
  Preview_Scale scale;
  QString note;
  (void)Read_Dxf_Part_Bytes(bytes, &preview, scale, &note);
  Clear_Plot_List();

  // LINEs read straight into their elements give what the general reading
  // of their groups gives, whatever the bytes.
  {
    Dxf_Read_Options direct, general;
    direct.carry_colour = general.carry_colour = size % 2 == 0;
    general.direct_lines = false;
    const Dxf_Read_Result a = Read_Dxf_Entities(bytes, direct), b = Read_Dxf_Entities(bytes, general);
    if (a.cut != b.cut || a.damaged != b.damaged || a.given != b.given || a.elements.size() != b.elements.size())
      std::abort();
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      const Dxf_Element &x = a.elements[i], &y = b.elements[i];
      if (std::memcmp(&x.x1, &y.x1, sizeof(Double) * 4) != 0 || x.colour != y.colour || x.line_type != y.line_type ||
          x.source != y.source || x.in_block != y.in_block)
        std::abort();
    }
  }

  // LINEs read ahead by helper threads, the section in pieces of a few
  // bytes (no more than some 64 pieces), give what the reader alone reads.
  {
    Dxf_Read_Options alone, ahead;
    alone.carry_colour = ahead.carry_colour = size % 2 == 0;
    alone.helpers = 0;
    ahead.helpers = 1 + int(size % 3);
    ahead.piece_bytes = std::max<std::size_t>(1 + size % 61, size / 64);
    const Dxf_Read_Result a = Read_Dxf_Entities(bytes, alone), b = Read_Dxf_Entities(bytes, ahead);
    if (a.cut != b.cut || a.damaged != b.damaged || a.given != b.given || a.elements.size() != b.elements.size())
      std::abort();
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      const Dxf_Element &x = a.elements[i], &y = b.elements[i];
      if (std::memcmp(&x.x1, &y.x1, sizeof(Double) * 4) != 0 || x.colour != y.colour || x.line_type != y.line_type ||
          x.source != y.source || x.in_block != y.in_block || x.text != y.text)
        std::abort();
    }
  }

  // The drawing's LINEs taken in runs, the other elements one by one, are
  // the elements of the reading without runs, in the same order.
  {
    Dxf_Read_Options o;
    o.carry_colour = size % 2 == 0;
    o.direct_lines = size % 5 != 0;
    const Dxf_Read_Result a = Read_Dxf_Entities(bytes, o);
    std::vector<Dxf_Element> both;
    const Dxf_Read_Result b = Read_Dxf_Entities(
        bytes, o, [&](const Dxf_Element& e) { both.push_back(e); },
        [&](const Dxf_Line* l, std::size_t count) {
          for (std::size_t i = 0; i < count; ++i) {
            Dxf_Element e;
            e.x1 = l[i].x1;
            e.y1 = l[i].y1;
            e.x2 = l[i].x2;
            e.y2 = l[i].y2;
            e.colour = l[i].colour;
            e.line_type = l[i].line_type;
            both.push_back(e);
          }
        });
    if (a.cut != b.cut || a.given != b.given || a.elements.size() != both.size()) std::abort();
    for (std::size_t i = 0; i < both.size(); ++i) {
      const Dxf_Element &x = a.elements[i], &y = both[i];
      if (std::memcmp(&x.x1, &y.x1, sizeof(Double) * 4) != 0 || x.colour != y.colour || x.line_type != y.line_type ||
          x.source != y.source || x.in_block != y.in_block)
        std::abort();
    }
  }

  // The first line of the bytes as a coordinate reads as the standard
  // library reads the line's text, blanks at its ends trimmed: 0 where that
  // is no finite number.
  {
    std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    text = text.substr(0, text.find('\n'));
    if (text.find('\0') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
      auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
      while (!text.empty() && blank(text.front())) text.remove_prefix(1);
      while (!text.empty() && blank(text.back())) text.remove_suffix(1);
      const QByteArray line = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n" +
                              QByteArray(text.data(), qsizetype(text.size())) +
                              "\r\n20\r\n0\r\n11\r\n0\r\n21\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
      std::string_view exact = text;
      if (!exact.empty() && exact.front() == '+') exact.remove_prefix(1);
      double expected = 0;
      const auto [end, ec] = std::from_chars(exact.data(), exact.data() + exact.size(), expected);
      if (ec != std::errc() || end != exact.data() + exact.size() || !std::isfinite(expected)) expected = 0;
      const Dxf_Read_Result r = Read_Dxf_Entities(line, {});
      if (r.elements.size() != 1 || std::memcmp(&r.elements[0].y1, &expected, sizeof expected) != 0) std::abort();
    }
  }

  // The import, fitted, into the background and into line data.
  Clear_Dxf_Background();
  Clear_Cad_Lines();
  Clear_Point_List();
  const Integer switches[6] = {0, 1, 1, 0, 1, 1};
  DxfUnitFactor = size % 2 ? 0.001 : 1.0;
  const Double fit[8] = {0, 0, 0, 10, 100, 200, 110, 200};
  const int fit_slots[8] = {0, 1, 2, 3, 16, 17, 18, 19};
  for (int i = 0; i < 8; ++i) TwoPointFit[1][fit_slots[i]] = fit[i];
  TwoPointFit[1][5] = 1;
  DxfImportToBackground = 1;
  (void)Import_Dxf_Bytes(bytes, size % 3 == 0 ? 1 : 4, switches, 1);
  Draw_Dxf_Background(PicMain_Picture());
  DxfImportToBackground = 0;
  DxfPointsAsSurveyPoints = 1;
  CurPointName = QStringLiteral("1");
  (void)Dxf_Import_Message(Import_Dxf_Bytes(bytes, 1, switches, 1));

  // The same bytes cut in three as the background's files.
  const qsizetype a = qsizetype(size / 3), b = qsizetype(2 * size / 3);
  const QByteArray kanri = bytes.left(a), vertices = bytes.mid(a, b - a), points = bytes.mid(b);
  if (Parse_Dxf_Background(&kanri, &vertices, &points)) {
    (void)Build_Dxf_Kanri_Bytes();
    Double min_x, min_y, max_x, max_y;
    (void)Dxf_Background_Extent(min_x, min_y, max_x, max_y);
  }
  Clear_Dxf_Background();
  Clear_Cad_Lines();
  Clear_Point_List();
  return 0;
}
