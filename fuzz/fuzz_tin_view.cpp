// The 3-D view's two model files read from any bytes: the input up to its
// first NUL byte is the vertex file, the rest the triangle file; the model
// is then drawn once.
#include <QImage>

#include "Fuzz_Support.h"
#include "terrain/view3d/Wireframe_Model.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const qsizetype cut = bytes.indexOf('\0');
  const QString vertices = GenbaFolder + QStringLiteral("fuzz_TIN3D.txt");
  const QString triangles = GenbaFolder + QStringLiteral("fuzz_TIN.txt");
  fuzz::Write_File(vertices, cut < 0 ? bytes : bytes.left(cut));
  fuzz::Write_File(triangles, cut < 0 ? QByteArray() : bytes.mid(cut + 1));
  Module3D.ViewWidth = 320;
  Module3D.ViewHeight = 240;
  QImage surface(320, 240, QImage::Format_RGB32);
  Wireframe_Model model;
  model.LoadTinFile(0, vertices);
  model.LoadTinFile(1, triangles, &surface);
  return 0;
}
