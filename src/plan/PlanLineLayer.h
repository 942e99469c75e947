// A layer of many polylines and points laid under the plan (the DXF
// background): indexed once by place so that a redraw visits only what meets
// the view, and drawn into a picture of its own that a redraw at the same
// scale reuses: as it is while the view stays, shifted by whole pixels on a
// pan with only the uncovered strips drawn.
//
// The index keeps each polyline in pieces of at most 16 segments, with the
// vertices copied as single floats from the middle of the layer's extent
// (a tenth of a millimetre over a few kilometres) in the order the pieces are
// visited, in a loose grid: a piece lies in the cell holding its middle, on
// the finest level whose cells are at least as large as the piece, so a
// piece is listed once and a view visits the cells within half a cell of it.
// Within a cell the pieces follow their pen, then their order in the source.
//
// Lines one pixel wide and solid are drawn straight into the pixels at sub-
// pixel precision: a segment whose run along its longer axis passes k pixel
// centres inks k pixels, in each the row (or column) where the segment
// crosses that centre; one that passes none (a segment shorter than a pixel)
// inks the pixel of its middle. Each pixel depends on the segment alone, not
// on where a drawing is clipped, so the strips of a pan and the bands of the
// threads meet without a seam. Wider or dashed lines go through the painter,
// a pen set once for each of them.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

// One polyline of the source: vertices first..last of the source's list.
struct Line_Layer_Polyline {
  Long colour = 0;   // 0x00BBGGRR
  int width = 1;     // pixels
  int style = 1;     // the plan's line style (1 solid, 2 to 5 dashes); < 0 not drawn
  Long first = 0, last = 0;
  bool hidden = false;
};

// What a layer is built from. Vertex j (1..vertices) is (xy[2j], xy[2j + 1]),
// X north and Y east in metres; the points likewise.
struct Line_Layer_Source {
  const Double* xy = nullptr;
  Long vertices = 0;
  Long polylines = 0;
  // Polylines first..first + count - 1 (within 1..polylines) into `out`:
  // asked for in blocks, not one call each. A build shared among threads
  // asks from several of them at once, each for blocks of its own part.
  std::function<void(Long first, Long count, Line_Layer_Polyline* out)> polylines_of;
  const Double* point_xy = nullptr;
  Long points = 0;
};

// How a layer is drawn: in its own colours or all in one, and its points as
// circles of a radius in a colour.
struct Line_Layer_Look {
  bool own_colours = true;
  Long common_colour = 0;
  Long point_colour = 0;
  int point_radius = 2;
  bool operator==(const Line_Layer_Look&) const = default;
};

class Line_Layer {
 public:
  Line_Layer();
  ~Line_Layer();
  Line_Layer(const Line_Layer&) = delete;
  Line_Layer& operator=(const Line_Layer&) = delete;

  void Build(const Line_Layer_Source& source);

  // The box of every vertex 1..vertices and every point (infinities taken,
  // what is not a number left out); false when the source had none.
  bool Extent(Double& min_x, Double& min_y, Double& max_x, Double& max_y) const;
  // The bytes the index takes.
  std::size_t Memory_Bytes() const;
  // Whether the two indexes hold the same lists bit for bit (the pieces,
  // their vertices, the points, the cells and the boxes).
  bool Same_Index(const Line_Layer& other) const;

  // Draws the layer on the canvas from the picture's drawing of it (made or
  // brought to the canvas's view first).
  void Draw(Plan_Canvas& c, Plan_Picture& picture, const Line_Layer_Look& look) const;

  struct Index;

 private:
  std::unique_ptr<Index> index_;
  std::uint64_t build_ = 0;   // a number of its own for each build
};

// The ways the solid one-pixel lines can be drawn, quickest first, all with
// the same pixels: a separate line taken whole in the four lanes of AVX2,
// each vertex converted in two lanes (SSE2; plain arithmetic elsewhere),
// every segment walked with the clip's tests. The layer draws the quickest
// the processor has, no quicker than the one set (its tests compare them).
enum class Line_Layer_Path { Avx2, Pairs, Walk };
bool Can_Draw_Line_Layer(Line_Layer_Path way);
void Set_Line_Layer_Widest_Path(Line_Layer_Path way);

// The threads that share the long passes of a build besides its caller:
// -1 (as a process starts) one for each processor it may run on but its
// own, at most 7, for a build of some 520,000 vertices or more; 0 none; n
// that many for any build, its passes cut into parts of a few items (its
// tests). Every way builds the same index.
void Set_Line_Layer_Build_Helpers(int helpers);

// The changes of the plan's background layer (the DXF background): its owner
// notes each change of its lists, and the redraw keeps its last picture of
// the layers beneath the points only while none came. The count only grows:
// a count that went back could make changed lists look like those drawn.
inline std::uint64_t BackgroundLayerChanges = 0;
void Note_Background_Layer_Changed();
std::uint64_t Background_Layer_Changes();

// The pixels of the layers' pictures drawn so far, fresh or in the strips a
// pan uncovers: what the redraws have cost in drawing (read as differences).
std::uint64_t Line_Layer_Pixels_Drawn();
// The solid pieces and the points the drawings have visited (each once for
// each band of the threads it meets): what the index spared them (read as
// differences).
std::uint64_t Line_Layer_Pieces_Visited();

}  // namespace brolvex
