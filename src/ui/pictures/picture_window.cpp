/*
 * Builds one picture window, for either the project library or the SD card library, and drives it.
 * A refresh makes a fresh library object, reads the folder on the window's own loader, then swaps
 * it into library_ on the UI side, fills the tile list and shows the report messages. Moves,
 * imports and tidying act on library_ directly and then redraw or reload. Generation takes a
 * prepared job from the library and runs it on the workbench's shared job runner, which reports
 * into the progress bar. The flags loading_ and generating_ are read by every handler, and through
 * UpdateButtons they decide which buttons, drags and drops are taken.
 */
#include "ui/pictures/picture_window.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "app/global.h"
#include "ui/workbench.h"
#include "ui/pictures/tile_list.h"
#include "sdcard/sd_data.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// A library and what its refresh said, handed from the loader to the window.
struct LoadedLibrary {
  // Held by shared_ptr because the loader's work lambda captures it by value, so the library lives
  // on until the finishing lambda hands it to the window.
  std::shared_ptr<PictureLibrary> Library;
  PictureReport Report;
};

// Reads the thumbnail as packed RGB, three bytes per pixel with rows of exactly Width*3 bytes. The
// QImage constructor only borrows the buffer, so copy() gives the image its own pixels. A zero or
// negative size gives a null image, which the tile list draws as a red cross.
QImage ImageOf(const Bitmap& bitmap) {
  if (bitmap.Width <= 0 || bitmap.Height <= 0) return {};
  return QImage(bitmap.Rgb.data(), bitmap.Width, bitmap.Height, bitmap.Width * 3, QImage::Format_RGB888).copy();
}

}  // namespace

PictureWindow::PictureWindow(Workbench& bench, PictureLibraryKind kind, QWidget* parent) : QWidget(parent), bench_(bench), kind_(kind) {
  const bool project = kind == PictureLibraryKind::Project;
  setObjectName(project ? "Tpicform" : "Tsdpicform");
  setWindowTitle(project ? tr("图形编辑") : tr("SD卡图像文件生成界面"));
  setAcceptDrops(true);
  // The SD window makes its folder up front; the error_code keeps a failure from throwing, and the
  // folder is attempted again when it is opened.
  if (!project) {
    std::error_code ec;
    std::filesystem::create_directories(SdFolder(bench_.g.Home), ec);
  }
  // A library exists before the first load finishes, so library_ is never null for Library() and
  // the handlers; RefreshList at the end replaces it.
  library_ = MakeLibrary();
  // Without a file manager the user still learns where the pictures go.
  ShowFolder = [this](const QString& folder) {
    // openUrl returns false when no application handles local folders.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
      bench_.Messages.Show(ToGbk(tr("没有可以打开文件夹的文件管理器. 图片文件夹是: %1").arg(folder)));
  };

  auto* column = new QVBoxLayout(this);
  if (!project) {
    column->addWidget(Heading(tr("SD卡图像文件生成界面"), this, WindowHeadingScale));
  }
  // Step one: the folder.
  auto* first = new QHBoxLayout;
  first->addWidget(new QLabel(tr("第一步:"), this));
  OpenFolder = Button("Button1", tr("打开目录(&D)"), this);
  Refresh = Button("Button4", project ? tr("刷新图片(&R)") : tr("刷新(&R)"), this);
  first->addWidget(OpenFolder);
  first->addWidget(Refresh);
  auto* hint = new QLabel(project ? tr("将jpg(或gif)图片拷贝到当前目录(或拖到下面的列表中)，然后点击刷新按钮；可以使用鼠标拖拽调整图片顺序；")
                                  : tr("将jpg图片拷贝到当前目录(或拖到下面的列表中)，然后点击刷新按钮；可以使用鼠标拖拽调整图片顺序；"),
                          this);
  hint->setWordWrap(true);
  first->addWidget(hint, 1);
  column->addLayout(first);

  // Step two: the tiles.
  auto* second = new QGroupBox(tr("第二步：鼠标拖拽调整图片顺序"), this);
  auto* secondColumn = new QVBoxLayout(second);
  auto* scroll = new QScrollArea(second);
  scroll->setWidgetResizable(true);
  Tiles = new TileList(scroll);
  scroll->setWidget(Tiles);
  secondColumn->addWidget(scroll, 1);
  State = new QLabel(second);
  State->setObjectName("state");
  State->setWordWrap(true);
  secondColumn->addWidget(State);
  column->addWidget(second, 1);

  // Step three: generation.
  auto* third = new QHBoxLayout;
  third->addWidget(new QLabel(tr("第三步：生成图片数据"), this));
  Progress = new QProgressBar(this);
  Progress->setObjectName("pb1");
  Progress->setRange(0, 100);
  Progress->setValue(0);
  third->addWidget(Progress, 1);
  Tidy = Button("Button2", tr("文件名整理(&T)"), this);
  Generate = Button("Button3", tr("生成(&G)"), this);
  Stop = Button("stop", tr("停止(&S)"), this);
  third->addWidget(Tidy);
  third->addWidget(Generate);
  third->addWidget(Stop);
  column->addLayout(third);

  // The folder is created before it is shown, so the file manager has something to open even
  // before the first picture is copied in.
  connect(OpenFolder, &QPushButton::clicked, this, [this] {
    std::error_code ec;
    std::filesystem::create_directories(library_->PictureFolder, ec);
    ShowFolder(FromPath(library_->PictureFolder));
  });
  connect(Refresh, &QPushButton::clicked, this, &PictureWindow::RefreshList);
  connect(Tidy, &QPushButton::clicked, this, &PictureWindow::TidyFileNames);
  connect(Generate, &QPushButton::clicked, this, &PictureWindow::GeneratePictureData);
  // Stop only asks the shared runner to stop; generating_ is reset by the finishing lambda of
  // GeneratePictureData.
  connect(Stop, &QPushButton::clicked, this, [this] { bench_.Jobs.RequestStop(); });
  connect(Tiles, &TileList::TileMoved, this, &PictureWindow::MoveTile);
  connect(Tiles, &TileList::FilesDropped, this, &PictureWindow::ImportFiles);
  // BusyChanged comes from the shared runner, so a job started by another window also disables
  // Generate here.
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, &PictureWindow::UpdateButtons);
  // Only the project window follows picture folder changes; the SD folder is fixed under the home
  // folder.
  if (project) connect(&bench_, &Workbench::PictureFolderChanged, this, &PictureWindow::RefreshList);
  // The first fill runs asynchronously; until it is done, State reads "正在读取图片..." and tidying and
  // moving are off.
  RefreshList();
}

PictureWindow::~PictureWindow() { loader_.Wait(); }

// The project library gets the picture folder and workspace from the global state; the SD library
// derives everything from the home folder.
std::unique_ptr<PictureLibrary> PictureWindow::MakeLibrary() const {
  const Tglobal& g = bench_.g;
  if (kind_ == PictureLibraryKind::Project)
    return std::make_unique<PictureLibrary>(kind_, g.PicFolder(), g.Workspace());
  return std::make_unique<SdPictureLibrary>(g.Home);
}

void PictureWindow::RefreshList() {
  // A request during a load only sets again_, and the finishing lambda runs one more refresh.
  // Three clicks during one load therefore give the running load plus exactly one more.
  if (loading_) {
    again_ = true;
    return;
  }
  loading_ = true;
  setProperty("busy", true);  // the screenshots wait for the list
  again_ = false;
  State->setText(tr("正在读取图片..."));
  UpdateButtons();
  // The new library is read on the worker while library_ stays in use by the UI, so the tiles keep
  // working until the swap.
  std::shared_ptr<PictureLibrary> library = MakeLibrary();
  // Recorded when the load starts, so showEvent compares against the project that was open when
  // this library was read.
  loadedFor_ = bench_.g.ProjectFile;
  QPointer<PictureWindow> self = this;
  loader_.Start<LoadedLibrary>(
      [library] {
        PictureReport report = library->RefreshList();
        return LoadedLibrary{library, std::move(report)};
      },
      [self](LoadedLibrary loaded) {
        // QPointer becomes null if the window was deleted before the load finished; the result is
        // then dropped.
        if (!self) return;
        self->library_ = std::move(loaded.Library);
        // The project window publishes the new library to the workbench, paired with the project
        // it was read for.
        if (self->kind_ == PictureLibraryKind::Project) self->bench_.SetProjectPictures(self->library_, self->loadedFor_);
        // loading_ is cleared before ShowTiles, whose UpdateButtons call then re-enables tidying
        // and moving.
        self->loading_ = false;
        self->setProperty("busy", false);
        self->ShowTiles();
        self->ShowMessages(loaded.Report);
        emit self->Loaded();
        if (self->again_) self->RefreshList();
      });
}

void PictureWindow::ShowTiles() {
  std::vector<TileList::Tile> tiles;
  const PictureLibrary& library = *library_;
  for (size_t p = 0; p < library.Tiles.size(); ++p) {
    const PictureTile& tile = library.Tiles[p];
    TileList::Tile shown;
    // A negative Slot means no thumbnail was stored, so the tile stays null and is drawn as
    // unreadable.
    if (tile.Slot >= 0) shown.Thumbnail = ImageOf(library.Store.Thumbnails[static_cast<size_t>(tile.Slot)]);
    // The number comes from the library's PictureNumber rather than p+1, so captions follow the
    // library's numbering; for example "3(logo.jpg)".
    shown.Caption = QString::number(library.PictureNumber(p)) + "(" + FromGbk(tile.Hint) + ")";
    shown.Problem = FromGbk(tile.Problem);
    tiles.push_back(std::move(shown));
  }
  Tiles->SetTiles(std::move(tiles));
  State->setText(tr("%1 幅图片, 目录: ").arg(library.Tiles.size()) + FromPath(library.PictureFolder));
  UpdateButtons();
}

void PictureWindow::ShowMessages(const PictureReport& report) {
  for (const std::string& message : report.Messages) bench_.Messages.Show(message);
}

void PictureWindow::UpdateButtons() {
  // Refresh stays enabled during a load because a second request only queues; Generate needs the
  // shared runner idle, not just this window.
  const bool busy = bench_.Jobs.Busy();
  Refresh->setEnabled(!generating_);
  Tidy->setEnabled(!loading_ && !generating_);
  Generate->setEnabled(!loading_ && !busy);
  Stop->setEnabled(generating_);
  Tiles->SetMovable(!loading_ && !generating_);
}

void PictureWindow::MoveTile(int from, int to) {
  // Negative indices are ignored, and a move the library refuses leaves the tiles untouched.
  if (loading_ || generating_ || from < 0 || to < 0) return;
  // Only the order changes (generation follows it); the files keep their
  // names until "文件名整理".
  if (!library_->MoveTile(static_cast<size_t>(from), static_cast<size_t>(to))) return;
  // ShowTiles rebuilds every tile from the library's new order, so the captions' numbers change
  // along with the positions.
  ShowTiles();
}

void PictureWindow::TidyFileNames() {
  if (loading_ || generating_) return;
  ShowMessages(library_->RenameByPositions());
  // The names have changed on disk, so the folder is read again rather than patched.
  RefreshList();
}

void PictureWindow::ImportFiles(const QStringList& paths) {
  std::vector<std::filesystem::path> files;
  for (const QString& path : paths) files.push_back(ToPath(path));
  // The library's messages are shown before the reload that brings the imported files in as tiles.
  ShowMessages(library_->ImportFiles(files));
  RefreshList();
}

void PictureWindow::GeneratePictureData() {
  JobRunner& jobs = bench_.Jobs;
  if (loading_ || jobs.Busy()) return;
  // The job is prepared from library_ on the UI thread at click time; the worker lambda touches
  // only this job object, kept alive by its shared_ptr.
  auto job = std::make_shared<PictureDataJob>(library_->PrepareGeneration());
  Progress->setValue(0);
  generating_ = true;
  JobView view;
  view.Bar = Progress;
  const bool started = RunJob<PictureDataReport>(
      jobs, this, std::move(view),
      [job](JobSink& sink, const StopFlag& stop) { return panelcraft::GeneratePictureData(*job, sink, stop); },
      [this](PictureDataReport report) {
        generating_ = false;
        UpdateButtons();
        ShowMessages(report);
        if (!report.Ok()) return;
        // After a successful generation, the window navigates by name to the start page that
        // matches its kind; a failed report leaves it here.
        bench_.Navigate(kind_ == PictureLibraryKind::Project ? "start" : "sdstart");
      });
  // When the runner does not start the job, the flag is reset here so the buttons do not stay in
  // the generating state.
  if (!started) generating_ = false;
  UpdateButtons();
}

void PictureWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only a project window reloads on show, and only when the open project differs from the one its
  // library was read for.
  if (kind_ == PictureLibraryKind::Project && loadedFor_ != bench_.g.ProjectFile) RefreshList();
}

void PictureWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Drags are refused while loading or generating, and only URL drags are considered.
  if (!loading_ && !generating_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PictureWindow::dropEvent(QDropEvent* event) {
  QStringList files;
  // Non-local URLs are skipped; when none remain, the drop is not accepted and nothing is
  // imported.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  ImportFiles(files);
}

}  // namespace panelcraft::ui
