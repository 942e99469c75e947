#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwkReader.h"
#include "cadio/jwc/JwcReader.h"
#include "cadio/jwc/JwcWriter.h"

#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfPartReader.h"

#include "core/Genba.h"
#include "core/Services.h"
#include "platform/Messages.h"

namespace brolvex {

void Install_Cadio_Services() {
  // The parts dialog is told of a part read in part: a cut file, inserts
  // left out, lines and arcs the plot list did not take.
  Services().Read_Dxf_File.Install([](QImage* picture, const QString& path, Preview_Scale& scale) {
    QString note;
    const bool read = Read_Dxf_File(picture, path, scale, &note);
    if (read && !note.isEmpty()) Show_Message(note);
    return read;
  });
  Services().Read_Houi_Jwk.Install(Read_Houi_Jwk);
  Services().Write_Dxf_File.Install([](const QString& path, int mode) { return Write_Dxf_File(path, mode); });
  Services().Draw_Dxf_Background.Install(Draw_Dxf_Background);
  Services().Dxf_Background_Extent.Install(Dxf_Background_Extent);
  Services().Plot_Dxf_Background.Install(Plot_Dxf_Background);
  Install_Site_File_Routines(Site_Data::DxfBackground,
                             {Load_Dxf_Background, Save_Dxf_Background, Clear_Dxf_Background, Digest_Dxf_Background});
  Services().Write_Jwc_File.Install(Write_Jwc_File);
  Services().Read_Jwc_File.Install([](QImage* picture, int mode) { return Read_Jwc_File(picture, Integer(mode)); });
}

}  // namespace brolvex
