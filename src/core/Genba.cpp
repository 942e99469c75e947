#include "core/Genba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <algorithm>
#include <array>
#include <utility>

#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Services.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {

QString Version_Caption() { return ProductText + VersionText; }
QString Site_Caption() { return ProductText + QLatin1Char('[') + GenbaName + QLatin1Char(']'); }
QString Site_Or_Version_Caption() {
  return Trim_At_Nul(GenbaName).isEmpty() ? Version_Caption() : Site_Caption();
}
QString Menu_Caption() {
  return Trim_At_Nul(GenbaName).isEmpty() || GenbaOpen != -1 ? Version_Caption() : Site_Caption();
}

namespace {

// ---- The site file table ------------------------------------------------------------

// The results of the writers in the save that runs now, by row.
std::array<bool, std::size_t(Site_Data::Count)> Written{};

void Clear_Local_Grid_And_Filter() {
  LocalX1 = LocalY1 = PublicX1 = PublicY1 = 0;
  LocalX2 = LocalY2 = PublicX2 = PublicY2 = 0;
  LocalRotation = 0;
  PrefixFilter.clear();
}

void Clear_Markers() {
  MarkerCount = 0;
  std::fill(MarkerX.begin(), MarkerX.end(), 0.0);
  std::fill(MarkerY.begin(), MarkerY.end(), 0.0);
  std::fill(MarkerKind.begin(), MarkerKind.end(), Integer{0});
  std::fill(MarkerAux.begin(), MarkerAux.end(), Integer{0});
  std::fill(MarkerName.begin(), MarkerName.end(), QString());
}

void Clear_Memos() {
  MemoCount = 0;
  std::fill(MemoName.begin(), MemoName.end(), QString());
  std::fill(MemoX.begin(), MemoX.end(), 0.0);
  std::fill(MemoY.begin(), MemoY.end(), 0.0);
  std::fill(MemoKind.begin(), MemoKind.end(), Byte{0});
  MemoTarget = 0;
}

void Clear_Tin_Deleted() {
  TinDeletedCount = 0;
  TinDeletedNo.assign(2, 0);
}

// The management file keeps the data extents of the save.
bool Save_Kanri_With_Extents() {
  Services().Calc_Data_Extents(0);
  return Save_Genba_Kanri();
}

// The point-name series are rebuilt from the point list before they are
// written; the current name is kept around the rebuild.
bool Save_Last_Names_Rebuilt() {
  const QString kept = CurPointName;
  Build_Last_Names(1);
  CurPointName = kept;
  return Save_Last_Name_File();
}

// CadLine.qvn, once turned into CAD lines, is deleted only after those lines
// were written to their own files in this save, so the connections are never
// lost between the two.
bool Delete_Cad_Line_File() {
  if (CadLineFileConverted != 1) return true;
  if (!Written[std::size_t(Site_Data::CadLines)]) return true;
  Site_Remove(GenbaFolder, QStringLiteral("CadLine.qvn"));
  return true;
}

using D = Site_Data;

std::vector<Site_File_Entry>& Table() {
  static std::vector<Site_File_Entry> t = {
      {D::Kanri, "Kanri.qvn", 1, 2, D::Kanri, true, true, "site storage",
       {Load_Genba_Kanri, Save_Kanri_With_Extents, Clear_Local_Grid_And_Filter, Digest_Genba_Kanri}},
      {D::Plot, "Plot.qvn", 2, 1, D::Plot, true, true, "site storage",
       {[] { Load_Plot_File(); }, Save_Plot_File, Clear_Point_List, Digest_Plot_File}},
      {D::CadLineFile, "CadLine.qvn", 3, 4, D::CadLineFile, false, false, "site storage",
       {Load_Cad_Line_File, Delete_Cad_Line_File, {}, {}}},
      {D::CadLines, "Fcad.qvn, FreeLine.qvn", 4, 3, D::CadLines, true, true, "plan view", {}},
      {D::Memo, "Memo.qvn", 5, 5, D::Memo, true, true, "site storage",
       {Load_Memo_File, Save_Memo_File, Clear_Memos, [](Site_Digest& d) { d.Add(Build_Memo_Lines()); }}},
      {D::Route, "IpData.qvn (with Brake.qvn)", 6, 7, D::Route, true, true, "route alignment", {}},
      {D::LastName, "LastName.qvn", 7, 8, D::LastName, true, false, "site storage",
       {Load_Last_Name_File, Save_Last_Names_Rebuilt, Clear_Last_Names, {}}},
      {D::Background, "Memo2/0.bmp or 0.jpg, Mapinfo.dat", 8, 9, D::Background, false, true, "plan view", {}},
      {D::DxfBackground, "dxf_kanri.qvn, dxf_dat.qvn, dxf_datP.qvn", 9, 10, D::DxfBackground, true, true,
       "CAD file exchange", {}},
      {D::SymbolLines, "kigou_kanri.qvn", 10, 11, D::SymbolLines, true, true, "drawing output", {}},
      {D::PlanTexts, "Moji_kanri.qvn", 11, 12, D::PlanTexts, true, true, "plan view", {}},
      {D::Markers, "MarkerDat.qvn", 12, 0, D::Markers, true, false, "site storage",
       {Load_Marker_File, {}, Clear_Markers, {}}},
      {D::LengthLabels, "MojiDat.qvn", 13, 14, D::LengthLabels, false, true, "plan view", {}},
      {D::TinDeleted, "TIN/TIN3Del.txt", 14, 15, D::TinDeleted, true, true, "site storage",
       {Load_Tin_Deleted, Save_Tin_Deleted, Clear_Tin_Deleted,
        [](Site_Digest& d) { d.Add(Build_Tin_Deleted_Lines()); }}},
      // Read by the management file's reader.
      {D::SysKikai, "SysKikai.qvn", 0, 6, D::Kanri, false, false, "site storage", {{}, Save_Sys_Kikai, {}, {}}},
      // Read by the route's reader: written only once that reader is there,
      // as the writer deletes the file when no break is in memory.
      {D::Brake, "Brake.qvn", 0, 13, D::Route, false, true, "site storage",
       {{}, Save_Brake_File, {}, [](Site_Digest& d) { d.Add(Build_Brake_Lines()); }}},
      // Lots are read when the observation screen opens, not with the site.
      {D::Lots, "*.kak (lot arrays)", 0, 0, D::Lots, true, false, "parcels", {}},
      {D::AreaWork, "no file: working polygon, area pick list", 0, 0, D::AreaWork, true, false,
       "area by coordinates", {}},
  };
  return t;
}

Site_File_Entry& Row(Site_Data id) {
  auto& t = Table();
  return *std::find_if(t.begin(), t.end(), [id](const Site_File_Entry& e) { return e.id == id; });
}

std::vector<const Site_File_Entry*> In_Order(int Site_File_Entry::*step) {
  std::vector<const Site_File_Entry*> rows;
  for (const Site_File_Entry& e : Table())
    if (e.*step > 0) rows.push_back(&e);
  std::sort(rows.begin(), rows.end(), [step](auto* a, auto* b) { return a->*step < b->*step; });
  return rows;
}

}  // namespace

std::span<const Site_File_Entry> Site_File_Table() { return Table(); }

void Site_Digest::Add_Bytes(const void* bytes, std::size_t size) {
  value_ = qHashBits(bytes, size, size_t(value_)) ^ (value_ * 0x100000001b3ULL) ^ size;
}
void Site_Digest::Add(const QByteArray& bytes) { Add_Bytes(bytes.constData(), std::size_t(bytes.size())); }
void Site_Digest::Add(const QString& text) {
  Add_Bytes(text.constData(), std::size_t(text.size()) * sizeof(QChar));
}
void Site_Digest::Add(const QStringList& lines) {
  Add(std::int64_t{lines.size()});
  for (const QString& line : lines) Add(line);
}
void Site_Digest::Add(std::int64_t value) { Add_Bytes(&value, sizeof value); }

namespace {

// Whether the save runs a row's writer: it is there, and so is the reader of
// its data (Save_Genba_Data leaves the file alone otherwise).
bool Save_Writes(const Site_File_Entry& e) {
  return e.write_step > 0 && e.routines.save && (e.read_by == e.id || Row(e.read_by).routines.load);
}

}  // namespace

std::uint64_t Site_Data_Digest() {
  Site_Digest d;
  for (const Site_File_Entry& e : Table()) {
    if (!e.watched || !e.routines.digest || !Save_Writes(e)) continue;
    d.Add(std::int64_t(e.id));
    e.routines.digest(d);
  }
  return d.Value();
}

Site_Change_Flag::operator bool() const {
  return marked_ || (GenbaOpen == -1 && Site_Data_Digest() != saved_digest_);
}

Site_Change_Flag& Site_Change_Flag::operator=(bool changed) {
  marked_ = changed;
  if (!changed) saved_digest_ = Site_Data_Digest();
  return *this;
}

void Install_Site_File_Routines(Site_Data id, Site_File_Routines routines) {
  Row(id).routines = std::move(routines);
}

QStringList Missing_Site_File_Routines() {
  QStringList out;
  for (const Site_File_Entry& e : Table()) {
    QStringList what;
    if (e.read_step > 0 && !e.routines.load) what << QStringLiteral("reader");
    if (e.write_step > 0 && !e.routines.save) what << QStringLiteral("writer");
    if (e.clears && !e.routines.clear) what << QStringLiteral("clear");
    if (e.watched && e.write_step > 0 && !e.routines.digest) what << QStringLiteral("digest");
    if (!what.isEmpty())
      out << QStringLiteral("%1 (%2): %3")
                 .arg(QString::fromUtf8(e.files), QString::fromUtf8(e.supplier), what.join(QLatin1Char('/')));
  }
  return out;
}

void Read_Site_Files() {
  for (const Site_File_Entry* e : In_Order(&Site_File_Entry::read_step))
    if (e->routines.load) e->routines.load();
}

void Load_Site_Data(Site_Data id) {
  if (const auto& load = Row(id).routines.load) load();
}

void Clear_Site_Data(Site_Data id) {
  if (const auto& clear = Row(id).routines.clear) clear();
}

// ---- Open, save, clear ---------------------------------------------------------------

void Clear_Genba_Data() {
  for (const Site_File_Entry& e : Table())
    if (e.routines.clear) e.routines.clear();
  KakutiVertexTotal = 0;
  KakutiCount = 0;
  Services().Hide_Tin();
  Forget_All_Unread_Lines();
  GenbaChanged = false;
}

void Make_Genba_Folder() {
  QDir().mkpath(GenbaFolder);
  Clear_Genba_Data();
}

namespace {

// One entry of a folder: not empty, no folder separator, not "." or "..".
bool Is_Entry_Name(const QString& name) {
  if (Trim_At_Nul(name).isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return false;
  return name != QLatin1String(".") && name != QLatin1String("..");
}

// The site folder of a name, matched on disk without regard to case.
QString Genba_Folder_Of(const QString& name) {
  return Resolve_Path_No_Case(DataFolder + name + QLatin1Char('/'));
}

QString Kanri_Of(const QString& name) { return DataFolder + name + QStringLiteral("/Kanri.qvn"); }

// Finishes a save a kill interrupted in a site folder. A step of its journal
// that names no plain file of the folder (one through a link, as a folder
// unpacked from an archive or copied from elsewhere may hold) is not done,
// and the user is told which.
void Finish_Genba_Save(const QString& folder) {
  QStringList refused;
  Finish_Folder_Save(folder, &refused);
  if (refused.isEmpty()) return;
  Tell_Refusal(Refused_Save_Steps_Message + refused.join(QLatin1Char('\n')));
}

}  // namespace

bool Tell_Refused_Site_Files() {
  const QStringList refused = Take_Refused_Site_Files();
  if (refused.isEmpty()) return false;
  Tell_Refusal(Refused_Site_Files_Message + refused.join(QLatin1Char('\n')));
  return true;
}

bool Tell_If_Refused(bool done) {
  if (!done) Tell_Refused_Site_Files();
  return done;
}

namespace {

// Makes the site of GenbaName's folder the open one: finishes a save a kill
// interrupted, drops the data held and reads the site's files, under the
// hourglass (left on for the caller). A point file that disagrees with the
// management file is told; then false, and the caller writes nothing.
bool Read_Genba_Folder() {
  GenbaFolder = Genba_Folder_Of(GenbaName);
  Finish_Genba_Save(GenbaFolder);
  Set_Hourglass(11);
  Clear_Genba_Data();
  CurPointName.clear();
  GenbaOpen = -1;
  Read_Site_Files();
  // The data as read is the data saved.
  GenbaChanged = false;
  Set_Hourglass(0);
  const bool told = Tell_Damaged_Site_Files();
  Set_Hourglass(11);
  return !told;
}

// Why the site of that name cannot be opened; empty when it can.
QString Open_Site_Refusal(const QString& name) {
  if (Trim_At_Nul(name).isEmpty()) return QStringLiteral("現場を選択してください。");
  if (!Is_Entry_Name(name)) return Site_Name_Outside_Message + name;
  if (!File_Exists(Kanri_Of(name)))
    return Missing_File_Text(Kanri_Of(name), Read_Kind::Text, QStringLiteral("現場管理ファイルがありません。\n") + Kanri_Of(name));
  return {};
}

}  // namespace

bool Open_Genba(const QString& name, Integer zone, std::optional<Byte> datum_index) {
  if (const QString why = Open_Site_Refusal(name); !why.isEmpty()) {
    Tell_Refusal(why);
    return false;
  }
  GenbaName = name;
  const bool whole = Read_Genba_Folder();
  // The zone and datum chosen in the dialog replace the file's and are
  // written back at once, unless the point file was told damaged: then the
  // files stay as they are until the user saves.
  CoordZone = zone;
  if (datum_index) DatumIndex = *datum_index;
  Load_Datum(Integer(DatumIndex + 1));
  // Once written, the zone and datum are saved data too; a damaged point
  // file keeps its files until the user saves, and the close asks nothing.
  if (!whole || Save_Genba_Kanri_Reported()) GenbaChanged = false;
  Reset_Quick_Sima();
  Set_Hourglass(0);
  PlayBeep(5);
  Services().Enable_Menu_Buttons();
  GenbaDialogKind = 0;
  return true;
}

bool Can_Reopen_Last_Genba() {
  if (Trim_At_Nul(GenbaName).isEmpty() || AutoStartOn != 1) return false;
  // A name that is not one folder of the data folder ("../x", "a/b") would
  // open, and save into, a folder outside it.
  if (!Is_Entry_Name(GenbaName)) {
    Tell_Refusal(Site_Name_Outside_Message + GenbaName);
    return false;
  }
  return File_Exists(Kanri_Of(GenbaName));
}

void Reopen_Last_Genba() {
  Read_Genba_Folder();
  KirokuboFileCount = 0;
  KirokuboFileIndex = 0;
  // Zone and datum stay those of the management file; nothing is written.
  Load_Datum(Integer(DatumIndex + 1));
  Set_Hourglass(0);
}

bool Save_Genba_Data(Byte silent) {
  if (GenbaOpen != -1) return true;
  Set_Hourglass(11);
  Written.fill(false);
  QStringList failed, written, left_out;
  // The names refused before the save are told with those of the save.
  QStringList refused = Take_Refused_Site_Files();
  {
    // The files are written beside the old ones and switched in together, so
    // the folder always holds one whole save: a failed file keeps the last
    // save whole, and a save a kill interrupts is finished or undone by the
    // next opening of the site.
    Folder_Save save(GenbaFolder);
    for (const Site_File_Entry* e : In_Order(&Site_File_Entry::write_step)) {
      // A writer not there yet, or data whose reader is not there yet: the
      // file stays on disk as it is.
      if (!Save_Writes(*e)) continue;
      const bool ok = e->routines.save();
      const QStringList now = Take_Refused_Site_Files();
      refused << now;
      Written[std::size_t(e->id)] = ok;
      // A file reached through a link is never written; it is left out and
      // named, and the rest of the site is saved without it.
      (ok ? written : now.isEmpty() ? failed : left_out) << QString::fromUtf8(e->files);
    }
    if (failed.isEmpty() && !save.Commit()) failed = written;
  }
  Set_Hourglass(0);
  if (Main_Screen* screen = Current_Main_Screen()) screen->Plan().Draw_Plan(-1);
  // The links refused, then the files left out because of them.
  for (const QStringList* names : {&refused, &left_out})
    for (const QString& n : *names) Refuse_Site_File(n);
  if (!failed.isEmpty()) {
    Tell_Refusal(QStringLiteral("現場データを保存できませんでした。\n") + failed.join(QLatin1Char('\n')));
    Tell_Refused_Site_Files();
    return false;
  }
  Tell_Refused_Site_Files();
  GenbaChanged = false;
  if (silent == 0) PlayBeep(7);
  return true;
}

bool Save_Genba_Notify(Byte silent) {
  PlayBeep(1);
  const bool ok = Save_Genba_Data(silent);
  if (Main_Screen* screen = Current_Main_Screen()) {
    screen->Focus_Observation_Field();
    screen->Peer().Send_Lan_Message(0, QString());   // code 0 goes out as "S,"
  }
  return ok;
}

void Ask_Save_Genba() {
  if (!GenbaChanged) return;
  PlayBeep(VoiceGuideOn == 1 ? 14 : 2);
  if (Ask_Message(QStringLiteral("現場データを保存しますか?"), MsgYesNo) == AnsYes) Save_Genba_Data(0);
}

void Count_Auto_Save() {
  if (AutoSaveOn != 1) return;
  if (AutoSaveCounter < 255) ++AutoSaveCounter;
  if (AutoSaveCounter < AutoSaveEvery) return;
  AutoSaveCounter = 0;
  const QString kept = CurPointName;
  Save_Genba_Notify(1);
  CurPointName = kept;
}

// ---- New site and save-as ---------------------------------------------------------

bool Folder_Entry_Exists(const QString& folder, const QString& name) {
  return !Find_File_No_Case(folder, name).isEmpty();
}

bool Create_Genba(const QString& name, Integer zone, std::optional<Byte> datum_index) {
  if (!Is_Entry_Name(name)) return false;
  const QString folder = DataFolder + name;
  // The stored data folder gone (a stick taken out): the user hears that it
  // is made again here before the site goes into it.
  if (!QFileInfo(DataFolder).isDir()) Show_Message(Data_Folder_Missing_Message + DataFolder);
  const bool made = !QFileInfo::exists(folder);
  QDir().mkpath(folder);
  if (!QFileInfo(folder).isDir()) return false;

  GenbaFolder = folder;
  GenbaName = name;
  CoordZone = zone;
  if (datum_index) DatumIndex = *datum_index;
  Load_Datum(Integer(DatumIndex + 1));
  DataMinX = DataMinY = -130000;
  DataMaxX = DataMaxY = 130000;
  RecordedViewOn = 0;
  CurPointName.clear();
  Make_Genba_Folder();
  GenbaFolder += QLatin1Char('/');

  WorkMode = ModeRadial;
  KeptStationIndex = KeptBacksightIndex = 0;
  KeptIH = KeptFH = 0;
  SiteSpareInt1 = SiteSpareInt2 = 0;
  SiteSpareSingle1 = SiteSpareSingle2 = 0;
  LineStakeFromIndex = LineStakeToIndex = 0;
  LineStakeFromChainage = 0;
  LineStakeLeftWidth = 2;
  LineStakeRightWidth = 0;
  CurveStakeFromIndex = CurveStakeToIndex = 0;
  CurveStakeRadius = CurveStakeFromChainage = 0;
  CurveStakeLeftWidth = 2;
  CurveStakeRightWidth = 0;
  ClothoidStakeFromIndex = ClothoidStakeToIndex = 0;
  ClothoidStakeParameter = ClothoidStakeFromChainage = 0;
  ClothoidStakeLeftWidth = 2;
  ClothoidStakeRightWidth = 0;
  LivePointCount = 0;
  LocalX1 = LocalY1 = LocalX2 = LocalY2 = 0;
  PublicX1 = PublicY1 = PublicX2 = PublicY2 = 0;
  LocalRotation = 0;
  TraverseDistCorrect = StakeDistCorrect = ReductionUseInput = ResectionDistCorrect = 0;
  PrefixFilter.clear();
  // The record book is the new site's own, not the one of the site open
  // before, and the scale factor one the reader takes: the file written now
  // reads back as it was written.
  KirokuboFile = name;
  if (ScaleFactor == 0) ScaleFactor = 1;

  const bool written = Save_Genba_Kanri();
  if (!written) {
    // A folder without its management file is no site: none is open, the
    // menu says so, and the empty folder made for it goes again.
    GenbaOpen = 0;
    GenbaName.clear();
    GenbaFolder.clear();
    if (made) QDir().rmdir(folder);
    Services().Enable_Menu_Buttons();
    return false;
  }
  // The empty site with its management file is the site saved.
  GenbaChanged = false;
  GenbaOpen = -1;
  Reset_Quick_Sima();
  Services().Enable_Menu_Buttons();
  return true;
}

bool Copy_Folder_Files(const QString& source, const QString& target, const QString& sub) {
  const QString prefix = sub.isEmpty() ? QString() : sub + QLatin1Char('/');
  const auto entries = Site_List(source, sub);
  // A folder reached through a link is not copied: it is among the refused.
  if (!entries) return true;
  if (sub.isEmpty() ? !QDir().mkpath(target) : !Site_Make_Folder(target, sub)) return false;
  bool ok = true;
  for (const QString& f : entries->files) {
    // The largest file a site holds is a background picture.
    constexpr qsizetype MaxCopiedBytes = qsizetype(1) << 31;
    const auto bytes = Site_Read(source, prefix + f, MaxCopiedBytes);
    if (!bytes || !Site_Save(target, prefix + f, *bytes)) ok = false;
  }
  // A link is not followed into the copy: the user is told it was left out.
  for (const QString& l : entries->links) Refuse_Site_File(prefix + l);
  return ok;
}

QStringList Sub_Folder_Names(const QString& folder) {
  const auto entries = Site_List(folder, QString());
  return entries ? entries->folders : QStringList();
}

QString Genba_Parent_Folder() {
  QString f = GenbaFolder;
  while (f.endsWith(QLatin1Char('/')) && f.size() > 1) f.chop(1);
  const int cut = int(f.lastIndexOf(QLatin1Char('/')));
  return cut <= 0 ? QStringLiteral("/") : f.left(cut);
}

bool Save_Genba_Copy(const QString& target) {
  QString old = GenbaFolder;
  while (old.endsWith(QLatin1Char('/')) && old.size() > 1) old.chop(1);
  if (QFileInfo(old).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) return false;

  Finish_Genba_Save(old);
  bool copied = Copy_Folder_Files(old, target, QString());
  for (const QString& sub : Sub_Folder_Names(old)) copied = Copy_Folder_Files(old, target, sub) && copied;
  Tell_Refused_Site_Files();
  if (!copied) {
    Tell_Refusal(QStringLiteral("現場データを保存できませんでした。\n") + target);
    return false;
  }
  // The data in memory goes into the copy; the open site stays the old one,
  // and so does its changed flag: its own folder has not been written.
  const bool changed = GenbaChanged;
  const QString kept = GenbaFolder;
  GenbaFolder = target + QLatin1Char('/');
  const bool saved = Save_Genba_Notify(0);
  GenbaFolder = kept;
  GenbaChanged = changed;
  return saved;
}

// ---- Site dialog lists ----------------------------------------------------------------

std::optional<Dialog_Kind_Info> Genba_Dialog_Kind(Byte kind) {
  switch (kind) {
    case 0: return Dialog_Kind_Info{kind, QStringLiteral("現場を開く"), QString()};
    case 3: return Dialog_Kind_Info{kind, QStringLiteral("画地ファイルの選択"), QStringLiteral(".kak")};
    case 4: return Dialog_Kind_Info{kind, QStringLiteral("直線(中心点、幅杭)計算の選択"), QStringLiteral(".lin")};
    case 5:
      return Dialog_Kind_Info{kind, QStringLiteral("単曲線EC(中心点、幅杭)計算の選択"), QStringLiteral(".crv")};
    case 6:
      return Dialog_Kind_Info{kind, QStringLiteral("クロソイド(中心点、幅杭)計算の選択"), QStringLiteral(".clt")};
    case 7:
      return Dialog_Kind_Info{kind, QStringLiteral("単曲線IP(中心点、幅杭)計算の選択"), QStringLiteral(".cip")};
    case 8:
      return WorkMode == ModeSuijyun
                 ? Dialog_Kind_Info{kind, QStringLiteral("簡易水準ファイルの選択"), QStringLiteral(".lvl")}
                 : Dialog_Kind_Info{kind, QStringLiteral("縦断測量ファイルの選択"), QStringLiteral(".jvl")};
    case 9: return Dialog_Kind_Info{kind, QStringLiteral("野帳観測・入力"), QStringLiteral(".kvt")};
    case 11: return Dialog_Kind_Info{kind, QStringLiteral("センター交点"), QStringLiteral(".cen")};
    case 12:
    case 13: return Dialog_Kind_Info{kind, QStringLiteral("横断ファイルの選択"), QStringLiteral(".odn")};
    default: return std::nullopt;
  }
}

namespace {

// The folder of the site a kind lists: "横断" for cross sections, else the site's own.
QString Dialog_Site_Folder(Byte kind) {
  return kind == 12 || kind == 13 ? QStringLiteral("横断") : QString();
}

}  // namespace

QString Genba_Dialog_Folder(Byte kind) {
  if (kind == 0) return DataFolder;
  const QString sub = Dialog_Site_Folder(kind);
  return sub.isEmpty() ? GenbaFolder : Resolve_Path_No_Case(GenbaFolder + sub + QLatin1Char('/'));
}

namespace {

// Cut or padded with blanks to n characters.
QString Fit(const QString& text, int n) { return text.left(n).leftJustified(n, QLatin1Char(' ')); }

// A name on disk that the lists show: not hidden.
bool Is_Listed_Name(const QString& name) { return !name.isEmpty() && !name.startsWith(QLatin1Char('.')); }

}  // namespace

std::vector<List_Row> List_Genba_Sites() {
  std::vector<List_Row> rows;
  QString filler = QStringLiteral("  ");
  const QDir data(DataFolder);
  for (const QString& entry : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!Is_Listed_Name(entry)) continue;
    const QString kanri = Kanri_Of(entry);
    if (!Is_File_Readable(kanri)) continue;
    Integer zone = 0, count = 0;
    Byte datum = 0;
    Read_Kanri_Header(kanri, zone, datum, count);
    // The name is brought to 18 bytes, so that the counts line up; a longer
    // name keeps the filler of the row before.
    const int bytes = Count_Text_Bytes(entry);
    if (bytes < 18) filler = QString(18 - bytes, QLatin1Char(' '));
    rows.push_back({entry + filler + QLatin1Char('_') + QString::number(count).rightJustified(5) +
                        QStringLiteral("点"),
                    entry, entry, QString()});
  }
  return rows;
}

std::vector<List_Row> List_Site_Files(Byte kind) {
  std::vector<List_Row> rows;
  const auto info = Genba_Dialog_Kind(kind);
  if (!info || kind == 0) return rows;
  const QString folder = Genba_Dialog_Folder(kind);
  const QString ext = info->extension.toUpper();
  // Only the folder's own plain files: a folder reached through a link lists
  // nothing (the user is told), a file that is a link is left out.
  const auto entries = Site_List(GenbaFolder, Dialog_Site_Folder(kind));
  if (!entries) {
    Tell_Refused_Site_Files();
    return rows;
  }
  for (const QString& file : entries->files) {
    if (!Is_Listed_Name(file)) continue;
    // The files whose last extension begins with the kind's, the base name
    // being the text before the extension.
    if (!(QLatin1Char('.') + QFileInfo(file).suffix().toUpper()).startsWith(ext)) continue;
    const int at = int(file.toUpper().indexOf(ext));
    if (at < 0) continue;
    List_Row row{QString(), file, file.left(at), QString()};
    if (kind == 3) {
      QString area, height;
      Services().Read_Kakuti_Area(file, area, height);
      row.text = Fit(row.base, 12) + QLatin1Char('_') + area.rightJustified(16) + QStringLiteral("㎡") +
                 QStringLiteral("　AH= ") + height + QLatin1Char('m');
    } else if (kind == 9) {
      QString date, time;
      Services().Read_Kvt_Summary(folder + file, date, time);
      if (Trim_At_Nul(date).isEmpty()) {
        const QDateTime now = Clock().Now();
        date = now.toString(QStringLiteral("yy/MM/dd"));
        time = now.toString(QStringLiteral("hh:mm"));
      }
      row.text = Fit(row.base, 21) + date.rightJustified(10) + QLatin1Char(' ') + time;
      row.key = date + time;
    } else {
      row.text = row.base;
    }
    rows.push_back(row);
  }
  if (kind == 9) {
    std::vector<QString> keys;
    for (const List_Row& row : rows) keys.push_back(row.key);
    Sort_Names_With_Data(int(rows.size()), rows, keys);
  }
  return rows;
}

QStringList Kvt_Preview_Rows(const QString& path) {
  QStringList rows;
  const auto lines = Read_Cp932_Lines(Resolve_Path_No_Case(path));
  if (!lines) return rows;
  QString date;
  for (const QString& line : *lines) {
    if (rows.size() >= 16) break;
    const QStringList f = line.split(QLatin1Char(','));
    const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    if (line.startsWith(QLatin1Char('B'))) {
      date = field(5);
    } else if (line.startsWith(QLatin1Char('D'))) {
      rows << Fit(field(1), 8) + QLatin1Char(' ') + date + QLatin1Char(' ') + field(6) + QLatin1Char(' ') +
                  Fit(field(3), 8);
    } else if (line.startsWith(QLatin1Char('F'))) {
      rows << Fit(field(1), 8) + QLatin1Char(' ') + field(5).rightJustified(9) + QLatin1Char(' ') +
                  field(6).rightJustified(8) + QLatin1Char(' ') + field(7).rightJustified(8) + QLatin1Char(' ') +
                  field(3);
    }
  }
  return rows;
}

namespace {

// Removes the plain files of a folder of the site (the site's own with an
// empty name), then the folder when it is a sub-folder left empty.
void Remove_Folder_Files(const QString& site, const QString& sub) {
  const auto entries = Site_List(site, sub);
  if (!entries) return;
  const QString prefix = sub.isEmpty() ? QString() : sub + QLatin1Char('/');
  for (const QString& f : entries->files) Site_Remove(site, prefix + f);
  if (!sub.isEmpty()) Site_Remove_Folder(site, sub);
}

// What a site folder still holds, by name below it, one level into its
// sub-folders.
QStringList Left_In_Site(const QString& site) {
  QStringList left;
  const auto top = Site_List(site, QString());
  if (!top) return left;
  left << top->files << top->links;
  for (const QString& sub : top->folders) {
    const auto inner = Site_List(site, sub);
    if (!inner || (inner->files.isEmpty() && inner->folders.isEmpty() && inner->links.isEmpty())) {
      left << sub + QLatin1Char('/');
      continue;
    }
    for (const QStringList* names : {&inner->files, &inner->folders, &inner->links})
      for (const QString& n : *names) left << sub + QLatin1Char('/') + n;
  }
  left.sort();
  return left;
}

}  // namespace

bool Remove_Genba_Folder(const QString& name) {
  if (!Is_Entry_Name(name)) return false;
  // The site folder itself a link: nothing of it (or of what it points to) goes.
  const auto data = Site_List(DataFolder, QString());
  if (!data) return false;
  if (data->links.contains(name)) {
    Refuse_Site_File(name);
    Tell_Refused_Site_Files();
    return false;
  }
  if (!data->folders.contains(name)) return false;
  const QString site = DataFolder + name + QLatin1Char('/');
  for (const QString& sub : {QStringLiteral("memo"), QStringLiteral("対回"), QStringLiteral("横断")})
    Remove_Folder_Files(site, sub);
  Remove_Folder_Files(site, QString());
  Take_Refused_Site_Files();
  if (Site_Remove_Folder(DataFolder, name)) return true;
  // A folder that holds more than the site's files stays, with what is left.
  const QStringList left = Left_In_Site(site);
  if (!left.isEmpty()) Show_Message(Kept_Site_Entries_Message + left.join(QLatin1Char('\n')));
  return false;
}

bool Remove_Site_File(Byte kind, const QString& file_name) {
  if (!Is_Entry_Name(file_name)) return false;
  const QString sub = Dialog_Site_Folder(kind);
  const QString name = sub.isEmpty() ? file_name : sub + QLatin1Char('/') + file_name;
  if (!QFileInfo(Genba_Dialog_Folder(kind) + file_name).isFile()) return false;
  return Tell_If_Refused(Site_Remove(GenbaFolder, name));
}

bool Open_Site_File(Byte kind, const List_Row& row, bool lots_deleted) {
  const QString path = Genba_Dialog_Folder(kind) + row.name;
  if (Trim_At_Nul(row.name).isEmpty()) {
    Tell_Refusal(QStringLiteral("ファイルを選択してください。"));
    return false;
  }
  if (!File_Exists(path)) {
    Tell_Refusal(Missing_File_Text(path, Read_Kind::Text, QStringLiteral("ファイルがありません。\n") + path));
    return false;
  }
  Set_Hourglass(11);
  switch (kind) {
    case 3:
      if (lots_deleted) Services().Load_All_Kakuti();
      Services().Open_Kakuti(path);
      Services().Hide_Tin();
      break;
    case 4: case 5: case 6: case 7:
      Services().Load_Stake_Setup(path, row.name);
      break;
    case 8:
      Services().Load_Suijyun_File(path, row.base);
      break;
    case 11:
      Services().Load_Center_Kouten_File(path);
      break;
    case 12: case 13:
      Services().Load_Oudan_File(path);
      break;
    default: break;
  }
  Set_Hourglass(0);
  GenbaDialogKind = 0;
  return true;
}

void Load_Selected_Kvt_Files(const std::vector<List_Row>& chosen) {
  if (chosen.empty()) return;
  Integer mode = 0;
  Main_Screen* screen = Current_Main_Screen();
  if (screen && screen->Grid1().Rows() > 2)
    mode = Integer(Ask_Message(QStringLiteral("追加読み込みしますか。"), MsgYesNo));
  for (const List_Row& row : chosen) {
    KvtFilePath = row.base;
    Services().Load_Kvt_To_Grid(GenbaFolder + row.name, row.base, mode);
    mode = 6;  // every further file is appended
  }
  Set_Hourglass(0);
}

// ---- Local coordinate system of a listed site -----------------------------------------

namespace {

// What reading another site's management file changes, kept exactly: the
// lines of the file (for the whole and small numbers) and every value that a
// line could not give back bit for bit (texts, fractions, corrected values).
class Kanri_Snapshot {
 public:
  Kanri_Snapshot()
      : folder_(GenbaFolder), name_(GenbaName), changed_(GenbaChanged),
        point_count_(PointCount), live_count_(LivePointCount),
        datum_a_(DatumA), datum_inv_f_(DatumInvF), datum_name_(DatumName),
        extras_{DatumExtra1, DatumExtra2, DatumExtra3},
        kikai_(KikaiNames), kikai_count_(KikaiNameCount) {
    for (Double* d : Doubles()) doubles_.push_back(*d);
    for (Single* s : Singles()) singles_.push_back(*s);
    for (QString* t : Texts()) texts_.push_back(*t);
    first_ip_no_ = FirstIpNo;
    // Building the lines gives unset route conditions their defaults: the
    // values above were taken before.
    lines_ = Build_Genba_Kanri_Lines(QString());
  }

  void Restore() const {
    GenbaFolder = folder_;
    GenbaName = name_;
    Apply_Genba_Kanri_Lines(lines_);
    std::size_t i = 0;
    for (Double* d : Doubles()) *d = doubles_[i++];
    i = 0;
    for (Single* s : Singles()) *s = singles_[i++];
    i = 0;
    for (QString* t : Texts()) *t = texts_[i++];
    FirstIpNo = first_ip_no_;
    PointCount = point_count_;
    LivePointCount = live_count_;
    DatumA = datum_a_;
    DatumInvF = datum_inv_f_;
    DatumName = datum_name_;
    DatumExtra1 = extras_[0];
    DatumExtra2 = extras_[1];
    DatumExtra3 = extras_[2];
    KikaiNames = kikai_;
    KikaiNameCount = kikai_count_;
    GenbaChanged = changed_;
  }

 private:
  static std::vector<Double*> Doubles() {
    std::vector<Double*> v = {
        &DataMaxX, &DataMaxY, &DataMinX, &DataMinY, &RecordedViewMinX, &RecordedViewMinY,
        &RecordedViewMaxX, &RecordedViewMaxY, &KeptIH, &KeptFH, &LineStakeFromChainage,
        &CurveStakeRadius, &CurveStakeFromChainage, &ClothoidStakeParameter, &ClothoidStakeFromChainage,
        &VertCurvePlanHeight, &VertCurveChainage, &LocalX1, &LocalY1, &LocalX2, &LocalY2, &PublicX1,
        &PublicY1, &PublicX2, &PublicY2, &LocalRotation, &RosenStartDistance, &StationPitch,
        &PlusStakePitch, &ScaleFactor, &MeanElevation, &GeoidHeight};
    for (auto& table : SiteSpareTable)
      for (Double& d : table) v.push_back(&d);
    return v;
  }
  static std::vector<Single*> Singles() {
    return {&SiteSpareSingle1, &SiteSpareSingle2, &LineStakeLeftWidth, &LineStakeRightWidth,
            &CurveStakeLeftWidth, &CurveStakeRightWidth, &ClothoidStakeLeftWidth, &ClothoidStakeRightWidth,
            &VertCurveGrade1, &VertCurveGrade2, &VertCurveLength, &OffsetCurveChord, &OffsetCurveOrdinate,
            &OffsetCurveRadius};
  }
  static std::vector<QString*> Texts() { return {&StationPrefix, &PrefixFilter, &KirokuboFile}; }

  QStringList lines_;
  QString folder_, name_;
  bool changed_;
  Long point_count_, live_count_;
  Double datum_a_, datum_inv_f_;
  QString datum_name_;
  Double extras_[3];
  std::array<QString, 7> kikai_;
  Byte kikai_count_;
  std::vector<Double> doubles_;
  std::vector<Single> singles_;
  std::vector<QString> texts_;
  Integer first_ip_no_;
};

}  // namespace

bool Edit_Genba_Local_Grid(const QString& name, QWidget* genba) {
  if (const QString why = Open_Site_Refusal(name); !why.isEmpty()) {
    Tell_Refusal(why);
    return false;
  }
  if (!Services().Show_frmNini.Installed()) {
    Tell_Refusal(QStringLiteral("任意座標の設定画面がありません。"));
    return false;
  }
  const Kanri_Snapshot open_site;
  GenbaFolder = Genba_Folder_Of(name);
  GenbaName = name;
  Finish_Genba_Save(GenbaFolder);
  Load_Genba_Kanri();
  // The file's point count is written back unchanged by the dialog.
  LivePointCount = PointCount;
  Services().Show_frmNini(genba);
  open_site.Restore();
  return true;
}

// ---- Start-up ---------------------------------------------------------------------------

void Set_Start_Values() {
  CoordZone = 6;
  const QString baud = QStringLiteral("9600"), parity = QStringLiteral("N"), data = QStringLiteral("8"),
                stop = QStringLiteral("1");
  GpsComPort = 1, GpsFlow = 0, GpsBaud = baud, GpsParity = parity, GpsDataBits = data, GpsStopBits = stop;
  TransferComPort = 1, TransferFlow = 0, TransferBaud = baud, TransferParity = parity;
  TransferDataBits = data, TransferStopBits = stop;
  LevelComPort = 1, LevelFlow = 0, LevelBaud = baud, LevelParity = parity, LevelDataBits = data;
  LevelStopBits = stop;
  TsCommPort = 1, TsHandshaking = 0, TsBaudRate = baud, TsParity = parity, TsDataBits = data, TsStopBits = stop;
  LabelFontSize = 8;
  // Colours by point kind for a new installation, so that points, lots and
  // the grid show on the black plan before the colour dialog is ever used
  // (0x00BBGGRR): SIMA white, TS cyan, GPS yellow, intersection green, memo
  // orange, main point magenta, centre point pink, width stakes light green
  // and light red, staked point red, lot line olive, lot name magenta, grid
  // grey; the kept entries white. A settings file replaces them.
  static constexpr Long start_colors[21] = {
      0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0x0080FF, 0xFF00FF, 0xC080FF, 0x80FF80, 0x8080FF, 0x0000FF,
      0x00C0C0, 0xFF00FF, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
      0xFFFFFF};
  std::copy(std::begin(start_colors), std::end(start_colors), std::begin(PlotColors));
  // The route's colours likewise (the 3-D view draws in the first): white,
  // yellow, cyan, magenta; the kept entries white.
  static constexpr Long start_route_colors[11] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0xFFFFFF,
                                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  std::copy(std::begin(start_route_colors), std::end(start_route_colors), std::begin(RosenColors));
  // The DXF background's common colour: a light grey, which shows on the
  // black plan and on a white one. A settings file replaces it.
  DxfBackColor = 0xA0A0A0;
  PointCount = 0;
  KakutiVertexTotal = 0;
  KakutiCount = 0;
  GpsAverageTimes = 1;
  WorkMode = ModeRadial;
  GenbaOpen = 0;
  DefaultHeight = 1.5;
}

QString Quick_Sima_Path() {
  const QString folder = Resolve_Path_No_Case(Settings_Folder() + QStringLiteral("Quick_Sima/"));
  return Resolve_Path_No_Case(folder + QStringLiteral("Quick.sim"));
}

bool Make_Quick_Sima_Folder() {
  const QString folder = QFileInfo(Quick_Sima_Path()).path();
  return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

void Reset_Quick_Sima() {
  Make_Quick_Sima_Folder();
  const QString file = Quick_Sima_Path();
  if (QFileInfo(file).isFile()) QFile::remove(file);
}

}  // namespace brolvex
