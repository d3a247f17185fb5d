/*
 * Builds the font settings page. Two fixed groups describe the built-in 12 and 16 dot fonts, with
 * the GBK16 checkbox in the second. Four groups for 24, 32, 48 and 64 dots each have an ASCII and
 * a Chinese line. Each line's summary label and "设置" button are kept in maps keyed by LineName,
 * which is how RefreshSummary and the lookups find them. A "设置" opens the matching dialog through
 * RunDialog and then refreshes the summaries from the store; RefreshSummary also runs on every
 * show. "生成" opens a single run window, made on first use and reused.
 */
#include "ui/fonts/font_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/global.h"
#include "ui/workbench.h"
#include "fonts/font_engine.h"
#include "fonts/font_settings.h"
#include "ui/fonts/font_dialogs.h"
#include "ui/fonts/font_run_window.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// LineName("asc", 24) gives "zt24asc", which is also the summary label's object name.
std::string LineName(const char* kind, int size) { return "zt" + std::to_string(size) + kind; }

QGroupBox* BuiltInGroup(const QString& title, const QStringList& lines, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* column = new QVBoxLayout(group);
  for (const QString& line : lines) column->addWidget(new QLabel(line, group));
  return group;
}

}  // namespace

FontSettingsWindow::FontSettingsWindow(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench) {
  setObjectName("Tfonteditform");
  setWindowTitle(tr("字符点阵设置"));
  // By default each dialog runs modally with exec().
  RunDialog = [](QDialog& dialog) { dialog.exec(); };

  QWidget* page = this;
  auto* column = new QVBoxLayout(page);
  column->addWidget(Heading(tr("字符点阵设置"), page, WindowHeadingScale));

  auto* builtIn = new QHBoxLayout;
  builtIn->addWidget(BuiltInGroup(tr("12点阵"), {tr("12点阵汉字(内置)"), tr("5*7ASC标准字符(内置)")}, page), 1);
  QGroupBox* sixteen = BuiltInGroup(tr("16点阵"), {tr("16点阵汉字(内置)"), tr("8*16ASC标准字符(内置)")}, page);
  Gbk16 = new QCheckBox(tr("启用GBK16全字库"), sixteen);
  Gbk16->setObjectName("gbk16");
  sixteen->layout()->addWidget(Gbk16);
  builtIn->addWidget(sixteen, 1);
  column->addLayout(builtIn);

  auto* sizes = new QGridLayout;
  const int order[] = {24, 32, 48, 64};
  // i/2 and i%2 place 24 and 32 on the first row and 48 and 64 on the second.
  for (int i = 0; i < 4; ++i) sizes->addWidget(SizeGroup(order[i]), i / 2, i % 2);
  column->addLayout(sizes);

  auto* note = new QLabel(tr("说明： 需要设置完成上面的8项内容，才能生成点阵数据！"), page);
  note->setWordWrap(true);
  Generate = new QPushButton(tr("生成(&G)"), page);
  Generate->setObjectName("Button1");
  Generate->setMinimumWidth(120);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(note, 1);
  bottom->addWidget(Generate);
  column->addLayout(bottom);
  column->addStretch();

  // The checkbox writes the store at once through SetGbk16.
  connect(Gbk16, &QCheckBox::clicked, this, [this](bool checked) { SetGbk16(bench_.g.Store, checked); });
  connect(Generate, &QPushButton::clicked, this, &FontSettingsWindow::OpenRunWindow);
}

QWidget* FontSettingsWindow::SizeGroup(int size) {
  const QString n = QString::number(size);
  auto* group = new QGroupBox(n + tr("点阵"), this);
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(0, 1);
  const QString asciiLine[] = {tr("12*24点阵的半角ASC字符"), tr("16*32点阵的半角ASC字符"), tr("24*48点阵的半角ASC字符"),
                               tr("32*64点阵的半角ASC字符")};
  // Any size other than 24, 32 or 48 takes the 64-dot caption.
  const int index = size == 24 ? 0 : size == 32 ? 1 : size == 48 ? 2 : 3;
  const std::pair<const char*, QString> lines[] = {{"asc", asciiLine[index]}, {"hz", n + tr("点阵小字库")}};
  int row = 0;
  for (const auto& [kind, caption] : lines) {
    auto* name = new QLabel(caption, group);
    auto* summary = new QLabel(tr("字体:"), group);
    summary->setObjectName(QString::fromStdString(LineName(kind, size)));
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* edit = new QPushButton(tr("设置"), group);
    edit->setObjectName(QString("edit%1%2").arg(size).arg(kind));
    edit->setAccessibleName(caption + tr(" 设置"));
    name->setBuddy(edit);
    grid->addWidget(name, row, 0);
    // The button spans the caption row and the summary row beside them.
    grid->addWidget(edit, row, 1, 2, 1, Qt::AlignVCenter);
    grid->addWidget(summary, row + 1, 0);
    row += 2;
    summaries_[LineName(kind, size)] = summary;
    edits_[LineName(kind, size)] = edit;
    const bool ascii = std::string_view(kind) == "asc";
    connect(edit, &QPushButton::clicked, this, [this, size, ascii] { ascii ? EditAscii(size) : EditChinese(size); });
  }
  return group;
}

// Returns nullptr for a kind and size with no group built.
QLabel* FontSettingsWindow::Summary(const char* kind, int size) const {
  const auto it = summaries_.find(LineName(kind, size));
  return it == summaries_.end() ? nullptr : it->second;
}

QPushButton* FontSettingsWindow::EditButton(const char* kind, int size) const {
  const auto it = edits_.find(LineName(kind, size));
  return it == edits_.end() ? nullptr : it->second;
}

// Summary is used without a null check, so each size in kSmallFontSizes needs a group from the
// constructor. The generate button and the GBK16 check also follow the store here.
void FontSettingsWindow::RefreshSummary() {
  const FontSummary s = panelcraft::RefreshSummary(bench_.g.Store);
  for (size_t i = 0; i < kSmallFontSizes.size(); ++i) {
    // The tooltips hold the whole line where a long font name runs past the group.
    for (const auto& [kind, text] : {std::pair("asc", FromGbk(s.Ascii[i])), std::pair("hz", FromGbk(s.Chinese[i]))}) {
      Summary(kind, kSmallFontSizes[i])->setText(text);
      Summary(kind, kSmallFontSizes[i])->setToolTip(text);
    }
  }
  Generate->setEnabled(s.GenerateEnabled);
  Gbk16->setChecked(s.Gbk16Checked);
}

// Read once, on first use. facesRead_ is set before the read, so a failed read leaves the list
// empty and is not tried again.
const QStringList& FontSettingsWindow::Faces() {
  if (!facesRead_) {
    facesRead_ = true;
    if (const Result<std::vector<std::string>> names = InstalledFaceNames())
      for (const std::string& name : *names) faces_ << FromGbk(name);
  }
  return faces_;
}

// The dialog lives on the stack for the length of RunDialog. The summaries are refreshed whether
// or not it was confirmed.
void FontSettingsWindow::EditAscii(int size) {
  AsciiFontDialogWindow dialog(bench_.g.Store, size, Faces(), this);
  RunDialog(dialog);
  RefreshSummary();
}

void FontSettingsWindow::EditChinese(int size) {
  ChineseFontDialogWindow dialog(bench_.g.Store, size, Faces(), bench_.Messages, this);
  RunDialog(dialog);
  RefreshSummary();
}

// Parented to this window and kept after closing; raise and activate bring an open one to the
// front.
void FontSettingsWindow::OpenRunWindow() {
  if (!run_) run_ = new FontRunWindow(bench_, this);
  run_->show();
  run_->raise();
  run_->activateWindow();
}

void FontSettingsWindow::showEvent(QShowEvent* event) {
  RefreshSummary();
  QWidget::showEvent(event);
}

}  // namespace panelcraft::ui
