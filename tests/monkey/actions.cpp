/*
 * Turns the live widget tree into actions that can be written down and replayed. PathOf names a
 * widget by a chain of steps from its window. WidgetAt walks the same steps back down from the
 * visible top-level windows. Line and FromLine carry an action as one tab-separated line.
 * Chooser::Next gathers the shown, enabled, allowed controls of the active modal dialog, or else
 * of the main window, and rolls a weighted choice among the kinds whose controls exist. PathOf and
 * WidgetAt both build their steps through Step, and they must stay that way or a recorded path
 * would no longer find its widget.
 */
#include "monkey/actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace panelcraft::monkey {

namespace {

// Names one object within its parent: its object name when it has one, else its class name and the
// count of earlier unnamed siblings of that class. Named siblings do not shift the index. For
// unnamed QPushButton, QLabel, QPushButton "ok" and unnamed QPushButton, the last one is
// QPushButton#1. A parentless object is always #0.
QString Step(const QObject* object) {
  if (!object->objectName().isEmpty()) return object->objectName();
  const QObject* parent = object->parent();
  const char* cls = object->metaObject()->className();
  int index = 0;
  if (parent)
    for (const QObject* sibling : parent->children()) {
      if (sibling == object) break;
      if (sibling->objectName().isEmpty() && qstrcmp(sibling->metaObject()->className(), cls) == 0) ++index;
    }
  return QString("%1#%2").arg(cls).arg(index);
}

bool IsA(const QWidget* w, const char* cls) { return qstrcmp(w->metaObject()->className(), cls) == 0; }

// Controls a user must never reach from here: the real SD card writer's
// format and write (they would change a real drive), the system browser,
// the end of the program.
bool Forbidden(const QString& path) {
  // These are plain substring tests on the whole path, so a match in any step, the window's
  // included, excludes every control below it.
  return path.contains("/sdio/") || path.startsWith("sdio/") || path.contains("Tsdioform") ||
         path.contains("TWebPageForm") || path.contains("/ie/");
}

const QStringList kForbiddenMenus = {"exit", "N15", "N16", "N17", "N18"};

}  // namespace

QString Action::Line() const { return QString("%1\t%2\t%3").arg(Kind, Target).arg(Number); }

Action Action::FromLine(const QString& line) {
  const QStringList parts = line.split('\t');
  Action a;
  a.Kind = parts.value(0);
  a.Target = parts.value(1);
  a.Number = parts.value(2).toUInt();
  return a;
}

QString PathOf(const QWidget* widget) {
  QStringList steps;
  // Climbs up to and including the first window. Steps are prepended, so the path reads from the
  // window down.
  for (const QObject* o = widget; o; o = o->parent()) {
    steps.prepend(Step(o));
    if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) break;
  }
  return steps.join('/');
}

QWidget* WidgetAt(const QString& path) {
  const QStringList steps = path.split('/');
  // Each visible top-level window whose step matches the first one is tried in turn. At every
  // level the first child with a matching step is taken. If a step finds nothing, or the end is
  // not a widget, the search moves on to the next window.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || Step(top) != steps.value(0)) continue;
    QObject* at = top;
    for (int i = 1; at && i < steps.size(); ++i) {
      QObject* next = nullptr;
      for (QObject* child : at->children())
        if (Step(child) == steps[i]) {
          next = child;
          break;
        }
      at = next;
    }
    if (at && at->isWidgetType()) return static_cast<QWidget*>(at);
  }
  return nullptr;
}

// Built once, on first use. Perform picks from it by Number modulo its size, so the order of the
// entries is part of what a recorded line means.
const QStringList& TextPool() {
  static const QStringList pool = {
      "",
      "Demo",
      "演示工程",
      "鍶鍷鍸",  // characters only GBK has (not GB2312)
      "\U0001F600 no GBK form",
      QString(5000, QChar(0x4E2D)),
      "CLS(0);DS16(10,10,'你好',15);BOX(0,0,100,100,1);",
      "BOX(10,10,60,40,1);\nCPIC(100,100,1,0,0,40,30);\nBTN(1,10,10,100,50,3);",
      "DS12(0,0,'" + QString(1100, 'a') + "',15);",
      "((((;;;''\\",
      "0",
      "3",
      "150",
      "99999999999",
      "-1",
      "115200",
      "480X272",
      "../../etc/passwd",
      "nodir/x.lmx",
  };
  return pool;
}

Action Chooser::Next(QWidget* main, int pictureFiles) {
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* root = modal ? modal : main;
  std::vector<QWidget*> buttons, fields, combos, lists, canvases, tiles;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->isEnabled()) continue;
    if (Forbidden(PathOf(w))) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // Buttons that are parts of scroll bars or combo boxes are left out.
      if (!qobject_cast<QScrollBar*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget())) buttons.push_back(b);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (!e->isReadOnly()) fields.push_back(e);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      if (!p->isReadOnly()) fields.push_back(p);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->count() > 0) combos.push_back(c);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
      if (l->count() > 0) lists.push_back(l);
    } else if (IsA(w, "panelcraft::ui::DesignerCanvas")) {
      canvases.push_back(w);
    } else if (IsA(w, "panelcraft::ui::TileList")) {
      tiles.push_back(w);
    }
  }
  std::vector<QAction*> menus;
  // Menu items are offered only when no modal dialog is up, and only when they have an object
  // name, because Perform finds them again by that name.
  if (!modal)
    for (QAction* a : main->findChildren<QAction*>())
      if (!a->objectName().isEmpty() && a->isEnabled() && !kForbiddenMenus.contains(a->objectName())) menus.push_back(a);

  const uint32_t number = static_cast<uint32_t>(random_());
  auto pick = [&](auto& list) { return list[Pick(static_cast<uint32_t>(list.size()))]; };
  for (;;) {
    // Rolls 0 to 99 against rising thresholds, and a kind with no candidates passes its share down
    // to the next. With every list filled the shares are click 30, menu 14, type 14, combo 7, row
    // 6, activate 3, canvas 8, key 4, drop 3, move 2, wait 5, unplug 2 and replug 2. With no
    // buttons, a roll of 20 becomes a menu action.
    const uint32_t roll = Pick(100);
    if (roll < 30 && !buttons.empty()) return {"click", PathOf(pick(buttons)), number};
    if (roll < 44 && !menus.empty()) return {"menu", pick(menus)->objectName(), number};
    if (roll < 58 && !fields.empty()) return {"type", PathOf(pick(fields)), number};
    if (roll < 65 && !combos.empty()) return {"combo", PathOf(pick(combos)), number};
    if (roll < 71 && !lists.empty()) return {"row", PathOf(pick(lists)), number};
    if (roll < 74 && !lists.empty()) return {"activate", PathOf(pick(lists)), number};
    if (roll < 82 && !canvases.empty()) return {"canvas", PathOf(pick(canvases)), number};
    if (roll < 86 && !canvases.empty()) return {"key", PathOf(pick(canvases)), number};
    if (roll < 89 && !tiles.empty() && pictureFiles > 0) return {"drop", PathOf(pick(tiles)), number};
    if (roll < 91 && !tiles.empty()) return {"move", PathOf(pick(tiles)), number};
    // Wait, unplug and replug need no target, so every roll returns here and the loop body runs
    // once.
    if (roll < 96) return {"wait", QString(), number};
    if (roll < 98) return {"unplug", QString(), number};
    return {"replug", QString(), number};
  }
}

}  // namespace panelcraft::monkey
