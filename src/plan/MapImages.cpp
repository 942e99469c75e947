/*
 * Reads, places, draws and stores the pictures behind the plan. Two are kept apart: the background
 * buffer with its BackImage edges, filled by Load_Background_Image, and the map slot with its
 * edges in TwoPointFit[1] as left, top, right, bottom. A map goes into the slot first, gets its
 * edges from the view or a world file, and is then recorded by Save_Map_Info in mapinfo.dat, from
 * which the next background load takes the picture's name and edges. The MAPJPEG exports use the
 * same twelve-line layout. Site X points north and Y east throughout, so X belongs to rows and Y
 * to columns.
 */
#include "plan/MapImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <cmath>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "geodesy/PlaneRect.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

const QString MapInfoName = QStringLiteral("mapinfo.dat");
const QString SaveFailedText = QStringLiteral("背景画像を保存できませんでした。");

QString Site_File(const QString& name) { return Resolve_Path_No_Case(GenbaFolder + name); }

// One degree of latitude is about 111 km, so the twelfth decimal is about a tenth of a micrometre
// and the edges survive being stored as degrees.
QString Degrees_Text(Double v) { return Format_Decimals(v, 12); }

QString Pixel_Text(Double v) { return General_Number_Text(v).trimmed(); }

// The site's pictures noted as not read by the last load of the background,
// forgotten by the next.
QStringList& Noted_Pictures() {
  static QStringList names;
  return names;
}

// A picture of the site (`name` within the site folder, at `path`); one that
// does not read is noted for the opening's check of the site's files, which
// names it and why.
QImage Read_Picture_Of_Site(const QString& name, const QString& path) {
  QString why;
  QImage image = Read_Picture(path, &why);
  // The name is remembered as well as noted, so the next Load_Background_Image can withdraw
  // exactly these notes.
  if (image.isNull()) {
    Note_Unread_File(name, why);
    Noted_Pictures() << name;
  }
  return image;
}

}  // namespace

// A picture read by its content, whatever its extension says.
QImage Read_Picture(const QString& path, QString* error) {
  QString why;
  std::optional<QByteArray> bytes = Read_Outside_File(Resolve_Path_No_Case(path), Read_Kind::Picture, &why);
  if (!bytes) {
    if (error) *error = why;
    return QImage();
  }
  // The buffer reads straight from bytes, which therefore has to outlive the reader.
  QBuffer buffer(&*bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull() && error)
    *error = QDir::toNativeSeparators(path) + QStringLiteral(" は画像として読み込めません。（") + reader.errorString() +
             QStringLiteral("）");
  if (!image.isNull() && (image.width() <= 0 || image.height() <= 0)) image = QImage();
  return image;
}

// A negative quality keeps the writer's own default. Failure is an empty array, which the callers
// must test before saving.
QByteArray Encode_Image(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(image)) return {};
  return bytes;
}

// The source is read whole before the target is written, so both may be the same file, as when the
// map chosen already is the site's 0.bmp. An unreadable source leaves the target untouched.
bool Copy_File_Atomic(const QString& from, const QString& to) {
  const auto bytes = Read_File_Bytes(Resolve_Path_No_Case(from));
  return bytes && Site_Save(GenbaFolder, to, *bytes);
}

// Keeps a name read from a file inside the folder it is joined to: "map.jpg" passes,
// "sub/map.jpg", "C:map.jpg" and "../map.jpg" do not. Two dots in a row are refused anywhere, even
// in "a..b.jpg".
bool Is_Bare_File_Name(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".")) return false;
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name.contains(QLatin1String("..")))
    return false;
  for (const QChar ch : name)
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return false;
  return true;
}

// The conversion works in radians. The outputs are written only on success, so on false the caller
// keeps the values it set beforehand.
bool Site_To_Degrees(Double x, Double y, Double& latitude, Double& longitude) {
  Double lat = 0, lon = 0, scale = 0, conv = 0;
  if (!Convert_BL_XY(1, CoordZone, lat, lon, x, y, scale, conv)) return false;
  latitude = lat / 3.14159265358979 * 180;
  longitude = lon / 3.14159265358979 * 180;
  return true;
}

bool Degrees_To_Site(Double latitude, Double longitude, Double& x, Double& y) {
  Double lat = latitude * 3.14159265358979 / 180, lon = longitude * 3.14159265358979 / 180;
  Double scale = 0, conv = 0;
  return Convert_BL_XY(0, CoordZone, lat, lon, x, y, scale, conv);
}

QStringList Map_Info_Lines(const QString& line1, const QString& kind, Double lat1, Double lon1, Double lat2,
                           Double lon2, Double width, Double height) {
  return {line1,
          QStringLiteral("101"),
          kind,
          QStringLiteral("1"),
          QStringLiteral("1"),
          Degrees_Text(lat1),
          Degrees_Text(lon1),
          Degrees_Text(lat2),
          Degrees_Text(lon2),
          Pixel_Text(width),
          Pixel_Text(height),
          QStringLiteral("8")};
}

// Besides returning the picture's name it overwrites the BackImage edges and units. Height comes
// before width in the parameters, the reverse of Map_Info_Lines, and swapping them would still
// compile. Only an unreadable file gives no value.
std::optional<QString> Read_Map_Info(const QString& path, Double& height, Double& width) {
  const auto lines = Read_Cp932_Lines(Resolve_Path_No_Case(path));
  if (!lines) return std::nullopt;
  // Lines are counted from 1 as in the file; one beyond the end reads as empty text.
  auto line = [&](int n) { return n <= lines->size() ? lines->at(n - 1) : QString(); };
  QString name = line(1);
  if (lines->isEmpty() || name.contains(QLatin1String("Pelnor"))) name = QStringLiteral("0.bmp");
  Double tx = 0, ly = 0, bx = 0, ry = 0;
  Degrees_To_Site(Parse_Double(line(6)), Parse_Double(line(7)), tx, ly);
  Degrees_To_Site(Parse_Double(line(8)), Parse_Double(line(9)), bx, ry);
  width = Parse_Double(line(10));
  height = Parse_Double(line(11));
  BackImageTopX = tx;
  BackImageLeftY = ly;
  BackImageBottomX = bx;
  BackImageRightY = ry;
  // Site length per pixel: edges 300 apart over 600 rows give 0.5. An unknown size gives 0, which
  // Load_Background_Image replaces from the picture itself.
  BackImageUnitX = height > 0 ? std::fabs(bx - tx) / height : 0;
  BackImageUnitY = width > 0 ? std::fabs(ry - ly) / width : 0;
  return name;
}

std::optional<World_File> Parse_World_File(const QByteArray& bytes, QString* why) {
  const auto refuse = [&](const QString& reason) -> std::optional<World_File> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // Any white space separates the numbers, so six on one line are accepted too; the messages still
  // count them as lines.
  const QStringList words = From_Cp932(bytes).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.size() < 6) return refuse(QStringLiteral("6 個の数値がありません。"));
  if (words.size() > 6) return refuse(QStringLiteral("6 個の数値のあとに余分なデータがあります。"));
  Double v[6];
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    v[i] = words[i].toDouble(&ok);
    if (!ok) return refuse(QStringLiteral("%1 行目が数値ではありません。").arg(i + 1));
    if (!Is_Usable_Coordinate(v[i])) return refuse(QStringLiteral("%1 行目の数値が大きすぎます。").arg(i + 1));
  }
  // The braces fill the structure in file order, so its members must stay declared in the order of
  // the six lines.
  World_File w{v[0], v[1], v[2], v[3], v[4], v[5]};
  // A pixel size of 0 would shrink the picture to a line, leaving it no usable scale.
  if (w.A == 0 || w.E == 0) return refuse(QStringLiteral("画素の大きさが 0 です。"));
  return w;
}

void Apply_World_File(const World_File& w, Double width, Double height) {
  // C and F are taken as the top-left corner of the picture itself; the
  // half-pixel shift of the world-file convention is not applied, because the
  // map files already stored were placed that way.
  BackImageTopX = w.F;
  BackImageLeftY = w.C;
  // E is normally negative because rows run south: height 400, E -0.5 and F 1000 put the bottom
  // edge at 800.
  BackImageBottomX = height * w.E + w.F;
  BackImageRightY = width * w.A + w.C;
  // The map slot's edges are set as well, since Save_Map_Info writes those and not the BackImage
  // values.
  TwoPointFit[1][0] = BackImageLeftY;
  TwoPointFit[1][1] = BackImageTopX;
  TwoPointFit[1][2] = BackImageRightY;
  TwoPointFit[1][3] = BackImageBottomX;
  BackImageUnitX = height > 0 ? std::fabs(BackImageBottomX - BackImageTopX) / height : 0;
  BackImageUnitY = width > 0 ? std::fabs(BackImageRightY - BackImageLeftY) / width : 0;
}

// Looks for the sheet Memo2/0.bmp first and for the picture named in mapinfo.dat second.
// BackImageState tells the result: 1 for a picture with a position, -2 for a sheet without one, -1
// for no usable picture, 0 for no background.
void Load_Background_Image() {
  BackImageState = 0;
  Back_Image_Buffer() = QImage();
  const QString sheet_name = QStringLiteral("Memo2/0.bmp");
  // Notes of the previous load are withdrawn first, or a picture since repaired or belonging to
  // another site would still be reported.
  for (const QString& name : Noted_Pictures()) Forget_Unread_Lines(name);
  Noted_Pictures().clear();
  const QString sheet = Site_File(sheet_name);
  const QString info = Site_File(MapInfoName);
  // Anything in a picture's place is read, so that what is no picture is told.
  if (Path_Taken(sheet)) {
    // A sheet that is present ends the search even with handwriting off; mapinfo.dat is then not
    // consulted and the state stays 0.
    if (DirectHandwriting != 1) return;
    QImage image = Read_Picture_Of_Site(sheet_name, sheet);
    if (image.isNull()) return;
    Back_Image_Buffer() = image.convertToFormat(QImage::Format_RGB32);
    Double h = 0, w = 0;
    if (File_Exists(info) && Read_Map_Info(info, h, w)) {
      BackImageState = 1;
    } else {
      BackImageState = -2;
    }
    return;
  }
  if (File_Exists(info)) {
    Double h = 0, w = 0;
    const auto name = Read_Map_Info(info, h, w);
    const QString bare = name ? name->trimmed() : QString();
    QString path;
    // The name comes from a file, so it must be a bare one and exist in the site folder; otherwise
    // 0.jpg is tried.
    if (Is_Bare_File_Name(bare) && Path_Taken(Site_File(bare))) path = Site_File(bare);
    else if (Path_Taken(Site_File(QStringLiteral("0.jpg")))) path = Site_File(QStringLiteral("0.jpg"));
    if (path.isEmpty()) {
      BackImageState = -1;
      return;
    }
    // Site_File puts GenbaFolder in front, so cutting off that length leaves the name to report.
    QImage image = Read_Picture_Of_Site(path.mid(GenbaFolder.size()), path);
    if (image.isNull()) {
      BackImageState = -1;
      return;
    }
    Back_Image_Buffer() = image.convertToFormat(QImage::Format_RGB32);
    // mapinfo.dat gave no size, so the picture's own is used, and the units, left at 0 by
    // Read_Map_Info, are worked out again.
    if (h == 0 || w == 0) {
      h = image.height();
      w = image.width();
      BackImageUnitX = std::fabs(BackImageBottomX - BackImageTopX) / h;
      BackImageUnitY = std::fabs(BackImageRightY - BackImageLeftY) / w;
    }
    BackImageState = 1;
    Calc_Data_Extents(0);
    return;
  }
  BackImageState = DirectHandwriting == 1 ? -1 : 0;
}

// Handwriting switched off or an empty buffer counts as success, because there is nothing to
// write. The file is the sheet Load_Background_Image looks for first.
bool Save_Background_Image() {
  if (DirectHandwriting != 1) return true;
  const QImage& b = Back_Image_Buffer();
  if (b.isNull()) return true;
  Site_Make_Folder(GenbaFolder, QStringLiteral("Memo2"));
  const QByteArray bytes = Encode_Image(b, "BMP");
  return !bytes.isEmpty() && Site_Save(GenbaFolder, QStringLiteral("Memo2/0.bmp"), bytes);
}

// Covers the buffer under the same two conditions as Save_Background_Image, so the digest changes
// only with a picture that would be saved.
void Digest_Background_Image(Site_Digest& d) {
  if (DirectHandwriting != 1) return;
  const QImage& b = Back_Image_Buffer();
  if (b.isNull()) return;
  // Width goes into the upper 32 bits and height into the lower, so 800 x 600 and 600 x 800 differ
  // even with equal pixel bytes.
  d.Add(std::int64_t{b.width()} << 32 | b.height());
  d.Add(std::int64_t(b.format()));
  d.Add_Bytes(b.constBits(), std::size_t(b.sizeInBytes()));
}

QImage& Map_Slot_Image() {
  static QImage slot;
  return slot;
}

// A nonzero no_place only fills the slot, for a caller that sets the edges itself. A picture that
// does not read leaves the former one in the slot.
bool Load_Map_Image(const QString& path, Integer no_place) {
  Set_Hourglass(1);
  QString error;
  QImage image = Read_Picture(path, &error);
  if (image.isNull()) {
    Show_Message(error.isEmpty() ? QStringLiteral("画像を読み込めません。") : error);
    return false;
  }
  Map_Slot_Image() = image;
  if (no_place != 0) return true;
  const Double w = image.width(), h = image.height();
  Double y0, x0, y1, x1;
  // The picture is laid over the view pixel for pixel from its top-left corner, as a first
  // position. The corner values come back as Y, then X.
  View_Pixel_To_World(0, 0, y0, x0);
  View_Pixel_To_World(w, h, y1, x1);
  TwoPointFit[1][0] = y0;
  TwoPointFit[1][1] = x0;
  TwoPointFit[1][2] = y1;
  TwoPointFit[1][3] = x1;
  // The data extents are widened to take in the picture. X grows upwards, so the bottom edge is
  // held against the minimum and the top against the maximum.
  if (TwoPointFit[1][3] < DataMinX) DataMinX = TwoPointFit[1][3];
  if (TwoPointFit[1][1] > DataMaxX) DataMaxX = TwoPointFit[1][1];
  if (TwoPointFit[1][0] < DataMinY) DataMinY = TwoPointFit[1][0];
  if (TwoPointFit[1][2] > DataMaxY) DataMaxY = TwoPointFit[1][2];
  return true;
}

void Calc_Map_Source_Rect(Double& left, Double& top, Double& width, Double& height) {
  const QImage& img = Map_Slot_Image();
  const Double w = img.width(), h = img.height();
  const Double l = TwoPointFit[1][0], t = TwoPointFit[1][1], r = TwoPointFit[1][2], b = TwoPointFit[1][3];
  const Double my = w > 0 ? std::fabs((r - l) / w) : 0;
  const Double mx = h > 0 ? std::fabs((b - t) / h) : 0;
  left = top = width = height = 0;
  if (my == 0 || mx == 0) return;
  const Plan_View& v = PlanView;
  left = (v.ViewYMin - l) / my;
  top = (t - v.ViewXMax) / mx;
  width = (v.ViewYMax - l) / my - left;
  height = (t - v.ViewXMin) / mx - top;
}

void Draw_Map_Image(Plan_Canvas& c) {
  const QImage& img = Map_Slot_Image();
  if (img.isNull()) return;
  Double l, t, w, h;
  Calc_Map_Source_Rect(l, t, w, h);
  // Nothing is drawn for an empty part; the negated form also stops values that are not numbers.
  if (!(w > 0) || !(h > 0)) return;
  c.painter.save();
  c.painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  c.painter.drawImage(QRectF(0, 0, c.width, c.height), img, QRectF(l, t, w, h));
  c.painter.restore();
}

// With Y from 100 to 300 over 400 pixels, column 200 lies at Y 200. Rows are taken from the
// greatest X downwards. A picture size of 0 counts as 1, so the division holds before the plan has
// a size.
void View_Pixel_To_World(Double column, Double row, Double& y, Double& x) {
  const Plan_View& v = PlanView;
  const Double ws = v.PlanPicWidth > 0 ? v.PlanPicWidth : 1, hs = v.PlanPicHeight > 0 ? v.PlanPicHeight : 1;
  y = v.ViewYMin + std::fabs(v.ViewYMax - v.ViewYMin) / ws * column;
  x = v.ViewXMax - std::fabs(v.ViewXMin - v.ViewXMax) / hs * row;
}

// Inverse of View_Pixel_To_World, but the argument order differs: X before Y going in, row before
// column coming out. A view without extent gives 0.
void World_To_View_Pixel(Double x, Double y, Double& row, Double& column) {
  const Plan_View& v = PlanView;
  const Double ws = v.PlanPicWidth > 0 ? v.PlanPicWidth : 1, hs = v.PlanPicHeight > 0 ? v.PlanPicHeight : 1;
  const Double sy = std::fabs(v.ViewYMax - v.ViewYMin) / ws, sx = std::fabs(v.ViewXMin - v.ViewXMax) / hs;
  column = sy != 0 ? (y - v.ViewYMin) / sy : 0;
  row = sx != 0 ? (v.ViewXMax - x) / sx : 0;
}

bool Save_Map_Info() {
  bool ok = true;
  QString line1, kind;
  const QString upper = MapImagePath.toUpper();
  if (upper.contains(QLatin1String(".BMP"))) {
    ok = Copy_File_Atomic(MapImagePath, GenbaFolder + QStringLiteral("0.bmp"));
    line1 = QStringLiteral("Pelnor CE");
    kind = QStringLiteral("bmp");
  } else {
    kind = QStringLiteral("jpg");
    const qsizetype cut = std::max(MapImagePath.lastIndexOf(u'/'), MapImagePath.lastIndexOf(u'\\'));
    line1 = MapImagePath.mid(cut + 1);
    // Other pictures keep their own name and are copied only when their path does not already
    // contain the site folder, compared without regard to case.
    if (!upper.contains(GenbaFolder.toUpper())) ok = Copy_File_Atomic(MapImagePath, GenbaFolder + line1);
  }
  Double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  Site_To_Degrees(TwoPointFit[1][1], TwoPointFit[1][0], lat1, lon1);
  Site_To_Degrees(TwoPointFit[1][3], TwoPointFit[1][2], lat2, lon2);
  const QImage& img = Map_Slot_Image();
  const QStringList lines = Map_Info_Lines(line1, kind, lat1, lon1, lat2, lon2, img.width(), img.height());
  // The save stands left of the &&, so mapinfo.dat is written even when the copy failed, and ok
  // still reports the failure.
  ok = Site_Save_Lines(GenbaFolder, MapInfoName, lines) && ok;
  CancelFlag = 0;
  // The general message appears only when no refused file was told by name.
  if (!ok && !Tell_Refused_Site_Files()) Show_Message(SaveFailedText);
  return ok;
}

void Draw_Marker_Photo(Plan_Canvas& c, const QString& marker_name, Double x, Double y) {
  const Plan_View& v = c.view;
  const Double size = v.TenPixelLength >= 1 ? MarkerSize * 0.5 : MarkerSize;
  const Double offset = MarkerSize * 0.5;
  const QString name = marker_name.trimmed();
  // The name becomes part of a path below the Marker folder, so anything but a bare name draws
  // nothing.
  if (!Is_Bare_File_Name(name)) return;
  const QImage photo = Read_Picture(AppFolder + QStringLiteral("Marker/") + name + QStringLiteral(".jpg"));
  if (photo.isNull()) return;
  Double row, column;
  World_To_Pixel(v, x, y, row, column);
  const QRect target(int(std::lround(column - offset)), int(std::lround(row - offset)), int(std::lround(size)),
                     int(std::lround(size)));
  c.painter.save();
  // The photo is combined with the plan bit by bit with AND: white in it leaves the plan as it is,
  // and black stays black.
  c.painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  c.painter.drawImage(target, photo.convertToFormat(QImage::Format_RGB32));
  c.painter.restore();
}

void Draw_Marker_Photos(Plan_Canvas& c) {
  // Markers count from 1, so the last usable index is the vector's size less 1; an empty vector
  // gives -1 and the loop does not run.
  const Long n = std::min<Long>(MarkerCount, Long(MarkerName.size()) - 1);
  for (Long i = 1; i <= n; ++i)
    if (MarkerKind[i] != 99) Draw_Marker_Photo(c, MarkerName[i], MarkerX[i], MarkerY[i]);
}

bool Load_World_File_Image(const QString& image_path, const QString& world_path) {
  // The picture is loaded first because Apply_World_File needs its width and height to find the
  // right and bottom edges.
  if (!Load_Map_Image(image_path, 1)) return false;
  QString why;
  const auto bytes = Read_Outside_File(Resolve_Path_No_Case(world_path), Read_Kind::World_File, &why);
  const auto w = bytes ? Parse_World_File(*bytes, &why) : std::nullopt;
  if (!w) {
    // The path is added only when the file was read but its contents were refused; otherwise why
    // comes from the read itself.
    Show_Message(QStringLiteral("ワールドファイルを読み込めません。\r\n") + (bytes ? world_path + QStringLiteral("\r\n") : QString()) + why);
    return false;
  }
  Apply_World_File(*w, Map_Slot_Image().width(), Map_Slot_Image().height());
  Calc_Data_Extents(1);
  return Save_Map_Info();
}

// Exports the plan as now shown. The folder has two places: picture 0 with mapinfo.dat, and
// picture 1 with mapinfo1.dat, taken when the user declines to overwrite the first.
void Save_Plan_Map_For_Handheld() {
  const QString folder = GenbaFolder + QStringLiteral("MAPJPEG/");
  Site_Make_Folder(GenbaFolder, folder);
  QString n = QStringLiteral("0"), info = QStringLiteral("mapinfo.dat");
  if (File_Exists(Resolve_Path_No_Case(folder + info))) {
    const int a = Ask_Message(QStringLiteral("既に１個目の画像があります。上書きしますか。"), MsgYesNoCancel,
                              QStringLiteral("確認"));
    if (a == AnsCancel) return;
    if (a == AnsNo) {
      n = QStringLiteral("1");
      info = QStringLiteral("mapinfo1.dat");
    }
  }
  const QImage image = PicMain_Picture().Buffer();
  QString line1, kind;
  bool ok = false;
  const QByteArray jpeg = Encode_Image(image, "JPEG", 100);
  // A JPEG that cannot be encoded or saved falls back to BMP, and the name and kind for the info
  // file follow the format actually written.
  if (!jpeg.isEmpty() && Site_Save(GenbaFolder, folder + n + QStringLiteral(".jpg"), jpeg)) {
    ok = true;
    line1 = n + QStringLiteral(".jpg");
    kind = QStringLiteral("jpg");
  } else {
    const QByteArray bmp = Encode_Image(image, "BMP");
    ok = !bmp.isEmpty() && Site_Save(GenbaFolder, folder + n + QStringLiteral(".bmp"), bmp);
    // The tag stands for 0.bmp only, so picture 1 has to be given by its real name.
    line1 = n == QLatin1String("0") ? QStringLiteral("Pelnor CE") : QStringLiteral("1.bmp");
    kind = QStringLiteral("bmp");
  }
  const Plan_View& v = PlanView;
  Double lat_tr = 0, lon_tr = 0, lat_bl = 0, lon_bl = 0;
  // The corners converted are top-right and bottom-left, while the file wants top-left and
  // bottom-right; the lines below therefore pair each latitude with the other corner's longitude.
  Site_To_Degrees(v.ViewXMax, v.ViewYMax, lat_tr, lon_tr);
  Site_To_Degrees(v.ViewXMin, v.ViewYMin, lat_bl, lon_bl);
  const QStringList lines =
      Map_Info_Lines(line1, kind, lat_tr, lon_bl, lat_bl, lon_tr, v.PlanPicWidth, v.PlanPicHeight);
  ok = Site_Save_Lines(GenbaFolder, folder + info, lines) && ok;
  if (ok || !Tell_Refused_Site_Files())
    Show_Message(ok ? QStringLiteral("背景画像を保存しました。") : SaveFailedText);
}

void Copy_Map_For_Handheld() {
  const QString folder = GenbaFolder + QStringLiteral("MAPJPEG/");
  Site_Make_Folder(GenbaFolder, folder);
  const QString info = Site_File(MapInfoName);
  if (!File_Exists(info)) {
    Show_Message(
        Missing_File_Text(info, Read_Kind::Text, QStringLiteral("画像管理ファイル mapinfo.dat がありません。中止します。")));
    return;
  }
  // Without an earlier export there is nothing to ask, and the copy takes the same way as a
  // confirmed overwrite.
  int a = AnsYes;
  if (File_Exists(Resolve_Path_No_Case(folder + MapInfoName)))
    a = Ask_Message(QStringLiteral("既に１個目の画像があります。上書きしますか。"), MsgYesNoCancel,
                    QStringLiteral("確認"));
  if (a == AnsCancel) return;
  const auto lines = Read_Cp932_Lines(info);
  QString name = lines && !lines->isEmpty() ? lines->first().trimmed() : QString();
  // The tag stands for the picture 0.bmp, which is copied under that name.
  if (name.contains(QLatin1String("Pelnor"))) name = QStringLiteral("0.bmp");
  // An unreadable or empty info file leaves the name empty, which is refused here as well.
  if (!Is_Bare_File_Name(name)) {
    Show_Message(QStringLiteral("画像管理ファイルの画像名が正しくありません。中止します。"));
    return;
  }
  bool ok;
  if (a == AnsYes) {
    ok = Copy_File_Atomic(Site_File(name), Resolve_Path_No_Case(folder + name));
    ok = Copy_File_Atomic(info, Resolve_Path_No_Case(folder + MapInfoName)) && ok;
  } else {
    // The first export is to be kept, and its picture may have the same name; copying over it
    // would change what mapinfo.dat there refers to.
    if (File_Exists(Resolve_Path_No_Case(folder + name))) {
      Show_Message(QStringLiteral("同じファイル名の画像があります。中止します。"));
      return;
    }
    ok = Copy_File_Atomic(Site_File(name), Resolve_Path_No_Case(folder + name));
    ok = Copy_File_Atomic(info, Resolve_Path_No_Case(folder + QStringLiteral("mapinfo1.dat"))) && ok;
  }
  if (ok || !Tell_Refused_Site_Files())
    Show_Message(ok ? QStringLiteral("背景画像を保存しました。") : SaveFailedText);
}

void Make_Android_Background() {
  // Only a background with a known position can be copied along with its mapinfo.dat; in the other
  // states the plan itself is exported as a picture.
  if (BackImageState != 1) {
    Save_Plan_Map_For_Handheld();
    return;
  }
  const int a = Ask_Message(QStringLiteral("使用している画像データを Android用の\r\n\r\nMAPJPEGフォルダにコピーしますか。"),
                            MsgYesNo, QStringLiteral("確認"));
  if (a == AnsYes) Copy_Map_For_Handheld();
}

}  // namespace brolvex
