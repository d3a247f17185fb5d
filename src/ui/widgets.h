// Small pieces every window builds with.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <string>

namespace panelcraft::ui {

// A push button with its object name (tests and assistive technology find
// controls by name).
QPushButton* Button(const char* name, const QString& text, QWidget* parent);

// A label in the bold face of its parent's font, `scale` times its size
// (1.2 for the heading over a whole window).
QLabel* Heading(const QString& text, QWidget* parent, double scale = 1.0);
constexpr double WindowHeadingScale = 1.2;

// A protocol log line as text: its CR LF ends dropped, inner line ends as
// line breaks, and a line longer than LogLineChars broken after a separator
// ("|", ";", ",", space) within that length. A check value reply is one line
// of up to 70 000 characters: laid out whole it holds up the UI thread for a
// tenth of a second, and nobody reads it unbroken. No character is dropped.
constexpr int LogLineChars = 200;
QString LogText(const std::string& gbk);

}  // namespace panelcraft::ui
