// BrolvexPC: program entry. Sets up the application, installs the real
// message, sound and file-dialog services and shows the first window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("BrolvexPC"));
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("BrolvexPC  Ver 2.64.8"));
  w.resize(800, 600);
  w.show();
  return app.exec();
}
