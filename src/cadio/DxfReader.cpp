#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwkReader.h"
#include "cadio/jwc/JwcReader.h"
#include "cadio/jwc/JwcWriter.h"

#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfPartReader.h"

#include "core/Genba.h"
#include "core/Services.h"

namespace brolvex {

void Install_Cadio_Services() {
  Services().Read_Dxf_File.Install(Read_Dxf_File);
  Services().Read_Houi_Jwk.Install(Read_Houi_Jwk);
  Services().Write_Dxf_File.Install([](const QString& path, int mode) { return Write_Dxf_File(path, mode); });
  Services().Draw_Dxf_Background.Install(Draw_Dxf_Background);
  Services().Dxf_Background_Points.Install(Dxf_Background_Points);
  Services().Plot_Dxf_Background.Install(Plot_Dxf_Background);
  Install_Site_File_Routines(Site_Data::DxfBackground,
                             {Load_Dxf_Background, Save_Dxf_Background, Clear_Dxf_Background});
  Services().Write_Jwc_File.Install(Write_Jwc_File);
  Services().Read_Jwc_File.Install([](QImage* picture, int mode) { return Read_Jwc_File(picture, Integer(mode)); });
}

}  // namespace brolvex
