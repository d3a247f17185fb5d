// Small pieces every window builds with.
#pragma once

#include <QPushButton>
#include <QString>
#include <string>

namespace panelcraft::ui {

// A push button with its object name (tests and assistive technology find
// controls by name).
QPushButton* Button(const char* name, const QString& text, QWidget* parent);

// A protocol log line as a line of text: its CR LF ends dropped, inner line
// ends as line breaks.
QString LogText(const std::string& gbk);

}  // namespace panelcraft::ui
