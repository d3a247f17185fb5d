/*
 * Watches udev's netlink notices for whole block disks and turns them into arrivals and removals.
 * The constructor sets up the monitor, the window polls Descriptor, and each Receive takes one
 * notice. Whether a card is present comes from the disk's size attribute being nonzero, and State
 * remembers that per node so that a "change" notice reports only a flip between present and
 * absent.
 */
#include "sdcard/drive_monitor.h"

#include <libudev.h>

#include <cstdlib>
#include <map>

namespace panelcraft {

struct DriveMonitor::State {
  udev* u = nullptr;
  udev_monitor* monitor = nullptr;
  // Whether each node last had a medium; a node's first "change" compares against false.
  std::map<std::string, bool> hasMedium;  // by node, from "change" notices
  ~State() {
    if (monitor) udev_monitor_unref(monitor);
    if (u) udev_unref(u);
  }
};

DriveMonitor::DriveMonitor() : state_(std::make_unique<State>()) {
  state_->u = udev_new();
  if (!state_->u) return;
  state_->monitor = udev_monitor_new_from_netlink(state_->u, "udev");
  if (!state_->monitor) return;
  // The "disk" devtype filter keeps partition notices out.
  udev_monitor_filter_add_match_subsystem_devtype(state_->monitor, "block", "disk");
  // On failure the monitor is dropped, so Descriptor gives -1 and Receive gives nothing.
  if (udev_monitor_enable_receiving(state_->monitor) != 0) {
    udev_monitor_unref(state_->monitor);
    state_->monitor = nullptr;
  }
}

DriveMonitor::~DriveMonitor() = default;

int DriveMonitor::Descriptor() const { return state_->monitor ? udev_monitor_get_fd(state_->monitor) : -1; }

std::optional<DriveNotice> DriveMonitor::Receive() {
  if (!state_->monitor) return std::nullopt;
  udev_device* d = udev_monitor_receive_device(state_->monitor);
  if (!d) return std::nullopt;
  std::optional<DriveNotice> notice;
  const char* node = udev_device_get_devnode(d);
  const char* action = udev_device_get_action(d);
  const std::string actionText = action ? action : "";
  if (node) {
    const char* sizeText = udev_device_get_sysattr_value(d, "size");
    const bool medium = sizeText && std::strtoull(sizeText, nullptr, 10) > 0;
    bool& had = state_->hasMedium[node];
    // An "add" without a medium (an empty reader) gives no notice but still records the node as
    // empty.
    if (actionText == "add" && medium) notice = DriveNotice{DriveEvent::Arrived, node};
    if (actionText == "remove") notice = DriveNotice{DriveEvent::Removed, node};
    if (actionText == "change" && medium != had)
      notice = DriveNotice{medium ? DriveEvent::Arrived : DriveEvent::Removed, node};
    // A removed node is recorded as empty, so reinsertion by "change" counts as an arrival.
    had = medium && actionText != "remove";
  }
  udev_device_unref(d);
  return notice;
}

}  // namespace panelcraft
