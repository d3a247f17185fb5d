/*
 * Drives a three-step GIF conversion: a file is chosen through the replaceable ChooseGif and shown
 * animating, then converted into a single JPEG strip by a job on the workbench's job runner, then
 * saved into the picture folder. gif_ holds the chosen file, jpeg_ the converted bytes and making_
 * whether a conversion is running. UpdateButtons derives the Convert and Save states from these
 * and from the runner's busy flag, and reruns whenever that flag changes.
 */
#include "ui/pictures/gif_window.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "app/data_jobs.h"
#include "app/global.h"
#include "ui/workbench.h"
#include "base/files.h"
#include "base/text.h"
#include "pictures/gif_strip.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// A fixed-size, centred, framed white label, used for both the animation and the strip.
QLabel* Picture(const char* name, const QString& accessible, QSize size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAccessibleName(accessible);
  label->setFixedSize(size);
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::StyledPanel);
  label->setStyleSheet("background: white");
  return label;
}

}  // namespace

GifWindow::GifWindow(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench) {
  setObjectName("Tgifform");
  setWindowTitle("gif2jpg");
  // The default chooser opens a file dialog; an empty result means the user cancelled.
  ChooseGif = [this] {
    return QFileDialog::getOpenFileName(this, tr("选择一个GIF图形文件"), QString(), tr("GIF图形文件 (*.gif)"));
  };

  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* steps = new QVBoxLayout;
  Choose = Button("Button1", tr("第一步：选择需要转换的GIF文件"), this);
  Convert = Button("Button2", tr("第二步：转换"), this);
  Save = Button("Button3", tr("第三步：存入图片目录"), this);
  ShowLibrary = Button("Button4", tr("查看图片"), this);
  for (QPushButton* b : {Choose, Convert, Save, ShowLibrary}) steps->addWidget(b);
  auto* note = new QGroupBox(tr("重要说明："), this);
  auto* noteColumn = new QVBoxLayout(note);
  auto* noteText = new QLabel(
      tr("    由于LMX串口屏受单片机内存的限制，无法支持图片透明，故部分透明GIF将无法正确显示，请尽可能选择不带透明的动态GIF使用。"),
      note);
  noteText->setWordWrap(true);
  noteColumn->addWidget(noteText);
  steps->addWidget(note);
  steps->addStretch();
  top->addLayout(steps);
  Animation = Picture("Image1", tr("GIF动画"), QSize(360, 360), this);
  top->addWidget(Animation);
  top->addStretch();
  column->addLayout(top);
  Strip = Picture("Image2", tr("转换后的图片"), QSize(995, 137), this);
  Strip->setMinimumSize(320, 137);
  Strip->setMaximumSize(995, 137);
  Strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column->addWidget(Strip);
  column->addStretch();

  connect(Choose, &QPushButton::clicked, this, &GifWindow::Pick);
  connect(Convert, &QPushButton::clicked, this, &GifWindow::MakeStrip);
  connect(Save, &QPushButton::clicked, this, &GifWindow::SaveStrip);
  // Viewing the library first announces a folder change, then navigates to the "pic" page.
  connect(ShowLibrary, &QPushButton::clicked, this, [this] {
    emit bench_.PictureFolderChanged();
    bench_.Navigate("pic");
  });
  connect(&bench_.Jobs, &JobRunner::BusyChanged, this, &GifWindow::UpdateButtons);
  UpdateButtons();
}

void GifWindow::UpdateButtons() {
  // Convert needs a chosen GIF, no conversion running and an idle runner. Save needs converted
  // bytes and no conversion running, so starting a new conversion blocks saving the previous
  // result.
  Convert->setEnabled(!gif_.empty() && !making_ && !bench_.Jobs.Busy());
  Save->setEnabled(!jpeg_.empty() && !making_);
}

void GifWindow::Pick() {
  const QString file = ChooseGif();
  if (file.isEmpty()) return;
  if (!Load(file)) bench_.Messages.Show(ToGbk(tr("无法读取GIF文件: ")) + ToGbk(file));
}

bool GifWindow::Load(const QString& file) {
  // The new movie is checked before the current one is touched, so an unreadable file leaves the
  // previous animation and gif_ as they were.
  auto* movie = new QMovie(file, QByteArray(), this);
  if (!movie->isValid()) {
    delete movie;
    return false;
  }
  if (movie_) {
    movie_->stop();
    // deleteLater rather than delete, since the label still shows the old movie until setMovie
    // below.
    movie_->deleteLater();
  }
  movie_ = movie;
  gif_ = ToPath(file);
  movie_->jumpToFrame(0);
  const QSize size = movie_->currentImage().size();
  // Larger than the frame: shown scaled to fit; the speed is five times normal.
  if (size.width() > Animation->width() || size.height() > Animation->height())
    movie_->setScaledSize(size.scaled(Animation->size(), Qt::KeepAspectRatio));
  // QMovie speed is a percentage, so 500 is five times normal.
  movie_->setSpeed(500);
  Animation->setMovie(movie_);
  movie_->start();
  Animation->setAccessibleDescription(FromPath(gif_.filename()));
  UpdateButtons();
  return true;
}

void GifWindow::MakeStrip() {
  JobRunner& jobs = bench_.Jobs;
  if (gif_.empty()) {
    bench_.Messages.Show(ToGbk(tr("请先选择一个GIF文件(第一步)")));
    return;
  }
  if (making_ || jobs.Busy()) return;
  making_ = true;
  UpdateButtons();
  // The worker gets its own copy of the path, and the QPointer lets the result callback notice if
  // the window was destroyed in the meantime.
  const std::filesystem::path gif = gif_;
  QPointer<GifWindow> self = this;
  // A strip or why there is none, handed from the worker.
  struct Made : JobReport {
    GifStripPicture Picture;
  };
  const bool started = jobs.Start<Made>(
      [gif] {
        Result<GifStripPicture> made = MakeGifStripFile(gif);
        Made result;
        if (made)
          result.Picture = std::move(made).Value();
        else
          result.Fail(made.Message());
        return result;
      },
      [self](Made result) {
        // making_ is cleared before either outcome is handled, so the buttons recover after a
        // failure too.
        if (!self) return;
        self->making_ = false;
        if (!result.Ok()) {
          self->UpdateButtons();
          self->bench_.Messages.Show(result.Reason);
          return;
        }
        const GifStripPicture* made = &result.Picture;
        self->jpeg_ = made->Jpeg;
        QPixmap shown;
        // The bytes are decoded only for display, scaled to the strip label; jpeg_ keeps the full
        // data for saving.
        shown.loadFromData(reinterpret_cast<const uchar*>(self->jpeg_.data()), static_cast<uint>(self->jpeg_.size()),
                           "JPG");
        self->Strip->setPixmap(shown.scaled(self->Strip->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        self->Strip->setAccessibleDescription(
            tr("%1 帧, %2 x %3").arg(made->Frames).arg(made->Strip.Width).arg(made->Strip.Height));
        self->UpdateButtons();
        emit self->StripMade();
      });
  // If the runner does not start the job, making_ is reset here so Convert can be enabled again.
  if (!started) making_ = false;
  UpdateButtons();
}

std::filesystem::path GifWindow::Target() const { return GifStripTarget(bench_.g, gif_); }

void GifWindow::SaveStrip() {
  if (jpeg_.empty()) {
    bench_.Messages.Show(ToGbk(tr("请先转换(第二步)")));
    return;
  }
  const std::filesystem::path target = Target();
  // A false answer ends silently, and the converted bytes stay for another try.
  if (!GifStripMayBeSaved(bench_.g, target)) return;
  if (const Status saved = SaveGifStrip(target, jpeg_); !saved) {
    bench_.Messages.Show(saved.Message());
    return;
  }
  // The workbench is told only after the file has been written.
  emit bench_.PictureFolderChanged();
}

}  // namespace panelcraft::ui
