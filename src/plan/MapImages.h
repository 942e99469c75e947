// Background map images: the site's raster map under the plan, tied to site
// coordinates by its map-information file mapinfo.dat (12 CR LF lines:
// picture name, "101", kind, "1", "1", latitude and longitude of the
// north-west corner and of the south-east corner in decimal degrees with 12
// decimals, width and height in pixels, "8"), or placed from a JPEG's world
// file; the picture under placement and its provisional extents; the blank
// handwriting sheet Memo2/0.bmp; the photo markers; and the copies for the
// handheld edition in the site's MAPJPEG folder.
//
// The buffer is Back_Image_Buffer() and its placement BackImageTopX ...
// BackImageUnitY, BackImageState and BackImagePlacing (plan/PlanView.h).
// Names read from site files (line 1 of mapinfo.dat, marker names) are used
// only when they are bare file names.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

class Site_Digest;

// The fit records of the two-point fits; record 1 slots 0 to 3 hold the
// placed picture's left Y, top X, right Y and bottom X.
inline Double TwoPointFit[3][20] = {};
// The path of the picture chosen for placement.
inline QString MapImagePath;

// True for a plain file name: not empty, no "/", "\", ":", "..", no control
// character. Names read from site files must pass before they are opened.
bool Is_Bare_File_Name(const QString& name);

// A picture read by its content (BMP, JPEG, ...), whatever its extension
// says; a null image, with the reader's description in `error`, when it
// cannot be read or has no pixels.
QImage Read_Picture(const QString& path, QString* error = nullptr);
// The image in the format ("BMP", "JPEG"); empty when it cannot be written.
QByteArray Encode_Image(const QImage& image, const char* format, int quality = -1);
// Copies a file into the open site (`to` a file of its folder) through an
// atomic save; false when it could not be read or written.
bool Copy_File_Atomic(const QString& from, const QString& to);

// The 12 lines of a map-information file.
QStringList Map_Info_Lines(const QString& line1, const QString& kind, Double lat1, Double lon1, Double lat2,
                           Double lon2, Double width, Double height);
// Latitude and longitude in degrees of a site point (zone CoordZone); false
// when the conversion fails.
bool Site_To_Degrees(Double x, Double y, Double& latitude, Double& longitude);
bool Degrees_To_Site(Double latitude, Double longitude, Double& x, Double& y);

// Reads a map-information file: the picture's edges and pixel sizes into
// BackImageTopX ... BackImageUnitY; width and height as stored. The picture
// name ("0.bmp" for the "Pelnor" tag); nothing when the file cannot be read.
// A size of 0 leaves its metres per pixel at 0 (the caller takes the
// picture's own size).
std::optional<QString> Read_Map_Info(const QString& path, Double& height, Double& width);

// A world file's six numbers A, D, B, E, C, F, separated by any white space
// or line ends, and nothing after them; nothing (with the words in `why`)
// when six numbers are not there, more follow, one lies beyond
// MaxCoordinate or a pixel size (A or E) is 0.
struct World_File {
  Double A = 0, D = 0, B = 0, E = 0, C = 0, F = 0;
};
std::optional<World_File> Parse_World_File(const QByteArray& bytes, QString* why = nullptr);

// The edges a world file gives a picture of width x height pixels, in the
// placement record TwoPointFit[1] and BackImageTopX ... BackImageUnitY.
// The world file's C and F are read as the outer corner of the top-left
// pixel (not its centre), as the stored map files were made that way.
void Apply_World_File(const World_File& w, Double width, Double height);

// Loads the site's background into the buffer and sets BackImageState.
void Load_Background_Image();
// Writes the buffer as Memo2/0.bmp when direct handwriting is on; false when that failed.
bool Save_Background_Image();
// Feeds the picture Save_Background_Image writes into a digest (core/Genba.h).
void Digest_Background_Image(Site_Digest& d);

// The picture under placement (slot 1).
QImage& Map_Slot_Image();
// Loads the picture into the slot and, with no_place 0, lays it over the view
// at one picture pixel per plan pixel. A picture that cannot be read (or has
// no pixels) is reported and false returned; the slot and the background stay.
bool Load_Map_Image(const QString& path, Integer no_place);
// The rectangle of the slot's picture, in its pixels, under the visible window.
void Calc_Map_Source_Rect(Double& left, Double& top, Double& width, Double& height);
// The slot's picture over the whole plan picture (while it is placed).
void Draw_Map_Image(Plan_Canvas& c);
// Plan pixel to site coordinates and back, from the visible window and the picture's size.
void View_Pixel_To_World(Double column, Double row, Double& y, Double& x);
void World_To_View_Pixel(Double x, Double y, Double& row, Double& column);
// Copies the placed picture into the site folder and writes mapinfo.dat from
// TwoPointFit[1]; false when either could not be written. CancelFlag = 0.
bool Save_Map_Info();

// One photo marker (AppFolder/Marker/<name>.jpg) on the plan at its
// position, dark parts over it (a photo that cannot be read is left out);
// and every marker of the site.
void Draw_Marker_Photo(Plan_Canvas& c, const QString& marker_name, Double x, Double y);
void Draw_Marker_Photos(Plan_Canvas& c);

// A JPEG with a world file placed at once; false when the picture or the
// world file could not be read (the world file is named, with why).
bool Load_World_File_Image(const QString& image_path, const QString& world_path);
// The menu command "Android版用に背景画像を作成(&A)" and its two copies.
void Make_Android_Background();
// The plan as drawn, as MAPJPEG/0.jpg (or image 1 with mapinfo1.dat).
void Save_Plan_Map_For_Handheld();
void Copy_Map_For_Handheld();

}  // namespace brolvex
