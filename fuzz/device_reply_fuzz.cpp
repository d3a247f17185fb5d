// The display's answer to the information query, read the way the connection
// steps read it: blocks arriving over a line (a quiet period ends the reply),
// the information line parsed, its facts put into the image, and the
// firmware check.
#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>
#include <memory>
#include <optional>

#include "device/device_info.h"
#include "device/device_link.h"
#include "flash/rom.h"
#include "fuzz_support.h"

using namespace panelcraft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Trom* rom = new Trom;
  FuzzedDataProvider in(data, size);

  fuzz::ScriptedDevice device;
  fuzz::ScriptedLine& line = device.Line;
  DeviceLink& link = device.Link;
  line.Noisy = in.ConsumeBool();
  const bool patient = in.ConsumeBool();
  fuzz::ScriptedLine::Reply reply;
  reply.Gap = in.ConsumeIntegralInRange<int64_t>(0, 2000);
  const int blocks = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < blocks; ++i) reply.Blocks.push_back(in.ConsumeRandomLengthString(256));
  reply.Blocks.push_back(in.ConsumeRemainingBytesAsString());
  line.Script.push_back(std::move(reply));
  (void)line.Open("ttyFUZZ", 115200);

  JobSink sink;
  std::optional<DeviceFacts> facts;
  std::vector<std::string> messages;
  link.QueryDevice(patient, sink, facts, messages);
  if (facts) {
    ApplyDeviceFacts(*facts, *rom);
    (void)rom->PlacementTopAddress();
    (void)CompareVersion(facts->FirmwareText, 5, 55);
  }
  // The parser on its own, on the whole input as one reply.
  const DeviceFacts direct = ParseDeviceInfo(std::string_view(reinterpret_cast<const char*>(data), size));
  if (direct.MemorySize != 2 && direct.MemorySize != 4 && direct.MemorySize != 8 && direct.MemorySize != 16) abort();
  return 0;
}
