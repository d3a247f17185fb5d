/*
 * Builds the console window over the PageConsole model and moves text between them. The Show
 * methods fill the widgets from the model. The editor text and the name go back as GBK with CR LF
 * line ends, either on each edit or through TakeEditor, which refuses text GBK cannot encode.
 * Button actions call the model and then show its message and the parts it may have changed. Data
 * from the open port is collected on the port's thread and reaches the receive log in batches on
 * the UI thread, and sending is disabled while a job runs.
 */
#include "ui/pages/console_window.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/global.h"
#include "app/link_jobs.h"
#include "ui/workbench.h"
#include "base/text.h"
#include "device/device_link.h"
#include "pages/page_list.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// Characters of `text` that GBK has no code for, each once.
QString WithoutGbkForm(const QString& text) {
  QString missing;
  for (const QChar ch : text) {
    const QString one(ch);
    // A character counts as missing when encoding it to GBK and decoding it back does not give it
    // again; each half of a surrogate pair is tested alone and always counts, so a character
    // outside the basic plane adds both halves.
    if (ch.isSurrogate() || FromGbk(ToGbk(one)) != one) {
      if (!missing.contains(ch)) missing += ch;
    }
  }
  return missing;
}

// The editor's line ends are LF; the project keeps CR LF.
QString WithCrLf(QString text) { return text.replace("\n", "\r\n"); }

}  // namespace

ConsoleWindow::ConsoleWindow(Workbench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench), console_(bench.Console) {
  setObjectName("Tpjmform");
  setWindowTitle(tr("批界面编辑/命令发送"));
  // The default asks with a file dialog opened in the home directory; ImportOldPages turns the
  // empty name of a cancelled dialog into no path.
  ChooseOldPageFile = [this] {
    return QFileDialog::getOpenFileName(this, tr("选择老Panelcraft目录下/src/page1.str的数据文件"),
                                        FromPath(bench_.g.Home), tr("老格式数据 (page1.str Page1.str PAGE1.STR)"));
  };

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(BuildPageList());
  split->addWidget(BuildEditor());
  // Only the editor side stretches, so a wider window goes to the editor, and neither pane can be
  // dragged down to nothing.
  split->setStretchFactor(1, 1);
  split->setChildrenCollapsible(false);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(split);

  // The console's send path writes to the one open port; what the display
  // answers arrives on the port's thread and reaches the log here.
  // The log is shown again once per batch: a display that answers in many
  // small blocks does not lay the log out for each of them.
  Connection& link = bench.Link();
  // The lambda holds the Connection by reference, so that Connection has to outlive any send the
  // console makes.
  console_.SendBytes = [&link](std::string_view bytes) { link.Link.SendBytes(bytes); };
  console_.Warn = [this](const std::string& warning) { bench_.Messages.Show(warning); };
  // Runs on the port's thread and touches only the feed's handle, not this window; each block is
  // copied into a std::string in the pending batch before the call returns.
  link.Link.ConsoleReceived = [feed = received_.Handle()](std::string_view bytes) {
    feed->Put([&](TextBatch& batch) { batch.Texts.emplace_back(bytes); });
  };

  // When another window writes the console's editor text, as the designer does when a design ends,
  // the editor is filled again.
  connect(&bench_, &Workbench::ConsoleEditorChanged, this, [this] { ShowEditor(); });
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this] { UpdateButtons(); });
  connect(&bench_, &Workbench::LinkChanged, this, [this] { UpdateButtons(); });
  ShowPageList();
  ShowEditor();
  ShowFields();
  ShowReceiveLog();
  UpdateButtons();
}

QWidget* ConsoleWindow::BuildPageList() {
  auto* group = new QGroupBox(tr("批界面列表:"), this);
  auto* column = new QVBoxLayout(group);
  PageButtons = new QListWidget(group);
  PageButtons->setObjectName("plist");
  PageButtons->setAccessibleName(tr("批界面列表"));
  PageButtons->setUniformItemSizes(true);
  // One empty item per page, made once; ShowPageList only rewrites their texts, so row i always
  // stands for page i + 1.
  for (int i = 0; i < PageList::PageCount; ++i) PageButtons->addItem(QString());
  column->addWidget(PageButtons);
  group->setMinimumWidth(200);
  connect(PageButtons, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ChoosePage(PageButtons->row(item));
  });
  connect(PageButtons, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    ChoosePage(PageButtons->row(item));
  });
  return group;
}

QWidget* ConsoleWindow::BuildEditor() {
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* split = new QSplitter(Qt::Vertical, this);

  auto* receivedGroup = new QGroupBox(tr("数据接收区:"), split);
  auto* receivedColumn = new QVBoxLayout(receivedGroup);
  Received = new QPlainTextEdit(receivedGroup);
  Received->setObjectName("rxmemo");
  Received->setAccessibleName(tr("数据接收区"));
  Received->setReadOnly(true);
  Received->setFont(mono);
  // Replies such as a check value list are long lines without blanks:
  // wrapping them again at every refresh would hold up the UI thread.
  Received->setLineWrapMode(QPlainTextEdit::NoWrap);
  receivedColumn->addWidget(Received);

  auto* editGroup = new QGroupBox(tr("命令发送/批界面内容编辑:"), split);
  auto* editColumn = new QVBoxLayout(editGroup);
  Editor = new QPlainTextEdit(editGroup);
  Editor->setObjectName("txmemo");
  Editor->setAccessibleName(tr("语句编辑区"));
  Editor->setFont(mono);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  editColumn->addWidget(Editor, 1);

  auto* fields = new QHBoxLayout;
  auto* numberLabel = new QLabel(tr("批界面编号:"), editGroup);
  Number = new QLabel("---", editGroup);
  Number->setObjectName("pjmbh");
  Number->setMinimumWidth(32);
  numberLabel->setBuddy(Number);
  auto* nameLabel = new QLabel(tr("名称(&N):"), editGroup);
  Name = new QLineEdit(editGroup);
  Name->setObjectName("pjmname");
  nameLabel->setBuddy(Name);
  fields->addWidget(numberLabel);
  fields->addWidget(Number);
  fields->addSpacing(8);
  fields->addWidget(nameLabel);
  fields->addWidget(Name, 1);
  editColumn->addLayout(fields);

  auto* buttons = new QHBoxLayout;
  Store = Button("Button2", tr("存入批界面(&W)"), editGroup);
  Designer = Button("Button3", tr("将语句导入\"辅助设计\"界面进行设计"), editGroup);
  Send = Button("Button1", tr("串口发送(&S)"), editGroup);
  buttons->addWidget(Store);
  buttons->addWidget(Designer);
  buttons->addWidget(Send);
  buttons->addStretch();
  editColumn->addLayout(buttons);
  editColumn->addWidget(BuildTools(editGroup));

  split->addWidget(receivedGroup);
  split->addWidget(editGroup);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 2);
  split->setChildrenCollapsible(false);

  connect(Store, &QPushButton::clicked, this, [this] { StorePage(); });
  connect(Designer, &QPushButton::clicked, this, [this] { OpenDesigner(); });
  connect(Send, &QPushButton::clicked, this, [this] { SendEditor(); });
  // textEdited fires only on the user's typing, so ShowFields setting the text does not write it
  // back to the model.
  connect(Name, &QLineEdit::textEdited, this, [this](const QString& text) { console_.NameField = ToGbk(text); });
  // textChanged also fires on setPlainText, which ShowEditor suppresses; each change stores the
  // whole text again as GBK with CR LF line ends.
  connect(Editor, &QPlainTextEdit::textChanged, this, [this] { console_.EditorText = ToGbk(WithCrLf(Editor->toPlainText())); });
  return split;
}

QWidget* ConsoleWindow::BuildTools(QWidget* parent) {
  auto* group = new QGroupBox(tr("常用工具:"), parent);
  // Two rows: the captions are longer in some languages than one row holds.
  auto* grid = new QGridLayout(group);
  // Tool i goes to row i / 5, column i % 5: the nine tools put five buttons in row 0 and four in
  // row 1, the C code button last at row 1, column 3.
  constexpr int kColumns = 5;
  struct Tool {
    QString hint;
    QStyle::StandardPixmap icon;
    QString glyph;  // shown beside the icon for sighted users
  };
  const Tool tools[] = {
      {tr("导入老版本批界面数据"), QStyle::SP_DialogOpenButton, tr("导入")},
      {tr("清屏"), QStyle::SP_DialogResetButton, tr("清屏")},
      {tr("亮度最大"), QStyle::SP_ArrowUp, tr("亮度")},
      {tr("触摸屏校准"), QStyle::SP_DialogApplyButton, tr("校准")},
      {tr("触摸屏绘图测试"), QStyle::SP_FileDialogDetailedView, tr("绘图")},
      {tr("显示触摸屏当前信息"), QStyle::SP_MessageBoxInformation, tr("信息")},
      {tr("显示SD卡的第一幅图"), QStyle::SP_DriveHDIcon, tr("SD图")},
      {tr("进入终端模式"), QStyle::SP_ComputerIcon, tr("终端")},
      {tr("将当前编辑的命令生成C语言语句"), QStyle::SP_FileIcon, tr("C代码")},
  };
  for (size_t i = 0; i < std::size(tools); ++i) {
    auto* button = new QToolButton(group);
    button->setObjectName(QString("SpeedButton%1").arg(i + 1));
    button->setIcon(style()->standardIcon(tools[i].icon));
    button->setText(tools[i].glyph);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(tools[i].hint);
    button->setAccessibleName(tools[i].hint);
    grid->addWidget(button, static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
    Tools.push_back(button);
  }
  grid->setColumnStretch(kColumns, 1);
  connect(Tools[0], &QToolButton::clicked, this, [this] { ImportOldPages(); });
  // Tool value t is wired to Tools[t - 1], so the enum's values from ClearScreen to Terminal must
  // follow the tools table from its second entry on.
  for (int t = static_cast<int>(PageConsole::Tool::ClearScreen); t <= static_cast<int>(PageConsole::Tool::Terminal);
       ++t)
    connect(Tools[static_cast<size_t>(t - 1)], &QToolButton::clicked, this,
            [this, t] { SendTool(static_cast<PageConsole::Tool>(t)); });
  connect(Tools[8], &QToolButton::clicked, this, [this] { ShowCCode(); });
  return group;
}

void ConsoleWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Pages written by other paths appear; the console is the receive target.
  console_.FormShow();
  ShowPageList();
  ShowEditor();
  ShowFields();
}

void ConsoleWindow::ShowPageList() {
  const PageList& pages = bench_.g.Pages;
  for (int i = 0; i < PageList::PageCount; ++i) {
    QListWidgetItem* item = PageButtons->item(i);
    // PageList counts pages from 1, so row 0 shows page 1's caption.
    item->setText(FromGbk(pages.PageCaption(i + 1)));
    const std::string content = pages.PageContent(i + 1);
    item->setToolTip(content.empty() ? QString() : FromGbk(content));
  }
}

void ConsoleWindow::ShowEditor() {
  const QString text = FromGbkWithLf(console_.EditorText);
  // Equal text is left alone, because setPlainText would reset the cursor and the undo history.
  if (Editor->toPlainText() == text) return;
  // Blocked so the textChanged handler does not encode the text straight back into the model.
  const QSignalBlocker block(Editor);
  Editor->setPlainText(text);
}

void ConsoleWindow::ShowFields() {
  Name->setText(FromGbk(console_.NameField));
  Number->setText(FromGbk(console_.NumberLabel));
}

void ConsoleWindow::ShowReceiveLog() {
  Received->setPlainText(FromGbkWithLf(console_.ReceiveLog));
  // The whole log is replaced each time; moving the cursor to the end keeps the newest reply in
  // view.
  Received->moveCursor(QTextCursor::End);
  Received->ensureCursorVisible();
}

bool ConsoleWindow::TakeEditor() {
  const QString text = Editor->toPlainText();
  // The name is checked together with the editor text, so one message lists the unencodable
  // characters of both.
  const QString missing = WithoutGbkForm(text + Name->text());
  if (!missing.isEmpty()) {
    bench_.g.Messages.Show(ToGbk(tr("以下字符不能用GBK编码表示, 请修改: ")) + missing.toStdString());
    return false;
  }
  // Written again even though the edit handlers keep them current, so every action starts from
  // exactly what is on screen.
  console_.EditorText = ToGbk(WithCrLf(text));
  console_.NameField = ToGbk(Name->text());
  return true;
}

void ConsoleWindow::Said(const Status& outcome) {
  // Success and failure alike are shown when the outcome carries a message; an empty message shows
  // nothing.
  if (!outcome.Message().empty()) bench_.g.Messages.Show(outcome.Message());
}

void ConsoleWindow::ChoosePage(int index) {
  console_.ChoosePage(index);
  ShowEditor();
  ShowFields();
}

void ConsoleWindow::StorePage() {
  if (!TakeEditor()) return;
  const Status stored = console_.StorePage();
  Said(stored);
  // The list shows the new caption and content only after the store succeeds.
  if (stored) ShowPageList();
}

void ConsoleWindow::SendEditor() {
  // The methods are public, so this busy check holds even when the button's enabled state is
  // bypassed.
  if (bench_.Jobs.Busy()) return;
  if (!TakeEditor()) return;
  Said(console_.SendEditor());
  ShowReceiveLog();
}

void ConsoleWindow::SendTool(PageConsole::Tool tool) {
  if (bench_.Jobs.Busy()) return;
  Said(console_.SendTool(tool));
  ShowReceiveLog();
}

void ConsoleWindow::ImportOldPages() {
  if (!bench_.g.Messages.Ask(PageConsole::ImportQuestion())) return;
  const QString file = ChooseOldPageFile();
  const PageConsole::ImportReport report =
      console_.ImportOldPages(file.isEmpty() ? std::nullopt : std::optional(ToPath(file)));
  bench_.g.Messages.ShowAll(report.Messages);
  ShowPageList();
}

void ConsoleWindow::OpenDesigner() {
  if (!TakeEditor()) return;
  // TakeEditor runs first because the designer's ImportFromConsole, connected to the signal below,
  // reads the console's editor text the moment it is emitted.
  bench_.Navigate("editcmd");
  emit bench_.DesignerImportRequested();
}

void ConsoleWindow::ShowCCode() {
  if (!TakeEditor()) return;
  // The C code view gets the GBK text with CR LF line ends that TakeEditor just stored.
  bench_.ShowCCode(console_.EditorText);
}

void ConsoleWindow::UpdateButtons() {
  // Sending shares the port with the transfers: not while one runs.
  const bool idle = !bench_.Jobs.Busy();
  Send->setEnabled(idle);
  // Only Tools 1 to 7 are switched; the import and C code buttons, Store and Designer stay enabled
  // while a job runs.
  for (size_t i = 1; i <= 7; ++i) Tools[i]->setEnabled(idle);
}

}  // namespace panelcraft::ui
