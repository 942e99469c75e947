// The drawing of the site on paper: the settings the drawing dialog copies
// out of its controls, the paper geometry computed from them, and the
// builder that lays points, labels, CAD lines, lots, symbol lines, free
// texts, frame, title and north arrow into the plot list (core/PlotList.h)
// in paper millimetres.
//
// World coordinates: X north, Y east, metres. Paper: X up, Y right, mm.
// ZuRotation (core/Genba.h) is the paper's width side as a direction angle;
// pi/2 draws the plan unturned with north up.
#pragma once

#include <QString>
#include <array>

#include "core/Types.h"

namespace brolvex {

// ---- Settings of the drawing dialog (kept for the run, not saved) -------------
inline Byte ZuPaper = 0;           // 0 A4, 1 A3, 2 A2, 3 A1, 4 A0, 5 B5, 6 B4, 7.. user papers
inline Byte ZuFrameMargin = 0;     // mm on every side
inline Long ZuScale = 0;           // 1:N
inline Byte ZuDrawName = 0, ZuDrawMemo = 0, ZuDrawLots = 0, ZuDrawLotSides = 0;
inline Byte ZuDrawLines = 0, ZuDrawLineSides = 0, ZuDrawNorth = 0, ZuDrawTexts = 0;
inline Byte ZuDrawRoutes = 0, ZuDrawDxf = 0, ZuNoMarks = 0, ZuFrameTitle = 1;
inline QString ZuNorthFile;        // "<name>.jwk" under Houi/
inline Byte DrawingUnitMm = 1;     // CAD exports: 0 metres, 1 millimetres
inline Byte PlotDrawingKind = 0;   // 0 the plan drawing

// ---- Paper geometry of the drawing ----------------------------------------------
inline Double PaperCenterX = 0, PaperCenterY = 0;   // centre of the full sheet, mm
inline Double PaperMmPerMetre = 2;                  // 1000 / ZuScale
inline Double PaperWorldX = 0, PaperWorldY = 0;     // world point on the paper centre
// The drawable area on the plan: corners 1 to 4, the fifth repeating the first.
inline std::array<Double, 6> PaperRangeX{}, PaperRangeY{};
// Element 1 switches the length labels of the line routines.
inline std::array<Byte, 4> PlotLineSwitch{1, 1, 1, 1};
inline QString PartFilePath;

// The values the dialog's controls give, the numbers as typed.
struct Drawing_Settings {
  int paper = 0;           // list position
  Byte orientation = 2;    // 1 portrait, 2 landscape
  Double margin = 20;      // mm
  Double scale = 500;      // the N of 1:N
  bool rotate_set = false;
  Double rotation_dms = 0;  // ddd.mmss
};

// Why the settings cannot be drawn on, in the words the dialog shows; empty
// when they can. What the drawing's fields cannot hold is refused, never
// cut: the margin is kept in a byte of millimetres (ZuFrameMargin), the
// scale in a Long (ZuScale), the paper's list position in a byte (ZuPaper).
QString Drawing_Settings_Refusal(const Drawing_Settings& s);
// Copies the settings into the drawing's variables and computes the sheet:
// PaperIndex, the full sheet's centre, the drawable PaperHeight and
// PaperWidth, ZuGroundHeight/Width, PaperMmPerMetre and the print offsets.
// A scale of 0 becomes 500 (and `scale` says so). False, with nothing
// changed, for the settings Drawing_Settings_Refusal refuses: a margin,
// scale or paper beyond its field, a margin that leaves no drawable area or
// a sheet of no size.
bool Read_Drawing_Settings(Drawing_Settings& s);
// PaperWorldX, PaperWorldY from the placed frame corner and the rotation.
void Set_Paper_World_Centre();

// ---- The builder ------------------------------------------------------------------
void World_To_Paper(Double x, Double y, Double& paper_x, Double& paper_y);
void Rotate_Point(Double x, Double y, Double& out_x, Double& out_y, Double centre_x, Double centre_y,
                  Double angle);
// True when the world point lies outside the paper range polygon.
bool Is_Outside_Paper(Double x, Double y);
void Fill_Paper_Range();

// The whole drawing into the plot list. Reads the site; changes none of it.
// The count of elements the full plot list refused goes to `refused`.
void Build_Drawing(Integer mode, Long* refused = nullptr);

void Plot_Point_Mark(Integer point, Double x, Double y, Long colour, Single size, const QString& name,
                     Long name_colour, Single name_height);
void Plot_Mark_At_Point(Double x, Double y, Long colour, Single size);
void Plot_Labelled_Mark(Integer label_code, Double x, Double y, Double h, Long colour, Integer decimals,
                        Single size, const QString& memo);
void Plot_Point_With_Height(Integer point, Integer label_code, Double x, Double y, Double h, Long colour,
                            Integer decimals, Single size, const QString& name, Long name_colour,
                            Single name_height);
void Plot_Point_With_Memo(Integer point, Integer label_code, Double x, Double y, Double h, Long colour,
                          Integer decimals, Single size, const QString& name, Long name_colour,
                          Single name_height, const QString& memo);
void Plot_Free_Texts();

// ---- Lines and their labels -------------------------------------------------------
// Classes: 0 the line, 1 with its length above it, 6 PlotTextValue above it
// (no line), 17 PlotTextValue at the first end turned with the segment.
void Plot_World_Line(Integer& line_class, Double x1, Double y1, Double x2, Double y2, Long colour,
                     Integer decimals, Single width, Byte decoration);
// Classes 0 beside, 2 and 3 one and two rows below, 10 centred on the point.
void Plot_World_Text(Integer text_class, Double x, Double y, const QString& text, Long colour, Single height);
void Place_Line_Label(Integer label_class, Double direction, Double x, Double y, const QString& text, Long colour);
void Plot_Paper_Text(Integer text_class, Double x, Double y, const QString& text, Long colour);
void Plot_Line_With_Labels(Integer line_class, Double distance, Double angle, Double x1, Double y1, Double x2,
                           Double y2, Long colour, Integer decimals, Single width, Byte decoration);
// The length text of a line label: `decimals` places, at least one integer digit.
QString Length_Label_Text(Double distance, Integer decimals);

// ---- Frame, title and north arrow -------------------------------------------------
void Plot_Title_Block();
void Plot_Paper_Frame();
void Plot_North_Arrow();
void Calc_Figure_Extents(Double& min_x, Double& min_y, Double& max_x, Double& max_y);
void Extend_Box_By_Plot_Line(Integer index, Double& min_x, Double& min_y, Double& max_x, Double& max_y);

// ---- CAD lines, lots and symbol lines ----------------------------------------------
void Plot_Lines_Lots_Routes();
void Plot_Cad_Lines();
void Plot_Lots();
void Plot_Symbol_Lines();
// An arc from the start-angle point S to the end-angle point E about C (world).
void Plot_World_Arc(Integer arc_class, Double ex, Double ey, Double cx, Double cy, Double sx, Double sy,
                    Long colour, Byte decoration);

// ---- The route ------------------------------------------------------------------------
// Its colours on paper: the IP polygon, straights and arcs, clothoids (RGB values).
inline constexpr Long RouteIpColor = 12, RouteStraightColor = 9, RouteClothoidColor = 13;
// The IP polygon and the main-point table's straights, arcs and clothoids.
void Plot_Route();
// The straight from main point i to main point i + 1.
void Plot_Route_Straight(Integer i);
// The arc about (cx, cy) of radius |r| from the drawing angle `from`
// counter-clockwise to `to`, one chord per paper millimetre of ArcLength.
void Plot_Route_Arc(Double cy, Double cx, Double r, Long colour, Double from, Double to);
// CurClothoid from its origin, one chord per paper millimetre of its length.
void Plot_Route_Clothoid(Long colour);

}  // namespace brolvex
