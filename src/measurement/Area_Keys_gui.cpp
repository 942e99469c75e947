// The register key F7 of the area by coordinates.
#include "measurement/Area_Keys.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

void F7_Save_Lot(Main_Screen& s) {
  QString name = s.txtBs().Text().trimmed();
  if (name.isEmpty()) {
    Show_Message(QStringLiteral("地番名を入力してください。"));
    return;
  }
  if (!Check_Record_Text(name)) return;
  // A lot of fewer than two points is no lot: nothing is written, and the
  // boundary list stays for more points.
  if (SelectedCount < 2) {
    Tell_Refusal(QStringLiteral("境界点を２点以上指示してください。"));
    return;
  }
  Sanitize_File_Name(name);
  if (name.isEmpty() || !Services().Save_Kakuti_File(name, 1)) {
    Tell_Refusal(QStringLiteral("画地ファイルを保存できませんでした。"));
    return;
  }
  PlayBeep(6);
  SelectedCount = 0;
  for (QStringView f : {u"txtBs", u"txtKikai", u"txtSuihei", u"txtKyori", u"txtTen", u"txtVerti"})
    s.Control(f).Set_Text(QString());
  if (s.Control(u"CheckTrv").Value() == 1) {
    Services().Init_Sansya_Grid(1);
    Screen_Grid& g = s.Grid1();
    g.Set_Visible_Rows(int(std::lround(g.Height_Pixels() * Double(TwipsPerPixel) / 300.0 - 2)));
    g.Bring_To_Front();
    Services().Set_Sansya_Done(0);
  }
  s.Plan().Draw_Plan(0);
}

}  // namespace brolvex
