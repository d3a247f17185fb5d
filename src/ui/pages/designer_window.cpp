/*
 * Builds the designer window around its Designer model and keeps the two in step. The model
 * reports list, choice, picture and history changes through callbacks that refill only the widgets
 * that differ, and the widgets send clicks, edits and drops back to it. An updating_ flag marks
 * those refills so the change signals they raise are not taken for user edits. A watch on the
 * application's focus tells the model whether the statement field or the parameter table is being
 * edited. The window also moves statement text to and from the console's editor text and opens the
 * parameter pickers.
 */
#include "ui/pages/designer_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/global.h"
#include "ui/workbench.h"
#include "base/text.h"
#include "ui/pages/designer_canvas.h"
#include "ui/pages/pickers.h"
#include "ui/pages/statement_palette.h"
#include "pictures/picture_library.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// GBK text of a multi-line Qt text, lines ending in CR LF.
std::string GbkLines(const QString& text) {
  QString lines = text;
  // CR LF is first turned into LF so it is not doubled: a CR LF b LF c becomes a LF b LF c, then a
  // CR LF b CR LF c.
  lines.replace("\r\n", "\n").replace("\n", "\r\n");
  return ToGbk(lines);
}

}  // namespace

DesignerWindow::DesignerWindow(Workbench& bench, QWidget* parent)
    : QWidget(parent),
      Model(DesignerHost{bench.g.Cmd, bench.g.Rom, [&bench] { bench.g.Refresh(); }}),
      bench_(bench) {
  setWindowTitle(tr("辅助设计"));
  // The default runs the dialogs in OpenPicker; the picker buttons in ShowChoice call only through
  // RunPicker.
  RunPicker = [this](const std::string& kind) { return OpenPicker(kind); };

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  palette_ = new StatementPalette(bench.g.Cmd, this);
  palette_->setFixedWidth(210);
  row->addWidget(palette_);
  row->addWidget(BuildCentre(), 1);
  row->addWidget(BuildRight());

  connect(palette_, &StatementPalette::ItemClicked, this,
          [this](const std::string& caption) { Show(Model.AddFromPalette(caption)); });
  // The callbacks are set after BuildCentre and BuildRight, so canvas_, list_ and the other
  // widgets they reach already exist.
  Model.ListChanged = [this] { ShowList(); };
  Model.ChoiceChanged = [this] { ShowChoice(); };
  Model.PictureChanged = [this](const std::vector<PixelRect>& rects) { canvas_->PictureChanged(rects); };
  Model.HistoryChanged = [this] { ShowHistory(); };
  canvas_->StatementFieldFocused = [this] { return statement_->hasFocus(); };

  // The focus decides which of the two editors may change the statement.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A cell editor is a descendant of the table, so editing a value counts as the table having
    // focus.
    auto inEditor = [this](QWidget* w) { return w && (w == parameters_ || parameters_->isAncestorOf(w)); };
    if (now && now == statement_) {
      Model.StatementFieldFocused();
    } else if (inEditor(now)) {
      Model.ParameterEditorFocused();
    } else if (old && (old == statement_ || inEditor(old))) {
      Model.EditorsLostFocus();
    }
  });

  auto shortcut = [this](const QKeySequence& keys, std::function<void()> action) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, std::move(action));
  };
  shortcut(QKeySequence::Undo, [this] { Model.Undo(); });
  shortcut(QKeySequence("Ctrl+Y"), [this] { Model.Redo(); });
  shortcut(QKeySequence("Ctrl+Shift+Z"), [this] { Model.Redo(); });
  // Steps past 1 or MaxZoom are clamped by the canvas; SetZoom then keeps the combo box in step.
  shortcut(QKeySequence("Ctrl+="), [this] { SetZoom(canvas_->Zoom() + 1); });
  shortcut(QKeySequence("Ctrl+-"), [this] { SetZoom(canvas_->Zoom() - 1); });

  connect(&bench, &Workbench::DesignerImportRequested, this, &DesignerWindow::ImportFromConsole);
  // Leaving asks only when the current child is editcmd and the design is dirty; any other case,
  // or a yes, lets the navigation go on. The assignment replaces whatever check Nav held before.
  bench.Nav.ConfirmLeave = [this] {
    if (bench_.Nav.CurrentChild != "editcmd" || !Model.DesignDirty()) return true;
    return bench_.Messages.Ask(
        ToGbk(tr("是否放弃已经编辑的页面语句？(使用结束设计，可将设计语句存入串口命令发送区)")));
  };
  ShowHistory();
}

DesignerWindow::~DesignerWindow() {
  // Deleting the children moves the focus; this window is no longer whole by then.
  disconnect(focusWatch_);
}

QWidget* DesignerWindow::BuildCentre() {
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  // The picture in a medium grey panel that scrolls when a zoomed picture
  // does not fit.
  auto* panel = new QScrollArea(centre);
  panel->setObjectName("Panel12");
  // The canvas grows with the panel but never below its minimum size, the picture at its zoom, so
  // a larger picture scrolls.
  panel->setWidgetResizable(true);
  panel->setAlignment(Qt::AlignCenter);
  panel->setFrameShape(QFrame::NoFrame);
  // The same grey as the canvas paints around the picture, so the two join without an edge.
  panel->setStyleSheet("QScrollArea#Panel12 { background: rgb(128,128,128); }");
  canvas_ = new DesignerCanvas(Model, panel);
  panel->setWidget(canvas_);
  column->addWidget(panel, 1);

  auto* below = new QHBoxLayout;
  // Page 0 is the statement editor and page 1 the group editor; ShowChoice chooses between them by
  // GroupChosen.
  choice_ = new QStackedWidget(centre);
  choice_->setObjectName("choice");

  auto* statement = new QGroupBox(tr("当前语句："), choice_);
  statement->setObjectName("GroupBox1");
  auto* statementColumn = new QVBoxLayout(statement);
  statement_ = new QLineEdit(statement);
  statement_->setObjectName("cmdedit");
  statement_->setAccessibleName(tr("当前语句"));
  help_ = new QPlainTextEdit(tr("语法描述："), statement);
  help_->setObjectName("cmdms");
  help_->setReadOnly(true);
  help_->setAccessibleName(tr("语法描述"));
  statementColumn->addWidget(statement_);
  statementColumn->addWidget(help_, 1);
  // Text the user edits is typed in the field, whatever focus the platform reported.
  connect(statement_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Model.StatementFieldFocused();
    Model.EditStatement(ToGbk(text));
  });

  auto* group = new QGroupBox(tr("控件(语句组):"), choice_);
  group->setObjectName("GroupBox2");
  auto* groupColumn = new QVBoxLayout(group);
  group_ = new QPlainTextEdit(group);
  group_->setObjectName("yjz");
  group_->setAccessibleName(tr("控件(语句组)"));
  auto* groupButtons = new QHBoxLayout;
  auto* modify = Button("Button2", tr("直接修改"), group);
  auto* design = Button("Button3", tr("界面辅助设计"), group);
  groupButtons->addWidget(modify);
  groupButtons->addWidget(design);
  groupButtons->addStretch();
  groupColumn->addWidget(group_, 1);
  groupColumn->addLayout(groupButtons);
  connect(modify, &QPushButton::clicked, this,
          [this] { Show(Model.ModifyGroup(GbkLines(group_->toPlainText()))); });
  connect(design, &QPushButton::clicked, this, [this] { Model.DesignGroup(); });

  choice_->addWidget(statement);
  choice_->addWidget(group);
  choice_->setFixedHeight(170);
  below->addWidget(choice_, 1);
  below->addWidget(BuildPageButtons());
  column->addLayout(below);
  return centre;
}

QGroupBox* DesignerWindow::BuildPageButtons() {
  auto* page = new QGroupBox(tr("页面基本属性"), this);
  page->setObjectName("GroupBox3");
  auto* column = new QVBoxLayout(page);
  orientation_ = Button("hpsp", tr("切换竖屏"), page);
  auto* simulate = Button("Button1", tr("模拟显示"), page);
  auto* run = Button("Button19", tr("执行命令"), page);
  auto* end = Button("Button13", tr("结束设计"), page);
  for (QPushButton* b : {orientation_, simulate, run, end}) column->addWidget(b);
  auto* zoomRow = new QHBoxLayout;
  auto* zoomLabel = new QLabel(tr("缩放(&Z):"), page);
  zoom_ = new QComboBox(page);
  zoom_->setObjectName("zoom");
  // Item z - 1 holds zoom z, from 1x at index 0 to 4x at index 3; this is the mapping that index +
  // 1 below and SetZoom rely on.
  for (int z = 1; z <= DesignerCanvas::MaxZoom; ++z) zoom_->addItem(tr("%1×").arg(z), z);
  zoomLabel->setBuddy(zoom_);
  zoomRow->addWidget(zoomLabel);
  zoomRow->addWidget(zoom_, 1);
  column->addLayout(zoomRow);
  column->addStretch();

  connect(orientation_, &QPushButton::clicked, this, [this] {
    Model.SwitchOrientation();
    orientation_->setText(FromGbk(Model.OrientationCaption()));
    // The picture's size can change with the orientation, so the canvas minimum is fitted again.
    canvas_->FitSize();
  });
  connect(simulate, &QPushButton::clicked, this, [this] { Model.RunWithoutFrames(); });
  connect(run, &QPushButton::clicked, this, [this] { Model.RunWithFrames(); });
  connect(end, &QPushButton::clicked, this, [this] { EndDesign(); });
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this](int index) { SetZoom(index + 1); });
  return page;
}

QWidget* DesignerWindow::BuildRight() {
  auto* right = new QWidget(this);
  right->setFixedWidth(300);
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(0, 0, 0, 0);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  auto tool = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(right);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    tools->addWidget(b);
    return b;
  };
  auto* clear = tool("SpeedButton1", tr("全部清空"), QStyle::SP_DialogResetButton);
  auto* remove = tool("SpeedButton2", tr("删除当前行"), QStyle::SP_TrashIcon);
  auto* copy = tool("SpeedButton3", tr("复制当前行"), QStyle::SP_FileDialogNewFolder);
  auto* toC = tool("SpeedButton4", tr("转换成C语句"), QStyle::SP_FileDialogDetailedView);
  tools->addStretch();
  undo_ = tool("undo", tr("撤销 (Ctrl+Z)"), QStyle::SP_ArrowBack);
  redo_ = tool("redo", tr("重做 (Ctrl+Y)"), QStyle::SP_ArrowForward);
  column->addLayout(tools);
  connect(clear, &QToolButton::clicked, this, [this] { ClearAll(); });
  connect(remove, &QToolButton::clicked, this, [this] { Model.DeleteCurrent(); });
  connect(copy, &QToolButton::clicked, this, [this] { Show(Model.CopyCurrent()); });
  connect(toC, &QToolButton::clicked, this, [this] { ToC(); });
  connect(undo_, &QToolButton::clicked, this, [this] { Model.Undo(); });
  connect(redo_, &QToolButton::clicked, this, [this] { Model.Redo(); });

  auto* listLabel = new QLabel(tr("语句列表(&L):"), right);
  list_ = new QListWidget(right);
  list_->setObjectName("cmdlist");
  list_->setAccessibleName(tr("语句列表"));
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  list_->setDefaultDropAction(Qt::MoveAction);
  listLabel->setBuddy(list_);
  column->addWidget(listLabel);
  column->addWidget(list_, 3);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Model.Choose(list_->row(item)); });
  connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Model.Choose(list_->row(item)); });
  // The order changes once the drop is over: the model then refills the list.
  connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
            // Refills set updating_, so rows moved by the window itself are not sent back as a
            // user's move.
            if (updating_) return;
            // Qt counts the drop row before the moved row is taken out: moving row 1 down before
            // row 4 reports row 4, which is position 3 once row 1 is gone; moving row 4 up to row
            // 1 reports 1 unchanged.
            const int to = row > start ? row - 1 : row;
            QMetaObject::invokeMethod(this, [this, start, to] { Model.MoveItem(start, to); }, Qt::QueuedConnection);
          });

  auto* parametersLabel = new QLabel(tr("参数(&P):"), right);
  // Three columns: the parameter's name, its editable value, and a picker button for rows that
  // have one.
  parameters_ = new QTableWidget(0, 3, right);
  parameters_->setObjectName("ve");
  parameters_->setAccessibleName(tr("参数"));
  parameters_->setHorizontalHeaderLabels({tr("参数"), tr("值"), ""});
  parameters_->verticalHeader()->hide();
  parameters_->setColumnWidth(0, 60);
  parameters_->setColumnWidth(1, 147);
  parameters_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  parameters_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
  parameters_->setColumnWidth(2, 28);
  parametersLabel->setBuddy(parameters_);
  column->addWidget(parametersLabel);
  column->addWidget(parameters_, 2);
  connect(parameters_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only value cells are user edits; changes made while ShowChoice fills the table are ignored
    // through updating_.
    if (updating_ || item->column() != 1) return;
    // The model is told the table is the source before it gets the value.
    Model.ParameterEditorFocused();
    Model.SetParameter(item->row(), ToGbk(item->text()));
  });
  return right;
}

void DesignerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The model is activated before anything is shown, so the caption, canvas size, list and choice
  // come from its state after activation.
  Model.Activate();
  orientation_->setText(FromGbk(Model.OrientationCaption()));
  canvas_->FitSize();
  ShowList();
  ShowChoice();
}

void DesignerWindow::SetZoom(int zoom) {
  canvas_->SetZoom(zoom);
  // The combo box follows the clamped value: Ctrl+= at zoom 4 leaves the canvas at 4 and the index
  // at 3. Setting the index calls back here with the same zoom, which the canvas ignores, so the
  // two never loop.
  if (zoom_->currentIndex() != canvas_->Zoom() - 1) zoom_->setCurrentIndex(canvas_->Zoom() - 1);
}

void DesignerWindow::Show(const Status& status) { bench_.Messages.ShowOutcome(status); }

void DesignerWindow::ImportFromConsole() { Show(Model.Import(bench_.Console.EditorText)); }

void DesignerWindow::EndDesign() {
  const std::optional<std::string> text = Model.EndDesign();
  // Without text nothing is handed over and the window stays.
  if (!text) return;
  bench_.Console.EditorText = *text;
  emit bench_.ConsoleEditorChanged();
  bench_.Navigate("pjm");
}

void DesignerWindow::ToC() {
  // The statements also replace the console's editor text, so the C code shown and the console
  // agree.
  bench_.Console.EditorText = Model.ConsoleText();
  emit bench_.ConsoleEditorChanged();
  bench_.ShowCCode(bench_.Console.EditorText);
}

void DesignerWindow::ClearAll() {
  if (bench_.Messages.Ask(Designer::ClearQuestion())) Model.ClearAll();
}

void DesignerWindow::ShowList() {
  updating_ = true;
  const int n = Model.ItemCount();
  // The list is rebuilt only when a text differs, so a change of choice alone keeps the items and
  // the scroll position.
  bool same = list_->count() == n;
  for (int i = 0; same && i < n; ++i) same = list_->item(i)->text() == FromGbk(Model.Items()[static_cast<size_t>(i)]);
  if (!same) {
    list_->clear();
    for (const std::string& item : Model.Items()) list_->addItem(FromGbk(item));
  }
  const QIcon marker = style()->standardIcon(QStyle::SP_MediaPlay);
  // Each call moves the marker icon to the marked statement and removes it from all others.
  for (int i = 0; i < n; ++i) list_->item(i)->setIcon(i == Model.MarkedIndex() ? marker : QIcon());
  if (Model.MarkedIndex() >= 0 && Model.MarkedIndex() < n) {
    list_->setCurrentRow(Model.MarkedIndex());
  } else {
    list_->clearSelection();
  }
  updating_ = false;
}

void DesignerWindow::ShowChoice() {
  updating_ = true;
  choice_->setCurrentIndex(Model.GroupChosen() ? 1 : 0);
  const QString statement = FromGbk(Model.StatementField());
  // Fields are set only when they differ, so text and a cursor being typed into stay put.
  if (statement_->text() != statement) statement_->setText(statement);
  const QString help = FromGbk(Model.SyntaxHelp());
  if (help_->toPlainText() != help) help_->setPlainText(help);
  const QString group = FromGbk(Model.GroupField());
  if (group_->toPlainText() != group) group_->setPlainText(group);

  const auto& rows = Model.Parameters();
  // Rows are remade only when the count or a name differs; values are written separately below, so
  // typing a value does not rebuild the row or its picker button.
  bool sameRows = parameters_->rowCount() == static_cast<int>(rows.size());
  for (int r = 0; sameRows && r < parameters_->rowCount(); ++r)
    sameRows = parameters_->item(r, 0)->text() == FromGbk(rows[static_cast<size_t>(r)].Name);
  if (!sameRows) {
    // Shrinking to zero first drops every old row with its items and picker button before the new
    // ones are made.
    parameters_->setRowCount(0);
    parameters_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      auto* key = new QTableWidgetItem(FromGbk(rows[static_cast<size_t>(r)].Name));
      key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      parameters_->setItem(r, 0, key);
      parameters_->setItem(r, 1, new QTableWidgetItem);
      if (!rows[static_cast<size_t>(r)].HasPicker()) continue;
      auto* pick = new QToolButton(parameters_);
      pick->setObjectName(QString("pick%1").arg(r));
      pick->setText(tr("…"));
      pick->setToolTip(tr("选择"));
      pick->setAccessibleName(tr("选择 %1").arg(FromGbk(rows[static_cast<size_t>(r)].Name)));
      connect(pick, &QToolButton::clicked, this, [this, r] {
        const std::string kind = Model.PickerKind(r);
        const std::optional<int32_t> value = RunPicker(kind);
        if (!value) return;
        if (kind == "color") {
          // The colour dialog's value is taken like one typed into the row.
          Model.ParameterEditorFocused();
          Model.SetParameter(r, std::to_string(*value));
        } else {
          Model.PickParameter(r, *value);
        }
      });
      parameters_->setCellWidget(r, 2, pick);
    }
  }
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QString value = FromGbk(rows[static_cast<size_t>(r)].Value);
    // Only changed values are written, inside updating_, so the cell being edited is not
    // overwritten with its own text.
    if (parameters_->item(r, 1)->text() != value) parameters_->item(r, 1)->setText(value);
  }
  updating_ = false;
}

void DesignerWindow::ShowHistory() {
  undo_->setEnabled(Model.CanUndo());
  redo_->setEnabled(Model.CanRedo());
}

std::optional<int32_t> DesignerWindow::OpenPicker(const std::string& kind) {
  if (kind == "color") {
    // The colour dialog opens on white; an invalid colour means it was cancelled, and a chosen one
    // is returned in Tgd::ToRgb565's form.
    const QColor colour = QColorDialog::getColor(Qt::white, this);
    if (!colour.isValid()) return std::nullopt;
    return Tgd::ToRgb565(colour.red(), colour.green(), colour.blue());
  }
  // The kinds c, pic and asc each open a picker dialog; any other kind returns no value without
  // showing anything.
  std::unique_ptr<PickerDialog> picker;
  // Held while the picker shows: a reload of the picture window meanwhile
  // replaces the workbench's library, not this one.
  std::shared_ptr<PictureLibrary> pictures;
  if (kind == "c") {
    picker = std::make_unique<ColourPicker>(bench_.g.Cmd.Display.Palette, this);
  } else if (kind == "pic") {
    pictures = bench_.ProjectPictures();
    picker = std::make_unique<PicturePicker>(*pictures, this);
  } else if (kind == "asc") {
    picker = std::make_unique<CharacterPagePicker>(
        [this] {
          // The captions are read from the page list each time this callback runs, page 1 first.
          std::vector<std::string> captions;
          for (int n = 1; n <= PageList::PageCount; ++n) captions.push_back(bench_.g.Pages.PageCaption(n));
          return captions;
        },
        this);
  } else {
    return std::nullopt;
  }
  // exec shows the picker modally; a choice that is not Ok counts as cancelled.
  picker->exec();
  if (!picker->Choice().Ok()) return std::nullopt;
  return picker->Choice().Value();
}

}  // namespace panelcraft::ui
