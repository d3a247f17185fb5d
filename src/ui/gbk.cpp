/*
 * Converts between the core's GBK strings and QString by way of UTF-8, and passes paths through
 * their narrow std::string form.
 */
#include "ui/gbk.h"

#include "base/text.h"

namespace panelcraft::ui {

QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// CR LF is replaced first, so "\r\n" becomes one LF, not two.
QString FromGbkWithLf(std::string_view gbk) { return FromGbk(gbk).replace("\r\n", "\n").replace('\r', '\n'); }

std::string ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(text.toStdString()); }

QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace panelcraft::ui
