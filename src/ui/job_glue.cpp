/*
 * Connects one job's sink to its window. Log and progress callbacks put reports into the shared
 * feed from the worker, Show unpacks each batch on the UI thread, and Started and End enable and
 * release the stop button around the run.
 */
#include "ui/job_glue.h"

namespace panelcraft::ui {

JobBinding::JobBinding(JobRunner& jobs, QObject* window, JobView view)
    : jobs_(jobs),
      view_(std::move(view)),
      bar_(view_.Bar),
      stop_(view_.Stop),
      feed_(window, [this](JobBatch&& batch) { Show(std::move(batch)); }) {
  auto feed = feed_.Handle();
  if (view_.Line)
    sink_->OnLog([feed](const std::string& line) { feed->Put([&](JobBatch& r) { r.Lines.push_back(line); }); });
  if (view_.Bar || view_.Progress)
    sink_->OnProgress([feed](int64_t done, int64_t total) {
      // A batch keeps only the latest progress, because each report overwrites Done and Total.
      feed->Put([&](JobBatch& r) {
        r.HasProgress = true;
        r.Done = done;
        r.Total = total;
      });
    });
}

void JobBinding::Started(bool started) {
  if (!started) {
    // A job that did not start closes the feed, so anything put later is dropped.
    feed_.Close();
    return;
  }
  if (stop_) {
    stop_->setEnabled(true);
    JobRunner* jobs = &jobs_;
    stopClicked_ = QObject::connect(stop_, &QAbstractButton::clicked, stop_, [jobs] { jobs->RequestStop(); });
  }
}

void JobBinding::End() {
  feed_.HandOverNow();
  feed_.Close();
  if (stop_) {
    QObject::disconnect(stopClicked_);
    stop_->setEnabled(false);
  }
}

void JobBinding::Show(JobBatch&& batch) {
  if (view_.Line)
    for (const std::string& line : batch.Lines) view_.Line(line);
  if (!batch.HasProgress) return;
  if (bar_) bar_->setValue(Percent(batch.Done, batch.Total));
  if (view_.Progress) view_.Progress(batch.Done, batch.Total);
}

}  // namespace panelcraft::ui
