// The baseline of the start-up benchmark: a bare Qt Widgets program that
// shows an empty main window and ends as soon as it is shown.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(1024, 720);
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
