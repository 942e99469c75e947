// The small files of a site folder besides the management file, each the
// store of one list in memory: the point file Plot.qvn, the recent point
// names LastName.qvn, the station names SysKikai.qvn, the plan memo marks
// Memo.qvn, the old point connections CadLine.qvn (read only), the photo
// markers MarkerDat.qvn (read only), the chainage breaks Brake.qvn and the
// deleted terrain triangles TIN/TIN3Del.txt.
//
// Comma records end with a comma after their last field; readers skip lines
// without a comma. Every writer saves through a temporary file renamed over
// the old one and returns false, leaving the old file as it was, when that
// fails. Readers start by emptying their list and do nothing more when their
// file is missing. File names are matched without regard to case.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/State.h"
#include "core/Plan_Tools.h"

namespace brolvex {

class Site_Digest;

// ---- Plan memo marks (Memo.qvn): entries 1 to MemoCount, at most 29,999.
inline Long MemoCount = 0;
inline std::vector<QString> MemoName(PointSlots);
inline std::vector<Double> MemoX(PointSlots), MemoY(PointSlots);
inline std::vector<Byte> MemoKind(PointSlots);   // 1 voice memo, 0 picture memo

// ---- Photo markers (MarkerDat.qvn): entries 1 to MarkerCount. The picture is
// AppFolder + "Marker/" + MarkerName + ".jpg".
inline Long MarkerCount = 0;
inline std::vector<Integer> MarkerKind(PointSlots);   // 99 = not drawn
inline std::vector<Integer> MarkerAux(PointSlots);    // second number, not used
inline std::vector<QString> MarkerName(PointSlots);
inline std::vector<Double> MarkerX(PointSlots), MarkerY(PointSlots);

// ---- Chainage breaks of the route (Brake.qvn): entries 1 to BreakCount.
inline constexpr int MaxBreaks = 255;
inline Byte BreakCount = 0;
inline std::vector<QString> BreakChainageText(MaxBreaks + 1);
inline std::vector<Double> BreakChainage(MaxBreaks + 1), BreakPosition(MaxBreaks + 1), BreakShift(MaxBreaks + 1);
// The break shown in the break entry panel, 1 to BreakCount + 1 (a new break).
inline Integer BreakEditIndex = 1;

// ---- Deleted terrain triangles (TIN/TIN3Del.txt): entries 1 to TinDeletedCount.
inline Long TinDeletedCount = 0;
inline std::vector<Integer> TinDeletedNo(2);

// ---- 1 once CadLine.qvn became CAD lines; the next site save deletes the file.
inline Byte CadLineFileConverted = 0;

// ---- The handwritten memo pad's target and the plan tool it returns to.
inline Long MemoTarget = 0;            // point index; negative: minus a coordinate point's index
inline Double MemoTargetX = 0, MemoTargetY = 0;
inline Integer PlanTool = ToolNone, SavedPlanTool = ToolNone;
inline Integer MemoFormLoaded = 0;     // -1 once the pad has been shown
// In field-book observation: the target point, the name of its memo.
inline QString HandMemoName;

// The point file's bytes for the point list (every slot, deleted ones
// included); sets LivePointCount.
QByteArray Build_Plot_Bytes();
// Rebuilds the point list from point-file bytes; returns how many records did
// not fit (PointCount + 1 reached MaxPoints) and were left out. With
// `unread`, it gets the numbers (from 1) of the lines that do not read as
// the writer writes them (Plot_Record_Reads): a line with text and no comma,
// a record without its eight fields each closed by a comma, a kind that is
// no whole number 0 to 255, a number field that is empty or no number, a
// control character or bytes that are no CP932 text, or a last line cut
// short. Such a record is no point: its slot is held as a deleted one, so
// that the indices after it stay those of the file, and no coordinate is made
// up for it; unread records after the last one that reads are left out.
Long Parse_Plot_Bytes(const QByteArray& bytes, std::vector<Long>* unread = nullptr);

bool Save_Plot_File();
// Feeds the point list the point file holds into a digest (core/Genba.h).
void Digest_Plot_File(Site_Digest& d);
// Rebuilds the point list from Plot.qvn; when records had to be left out,
// says so with Show_Max_Points_Msg. Returns the number left out. Notes the
// lines that did not read, and whether the file was there, for the opening's
// check (Tell_Damaged_Site_Files).
Long Load_Plot_File();

// ---- What a site's files held that did not read. Each reader of a site
// file forgets, when it starts, what was noted of its file before, and notes
// each line (from 1) it left out because it does not read as the file's
// writer writes it: such a line is neither kept nor read as something else.
void Forget_Unread_Lines(const QString& file);
// Forgets every file's notes: a site's data dropped, before another is read.
void Forget_All_Unread_Lines();
void Note_Unread_Line(const QString& file, Long line);
// Notes a file of the site that did not read at all (a picture that is no
// picture, a FIFO in its place), with the words that name it and why; it is
// forgotten as its lines are (Forget_Unread_Lines).
void Note_Unread_File(const QString& file, const QString& why);
// The words of every file noted as not read at all, in the order noted.
QStringList Unread_Whole_Files();
// The lines noted of a file, in the order noted.
std::vector<Long> Unread_Lines_Of(const QString& file);
// Every file with lines noted, in the order first noted.
QStringList Files_With_Unread_Lines();

// A line of a site file as its bytes hold it: the text, and whether it reads
// as text at all (no control character, nothing that is no CP932, not a last
// line cut short before its line end).
struct Site_Line {
  QString text;
  bool reads = true;
};
// The lines of a site file (GenbaFolder + name, matched without regard to
// case); nothing when the file is not there.
std::optional<std::vector<Site_Line>> Read_Site_Lines(const QString& name);
// Whether the bytes are text of the site files: printable CP932, single-byte
// characters and whole double-byte ones, no control character.
bool Is_Site_Text(const char* bytes, qsizetype size);

// At the opening of a site, after its files were read: when the point file
// as read disagrees with the point count of the management file on disk
// (lines 1 to 3 of Kanri.qvn, Read_Kanri_Header), or any file of the site
// held lines that did not read, or did not read at all, tells the user so in
// one message, naming each file, the counts and the lines. A management file whose point count
// did not read is named as the damaged file; its count is not compared.
// True when it told: the opening then writes nothing, so that the files
// stay as they are until the user saves.
bool Tell_Damaged_Site_Files();
// Its message: the first line, then the counts, the lines that did not read
// (a line for each file) and what becomes of the files, one a line.
inline const QString Damaged_Point_File_Message =
    QStringLiteral("点ファイル Plot.qvn が現場管理ファイル Kanri.qvn の点数と合わないか、読めない行があります。");
inline const QString Missing_Point_File_Message =
    QStringLiteral("点ファイル Plot.qvn がありません。現場管理ファイル Kanri.qvn には点があります。");
inline const QString Damaged_Site_Files_Message = QStringLiteral("現場のファイルに読めない行があります。");
// When only whole files (a picture) did not read.
inline const QString Unread_Site_Files_Message = QStringLiteral("現場のファイルに読み込めないものがあります。");
inline const QString Point_Count_Text = QStringLiteral("Kanri.qvn の点数： %1 点　読み込んだ点： %2 点");
// "<file> の読めない行： <lines>"
inline const QString Unread_Lines_Of_Text = QStringLiteral("%1 の読めない行： ");
inline const QString Unread_Lines_Text = Unread_Lines_Of_Text.arg(QStringLiteral("Plot.qvn"));
// "<file> の読めない行： 3, 7": the words for the lines of any file read from
// outside that did not read.
QString Unread_Lines_Of_File(const QString& file, const std::vector<Long>& lines);
inline const QString Kept_As_They_Are_Text = QStringLiteral("ファイルは保存するまでそのままにします。");

bool Save_Last_Name_File();
void Load_Last_Name_File();
bool Save_Sys_Kikai();
void Load_Sys_Kikai();
// The lines Save_Memo_File writes, Save_Brake_File writes (when there are
// breaks) and Save_Tin_Deleted writes (when any triangle is deleted).
QStringList Build_Memo_Lines();
QStringList Build_Brake_Lines();
QStringList Build_Tin_Deleted_Lines();
bool Save_Memo_File();
void Load_Memo_File();
void Load_Cad_Line_File();
void Load_Marker_File();
// Writes the breaks, or deletes the file when there are none.
bool Save_Brake_File();
void Load_Brake_File();
// Writes the deleted triangles, or deletes the file when none is deleted.
bool Save_Tin_Deleted();
void Load_Tin_Deleted();

// Opens the handwritten memo pad for a point (negative: a coordinate point),
// when the observation conditions ask for it.
void Open_Hand_Memo(Long index);

}  // namespace brolvex
