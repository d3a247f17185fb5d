/*
 * Builds small shared widgets, and turns GBK protocol log lines into text whose long lines are
 * broken for the log views.
 */
#include "ui/widgets.h"

#include "ui/gbk.h"

namespace panelcraft::ui {

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QLabel* Heading(const QString& text, QWidget* parent, double scale) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  if (scale != 1.0) font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  return label;
}

namespace {

QString BreakLongLines(const QString& text) {
  QString out;
  // Room for one inserted break per LogLineChars characters, plus one.
  out.reserve(text.size() + text.size() / LogLineChars + 1);
  qsizetype lineStart = 0;  // in `out`
  qsizetype lastBreak = -1;  // in `out`: after the last separator of this line
  for (const QChar c : text) {
    out.append(c);
    if (c == '\n') {
      lineStart = out.size();
      lastBreak = -1;
      continue;
    }
    if (c == '|' || c == ';' || c == ',' || c == ' ') lastBreak = out.size();
    if (out.size() - lineStart < LogLineChars) continue;
    // Breaks after the line's last separator, or at the limit when it has none. For example, 200
    // characters with a space at character 150 break after that space, and the new line starts
    // with the remaining 50.
    const qsizetype at = lastBreak > lineStart ? lastBreak : out.size();
    out.insert(at, '\n');
    lineStart = at + 1;
    lastBreak = -1;
  }
  return out;
}

}  // namespace

QString LogText(const std::string& gbk) {
  QString text = FromGbk(gbk);
  // CR LF and lone CR both become LF, and trailing line ends are cut before the length check, so
  // only text still longer than LogLineChars is broken.
  text.replace("\r\n", "\n").replace('\r', '\n');
  while (text.endsWith('\n')) text.chop(1);
  return text.size() > LogLineChars ? BreakLongLines(text) : text;
}

}  // namespace panelcraft::ui
