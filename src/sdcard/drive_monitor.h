// Arrival and removal of drives: udev's notices for block devices. The
// descriptor becomes readable when a notice waits (the window watches it
// with its event loop); Receive takes one.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace panelcraft {

enum class DriveEvent { Arrived, Removed };

struct DriveNotice {
  DriveEvent Event = DriveEvent::Arrived;
  std::string Node;  // "/dev/sdb"
};

class DriveMonitor {
 public:
  DriveMonitor();
  ~DriveMonitor();
  DriveMonitor(const DriveMonitor&) = delete;
  DriveMonitor& operator=(const DriveMonitor&) = delete;

  // -1 when udev gives no monitor (then no notices come).
  int Descriptor() const;
  // The next notice about a whole disk, or nothing (another kind of notice,
  // or none waiting). A card put into a reader (the disk's size turns from 0)
  // is an arrival, and taken out a removal; partitions are not drives.
  std::optional<DriveNotice> Receive();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace panelcraft
