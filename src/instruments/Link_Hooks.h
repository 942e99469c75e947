// Calls from the instrument link into routines of other subsystems.
// Each hook carries the name of the routine it stands for and stays empty
// until its owner installs it; an empty hook does nothing, or gives the
// answer noted beside it. Routines of the host screen itself are virtual
// members of InstrumentHost instead.
//
// The record book's Write_Kirokubo is a row of the services table (core/Services.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Types.h"

namespace brolvex {
class InstrumentHost;
class SerialPort;
}  // namespace brolvex

namespace brolvex::hooks {

// ---- Observation log (raw log of the site).
// Open_Raw_Log_File(kind, name): opens the raw instrument log in the site
// folder and sets WorkFilePath, RawLogFileNo and RawLogOpen. Kind 0 is named
// after the station (the name given, else txtKikai), kind 2 after the date.
inline std::function<void(Integer kind, const QString& name)> Open_Raw_Log_File;
// Finish_Kvt_Log(): rewrites the log's D records and closes it with "Z,&,"
// when the link closes.
inline std::function<void()> Finish_Kvt_Log;

// ---- Links of other kinds.
// Dial_Pin_Link(comm): dials the P-in PHS card; -1 when the link is up.
// Empty: 0 (no link).
inline std::function<Integer(SerialPort& comm)> Dial_Pin_Link;
// Closes the main menu's data-transfer port CommM when it is open.
inline std::function<void()> Close_Data_Port;

// ---- Motorised set-ups run when the link opens.
inline std::function<void(InstrumentHost& host, Integer mode)> Set_Tps1100_Mode;
inline std::function<void(InstrumentHost& host, Integer mode)> Set_Tps1200_Tracking_Mode;

// ---- Receivers of the observation screen's receive event for the
// one-man instrument (model 15 in work modes 1, 2 and 61).
inline std::function<void(InstrumentHost& host, const QByteArray& received)> Receive_Gpt800_Data;

// Read_Gsi_Target_Height(host, reply): after a GSI block of the TPS1200, the
// point name and target height from its words 11 and 87.
inline std::function<void(InstrumentHost& host, const QByteArray& reply)> Read_Gsi_Target_Height;

// Wait_Leica_Lock(host, limitSeconds): the wait for the lock verdict after
// a GSI search (code 12).
inline std::function<void(InstrumentHost& host, Integer limit_seconds)> Wait_Leica_Lock;

}  // namespace brolvex::hooks
