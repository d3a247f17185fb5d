/*
 * Builds the input-method window and ties its two editors to the texts of one project. LoadTexts
 * fills the editors and records in loaded_ and loadedFor_ whether the read worked and which
 * project the texts came from. SaveTexts writes them back only while that same project is open,
 * and runs on hide, on destruction and before each build. BuildTable turns the edited texts into
 * the table file through the kept builder_ and lists the error lines. StartDownload runs the
 * keyboard download as a job, and DownloadDone applies its report on the UI thread.
 */
#include "ui/ime/ime_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>

#include "app/global.h"
#include "ui/workbench.h"
#include "base/text.h"
#include "ime/keyboard_resources.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"

namespace panelcraft::ui {

namespace {

// Texts as the editors show them ("\n") and as the files keep them (CR LF).
QString ForEditor(const std::string& gbk) { return FromGbk(ReplaceAll(gbk, "\r\n", "\n")); }
// Each LF from an editor becomes CR LF, so a text read through ForEditor and saved unchanged keeps
// its CR LF breaks; for example "a\nb" is written as "a\r\nb".
std::string ForFile(const QString& text) { return ReplaceAll(ToGbk(text), "\n", "\r\n"); }

// A fixed-width font and no wrapping keep each file line on one editor line, with its columns as
// in the file.
QPlainTextEdit* Editor(const char* name, const QString& accessible, QWidget* parent) {
  auto* editor = new QPlainTextEdit(parent);
  editor->setObjectName(name);
  editor->setAccessibleName(accessible);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return editor;
}

// The buddy link makes the caption's & shortcut focus the editor, and stretch factor 1 gives the
// editor all the spare height.
QWidget* Labelled(const QString& caption, QPlainTextEdit* editor, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, box);
  label->setBuddy(editor);
  column->addWidget(label);
  column->addWidget(editor, 1);
  return box;
}

}  // namespace

ImeWindow::ImeWindow(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench), g_(bench.g) {
  setObjectName("Tpymbform");
  setWindowTitle(tr("输入法码表配置"));
  auto* column = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  Build = new QPushButton(tr("生成码表文件(&B)"), this);
  Build->setObjectName("Button1");
  Download = new QPushButton(tr("下载(320X240)配置文本及图片资源"), this);
  Download->setObjectName("Button2");
  Defaults = new QPushButton(tr("恢复默认文本"), this);
  Defaults->setObjectName("defaults");
  Stop = new QPushButton(tr("停止下载"), this);
  Stop->setObjectName("stop");
  // Stop stays disabled until a download's job binding enables it.
  Stop->setEnabled(false);
  buttons->addWidget(Build);
  buttons->addWidget(Download);
  buttons->addWidget(Stop);
  buttons->addWidget(Defaults);
  buttons->addStretch();
  column->addLayout(buttons);

  Layout = Editor("Memo1", tr("按键配置文本"), this);
  Codes = Editor("Memo2", tr("码表文本"), this);
  Errors = Editor("Memo3", tr("错误语句"), this);
  Errors->setReadOnly(true);
  auto* editors = new QSplitter(Qt::Horizontal, this);
  editors->addWidget(Labelled(tr("按键配置文本(&K)："), Layout, editors));
  editors->addWidget(Labelled(tr("码表文本(&M)："), Codes, editors));
  editors->setStretchFactor(0, 3);
  editors->setStretchFactor(1, 2);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(editors);
  split->addWidget(Labelled(tr("错误语句(&E)："), Errors, split));
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  column->addWidget(split, 1);
  State = new QLabel(this);
  State->setObjectName("state");
  State->setWordWrap(true);
  column->addWidget(State);

  connect(Build, &QPushButton::clicked, this, &ImeWindow::BuildTable);
  connect(Download, &QPushButton::clicked, this, &ImeWindow::StartDownload);
  connect(Defaults, &QPushButton::clicked, this, &ImeWindow::PutDefaults);
  // Any job on the shared runner disables the download button, not just this window's download,
  // because the runner takes one job at a time.
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, [this](bool busy) { Download->setEnabled(!busy); });
}

// Destruction writes the editors back, under SaveTexts' project check.
ImeWindow::~ImeWindow() { SaveTexts(); }

void ImeWindow::LoadTexts() {
  const Tglobal& g = bench_.g;
  const Result<ImeTexts> texts = LoadImeTexts(g.Workspace());
  // loadedFor_ records the project even when the read fails, so the next showing compares against
  // it.
  loaded_ = true;
  loadedFor_ = g.ProjectFile;
  if (!texts) {
    // The editors keep the default texts; the file is left alone.
    Layout->setPlainText(ForEditor(DefaultKeyLayoutText()));
    Codes->setPlainText(ForEditor(BuiltInCodeTable()));
    bench_.Messages.Show(texts.Message());
    // Left false so that SaveTexts never writes the default texts over files that could not be
    // read, and the next showing reads again.
    loaded_ = false;
    return;
  }
  Layout->setPlainText(ForEditor(texts->Layout));
  Codes->setPlainText(ForEditor(texts->Codes));
  // Only a successful read clears the error list and the status line; after a failed read they
  // keep what they showed.
  Errors->clear();
  State->clear();
}

void ImeWindow::SaveTexts() {
  const Tglobal& g = g_;
  // Only into the project the texts came from, and only while it is open.
  if (!loaded_ || !g.ProjectOpen() || g.ProjectFile != loadedFor_) return;
  const Status saved = SaveImeTexts(g.Workspace(), ImeTexts{ForFile(Layout->toPlainText()), ForFile(Codes->toPlainText())});
  // A failed write is reported in the status line only.
  if (!saved) State->setText(FromGbk(saved.Message()));
}

void ImeWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Reads again when nothing is loaded yet, when the last read failed, or when another project has
  // been opened since.
  if (!loaded_ || loadedFor_ != bench_.g.ProjectFile) LoadTexts();
}

void ImeWindow::hideEvent(QHideEvent* event) {
  // Saves before the base class handles the hide.
  SaveTexts();
  QWidget::hideEvent(event);
}

void ImeWindow::BuildTable() {
  // Reloads when the project changed, so the build always uses the open project's texts and never
  // the previous project's.
  if (!loaded_ || loadedFor_ != bench_.g.ProjectFile) LoadTexts();
  // These are the same texts SaveTexts writes next, so the files on disk match the table that is
  // built.
  const ImeTexts texts{ForFile(Layout->toPlainText()), ForFile(Codes->toPlainText())};
  SaveTexts();
  const ImeTable table = BuildImeTableFile(builder_, bench_.g.Workspace(), texts);
  Errors->clear();
  // ErrorLines and ErrorLineNumbers are read side by side: the i-th number labels the i-th line,
  // shown as "第12行: " followed by the line.
  for (size_t i = 0; i < table.ErrorLines.size(); ++i)
    Errors->appendPlainText(tr("第%1行: ").arg(table.ErrorLineNumbers[i]) + FromGbk(table.ErrorLines[i]));
  // Error lines are listed even when the build fails; a failure is also shown in a message box.
  if (!table.Outcome) {
    State->setText(FromGbk(table.Outcome.Message()));
    bench_.Messages.Show(table.Outcome.Message());
    return;
  }
  // On success the status gives the table's byte count and the number of error lines, which may be
  // nonzero.
  State->setText(tr("pymb.bin: %1 字节, 错误语句 %2 行").arg(table.Bytes.size()).arg(table.ErrorLines.size()));
}

void ImeWindow::PutDefaults() {
  // Nothing changes unless the user answers yes; the files stay as they are until the next save.
  if (!bench_.Messages.Ask(ToGbk(tr("是否用默认的按键配置文本和内置码表替换编辑区的内容？")))) return;
  Layout->setPlainText(ForEditor(DefaultKeyLayoutText()));
  Codes->setPlainText(ForEditor(BuiltInCodeTable()));
}

void ImeWindow::StartDownload() {
  JobRunner& jobs = bench_.Jobs;
  // Returns silently while any job runs.
  if (jobs.Busy()) return;
  const Tglobal& g = bench_.g;
  // The request is prepared on the UI thread and shared with the worker lambda, which holds it
  // past this call.
  auto request = std::make_shared<KeyboardDownload>(PrepareKeyboardDownload(bench_.Server, g.Home, g.PicFolder()));
  JobView view;
  view.Stop = Stop;
  view.Line = [this](const std::string& line) { State->setText(FromGbk(line)); };
  // DownloadDone enables the button again according to the runner's busy state.
  Download->setEnabled(false);
  RunJob<KeyboardDownloadReport>(
      jobs, this, std::move(view),
      [request](JobSink& sink, const StopFlag& stop) { return RunKeyboardDownload(*request, sink, stop); },
      [this](KeyboardDownloadReport report) { DownloadDone(report); });
}

void ImeWindow::DownloadDone(const KeyboardDownloadReport& report) {
  // Only the layout text can arrive; the code table stays as edited.
  if (report.LayoutArrived) Layout->setPlainText(ForEditor(report.Layout));
  // Emits the workbench's picture-folder signal only when at least one picture arrived.
  if (report.PicturesArrived > 0) emit bench_.PictureFolderChanged();
  // Cause, when set, takes the status line; Reason always goes to the message box.
  State->setText(report.Cause.empty() ? FromGbk(report.Reason) : FromGbk(report.Cause));
  bench_.Messages.Show(report.Reason);
  Download->setEnabled(!bench_.Jobs.Busy());
  Stop->setEnabled(false);
  emit DownloadFinished(report.Ok());
}

}  // namespace panelcraft::ui
