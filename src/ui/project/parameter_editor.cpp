/*
 * Shows the project name and the baud rate in a two-row grid that is refilled from the workbench's
 * global state each time the editor is shown, and writes them back through SaveParameters on "保存".
 * Values are held as GBK in the global state and as QString in the grid, converted in both
 * directions. A successful save returns to the start page; otherwise the editor stays open.
 */
#include "ui/project/parameter_editor.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/global.h"
#include "app/project.h"
#include "ui/workbench.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

ParameterEditor::ParameterEditor(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench) {
  setWindowTitle(tr("工程文件参数编辑"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading(tr("工程文件参数编辑"), this));
  Grid = new QTableWidget(2, 2, this);
  Grid->setObjectName("ve");
  Grid->setAccessibleName(tr("工程文件参数"));
  Grid->setHorizontalHeaderLabels({tr("参数名"), tr("参数值")});
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  for (int row = 0; row < 2; ++row) {
    auto* name = new QTableWidgetItem(row == 0 ? tr("工程名称") : tr("串口波特率"));
    // With only ItemIsEnabled set, the name column can be neither edited nor selected.
    name->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(row, 0, name);
    Grid->setItem(row, 1, new QTableWidgetItem);
  }
  Grid->setMaximumWidth(520);
  // The height fits exactly the header and two rows, so the table shows no empty area or
  // scrollbar.
  Grid->setMaximumHeight(Grid->verticalHeader()->length() + Grid->horizontalHeader()->height() + 4);
  layout->addWidget(Grid);
  auto* save = new QPushButton(tr("保存"), this);
  save->setObjectName("Button1");
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  layout->addWidget(save, 0, Qt::AlignLeft);
  layout->addStretch();
}

void ParameterEditor::Fill() {
  Grid->item(0, 1)->setText(FromGbk(bench_.g.ProjectName));
  // The index is shown as its text, and the text, not an index, is what Save hands back.
  const std::string_view baud = BaudText(bench_.g.BaudIndex);
  Grid->item(1, 1)->setText(QString::fromUtf8(baud.data(), static_cast<qsizetype>(baud.size())));
}

void ParameterEditor::Save() {
  if (SaveParameters(bench_.g, ToGbk(Grid->item(0, 1)->text()), ToGbk(Grid->item(1, 1)->text())))
    bench_.ShowStartPage();
}

void ParameterEditor::showEvent(QShowEvent* event) {
  // Filling before the base showEvent means edits that were not saved are discarded whenever the
  // editor reappears.
  Fill();
  QWidget::showEvent(event);
}

}  // namespace panelcraft::ui
