// A child window that a later version fills in: its caption and a note, so
// that the menu items already lead somewhere.
#pragma once

#include <QWidget>

namespace panelcraft::ui {

class Placeholder : public QWidget {
  Q_OBJECT
 public:
  Placeholder(const QString& caption, QWidget* parent = nullptr);
};

// The same for a modal tool (the C code generator).
void ShowPlannedDialog(QWidget* parent, const QString& caption);

}  // namespace panelcraft::ui
