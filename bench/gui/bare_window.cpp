// The baselines of the start-up benchmark: a bare Qt Widgets program that
// shows an empty main window, says "shown" and ends; with --text,
// the same window with one Chinese menu and one Chinese label, painted
// before it ends (what any window with text pays for the font database).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(1024, 720);
  const bool text = argc > 1 && QString(argv[1]) == "--text";
  if (text) {
    window.menuBar()->addMenu("文件(&F)");
    window.setCentralWidget(new QLabel("串口屏设计工具"));
  }
  window.show();
  if (text) app.processEvents();
  std::puts("shown");  // the benchmark's clock stops here
  std::fflush(stdout);
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
