#include "ui/widgets.h"

#include "ui/gbk.h"

namespace panelcraft::ui {

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QString LogText(const std::string& gbk) {
  QString text = FromGbk(gbk);
  text.replace("\r\n", "\n").replace('\r', '\n');
  while (text.endsWith('\n')) text.chop(1);
  return text;
}

}  // namespace panelcraft::ui
