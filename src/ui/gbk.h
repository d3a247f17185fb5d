// Texts cross between the core (GBK bytes) and Qt (QString) here only.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace panelcraft::ui {

QString FromGbk(std::string_view gbk);
// GBK text for a text box: its CR LF and lone CR line breaks as LF, which is
// all a Qt text box knows.
QString FromGbkWithLf(std::string_view gbk);
// Characters without a GBK form become "?".
std::string ToGbk(const QString& text);
// File system paths: QString <-> std::filesystem::path (UTF-8 on disk).
std::filesystem::path ToPath(const QString& text);
QString FromPath(const std::filesystem::path& path);

}  // namespace panelcraft::ui
