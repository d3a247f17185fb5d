// The splash window: 283 x 363 pixels without a border, centred, a picture
// of the program's own, the status line (Label1) and the version (Label2).
#pragma once

#include <QLabel>
#include <QWidget>

namespace panelcraft::ui {

// The program's version from the build: major.minor.build.
QString VersionText();

class Splash : public QWidget {
  Q_OBJECT
 public:
  Splash();
  void SetStatus(const QString& text);
  QLabel* Status = nullptr;   // Label1
  QLabel* Version = nullptr;  // Label2

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace panelcraft::ui
