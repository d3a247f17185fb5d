// The state of the link to a display and where received bytes go besides
// the receive buffer.
#pragma once

#include <cstdint>

namespace panelcraft {

enum class LinkState : int32_t {
  NoDisplay = 0,      // no port open
  Connected = 1,      // a display answered on the open port
  OfflineDesign = 2,  // designing without a display
};

// Every received block is appended to the receive buffer; the target says
// who else sees it.
enum class ReceiveTarget : int32_t {
  BufferOnly = 0,
  Console = 1,  // the page console's received-data log
  Upload = 2,   // the upload window (which reads the buffer itself)
};

}  // namespace panelcraft
