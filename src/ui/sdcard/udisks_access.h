// Unmounting and opening a card through udisks2 on the system bus: the
// desktop's authorisation lets a user without root write the card. Where
// udisks2 does not run (a root session without it), the card is unmounted
// and opened directly.
#pragma once

#include <memory>

#include "sdcard/card_discovery.h"

namespace panelcraft::ui {

// udisks2 when its service is on the system bus, else direct access.
std::unique_ptr<CardAccess> SystemCardAccess();

}  // namespace panelcraft::ui
