// The random-action runner's actions: what a user can do to the windows,
// found by walking the widgets that are shown and enabled, so that new
// windows and controls take part without being listed here. An action is
// one text line (kind, the widget's path, a number), so that a run can be
// written down, replayed and shrunk.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <random>
#include <vector>

namespace panelcraft::monkey {

struct Action {
  QString Kind;    // menu, click, type, combo, row, activate, canvas, key, drop, nav, back, wait, unplug, replug
  QString Target;  // a widget's path or a menu item's name
  uint32_t Number = 0;  // which text, row, key …; also seeds the action's own random choices

  QString Line() const;
  static Action FromLine(const QString& line);
};

// A widget's path from the top window: each step the object name, or the
// class name and the index among its siblings of that class.
QString PathOf(const QWidget* widget);
QWidget* WidgetAt(const QString& path);

// The texts typed into fields: GBK-only characters, a very long text, an
// empty one, numbers in and out of range, statements good and bad.
const QStringList& TextPool();

// The runner's choices of what to do next, from what the windows show now.
class Chooser {
 public:
  explicit Chooser(uint32_t seed) : random_(seed) {}
  Action Next(QWidget* main, int pictureFiles);

 private:
  std::mt19937 random_;
  uint32_t Pick(uint32_t n) { return n ? static_cast<uint32_t>(random_() % n) : 0; }
};

}  // namespace panelcraft::monkey
