// The record-book browser from any bytes: the same bytes as today's per-day
// book, as the day before's and as the per-site book, each shown, stepped
// back and forward through; and a day log appended to a file holding them.
#include "Fuzz_Support.h"
#include "books/Day_Log.h"
#include "books/Record_Book.h"
#include "core/Genba.h"
#include "core/Settings.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  GenbaName = QStringLiteral("site");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString today = Date_Word();
  fuzz::Write_File(GenbaFolder + today + QStringLiteral("_.txt"), bytes);
  fuzz::Write_File(GenbaFolder + QStringLiteral("00_01_01_.txt"), bytes);
  fuzz::Write_File(GenbaFolder + GenbaName + QStringLiteral(".txt"), bytes);
  fuzz::Write_File(GenbaFolder + today + QStringLiteral("_ログ.txt"), bytes);
  for (const Byte by_date : {Byte(1), Byte(0)}) {
    KirokuboByDate = by_date;
    KirokuboFileCount = KirokuboFileIndex = 0;
    (void)Disp_Kirokubo_File(0);
    for (const int d : {-1, -1, 1, 1, 1}) (void)Step_Kirokubo_File(d);
  }
  Write_Day_Log(QStringLiteral("P1"), 0);
  Write_Day_Log(QStringLiteral("F,P1,,1.5,r9005,10.0000,90.0000,12.345,,,,,"), 1);
  KirokuboByDate = 0;
  KirokuboFileCount = KirokuboFileIndex = 0;
  return 0;
}
