// The files of set observation, in the set folder <site>/対回/: one folder
// per route with its management file RosenKanri.txt, the stations'
// observation files <station>.kvt (<station>_<n>.kvt for later set-ups) and
// the route's own observation file <route>.kvt grown station by station from
// <route>.txt; in the set folder itself the pending directions Dummy.txt,
// the class file TSKanri.qvn and the resume record NowKansoku.qvn. Text in
// code page 932, CR LF; a number alone on a line is written " 3 ".
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

// <GenbaFolder>対回/
QString Tuikai_Set_Folder();
// The route folder <SetFolder><route>/.
QString Route_Folder(const Tuikai_State& s, const QString& route);

// A name made safe for a file: trimmed, every , ; . \ / : * ? " < > | +
// turned into "_", control characters dropped, trailing blanks cut.
QString Tuikai_File_Name(const QString& text);

// ---- RosenKanri.txt, TSKanri.qvn, NowKansoku.qvn.
// The date of a confirmation: the short date with its century dropped.
QString Rosen_Date_Text();
bool Save_Rosen_Kanri(const Tuikai_State& s);
// Every line of the route's file into the state; false (numbers 0, date
// empty) when it is missing.
bool Load_Rosen_Kanri(Byte& type, const QString& route, QString& date, Tuikai_State& s);
// Type, date and class only; type 0 when the file is missing.
void Load_Rosen_Kanri2(Byte& type, const QString& route, QString& date, Byte& set_class, const Tuikai_State& s);
bool Save_Ts_Kanri(const Tuikai_State& s);
bool Save_Now_Kansoku(const Tuikai_State& s, const QString& station, bool half_set_button_shown);

// The class text of a route list line.
QString Rosen_Class_Text(Byte set_class);
// The route list: folders of the set folder with a management file, of the
// state's observation type when the filter is 1.
QStringList Disp_Rosen(int filter, const Tuikai_State& s);

// ---- The pending directions Dummy.txt.
QString Dummy_Path(const Tuikai_State& s);
bool New_File_Open(const Tuikai_State& s);
// The F record of one registered sight (empty fields for values of 0).
QString Tuikai_F_Line(const Tuikai_State& s, const QString& target, const QString& memo, Double s1, Double s2,
                      Double v, Double h, Double fh);
bool Write_Dummy_Kansoku(const Tuikai_State& s, const QString& target, const QString& memo, Double s1, Double s2,
                         Double v, Double h, Double fh);

// ---- A station's observation file.
// The seven-character pattern of the station for a file of `extension`.
QString Tuikai_Pattern(const Tuikai_State& s, const QString& extension);
// The observation file's lines from the pending directions.
QStringList Tuikai_Station_Lines(const Tuikai_State& s, const QString& station, Double instrument_height,
                                 const QStringList& directions, const QString& extension);
// Writes <route>/<station><ext> (the next free name) from the source, then
// removes the source for ".kvt". `station` comes back file-safe, `target`
// gets the path even when nothing is written, `source` is emptied when it
// does not exist. False when nothing was written; a failed save keeps the
// source and says so.
bool Make_DummyFile(const Tuikai_State& s, QString& station, Double instrument_height, QString& source,
                    QString& target, const QString& extension);

// ---- The route's observation file.
// Appends the station file to <route>.txt (one B record per date) and
// rewrites <route>.kvt from it; proposes the next station and target.
bool Register_In_Route(Tuikai_State& s, const QString& source);

}  // namespace brolvex
