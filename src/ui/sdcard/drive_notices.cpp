#include "ui/sdcard/drive_notices.h"

namespace panelcraft::ui {

DriveNotices::DriveNotices(QObject* parent) : QObject(parent) {
  if (monitor_.Descriptor() < 0) return;
  notifier_ = new QSocketNotifier(monitor_.Descriptor(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DriveNotices::Drain);
}

void DriveNotices::Drain() {
  // Each readable moment carries one notice; notices about partitions and
  // other changes give nothing.
  if (const auto notice = monitor_.Receive()) {
    if (notice->Event == DriveEvent::Arrived)
      emit Arrived();
    else
      emit Removed();
  }
}

}  // namespace panelcraft::ui
