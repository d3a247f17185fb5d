// The designer's palette: the catalogue's categories in one column, each a
// header that opens and closes it; an open category shows its caption
// written downwards in a band beside its statement buttons. The first two
// categories start open.
#pragma once

#include <QScrollArea>
#include <string>

namespace panelcraft {
class Tcmd;
}

namespace panelcraft::ui {

class StatementPalette : public QScrollArea {
  Q_OBJECT
 public:
  explicit StatementPalette(const Tcmd& cmd, QWidget* parent = nullptr);
  // Opens or closes category slot i.
  void SetExpanded(int slot, bool expanded);

 signals:
  // A statement button: its caption (label, ":", name) in GBK.
  void ItemClicked(const std::string& caption);
};

}  // namespace panelcraft::ui
