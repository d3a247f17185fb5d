// The display's replies during an upload: the check value list that answers
// ";RCPG(" and the answers to the data blocks ("W OK", "OKOK" or anything),
// each reply in blocks over a line, for the upload of a range of pages; and
// the check value parser on its own over the whole input.
#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>

#include "device/device_link.h"
#include "flash/rom.h"
#include "device/upload.h"
#include "fuzz_support.h"

using namespace panelcraft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small display keeps the comparison of all sectors quick.
  static Trom* image = [] {
    Trom* rom = new Trom;
    rom->MemorySize = 2;
    rom->WritePage(0, "CLS(0);", Trom::FastBaudIndex);
    rom->WritePage(9, "BOX(0,0,10,10,1);", Trom::FastBaudIndex);
    return rom;
  }();
  FuzzedDataProvider in(data, size);

  fuzz::ScriptedDevice device;
  fuzz::ScriptedLine& line = device.Line;
  DeviceLink& link = device.Link;
  line.Noisy = in.ConsumeBool();
  image->FirmwareVersion = in.ConsumeBool() ? 555 : 600;
  const bool force = in.ConsumeBool();
  const int32_t firstPage = in.ConsumeIntegralInRange<int32_t>(-64, 70000);
  const int32_t pageCount = in.ConsumeIntegralInRange<int32_t>(-64, 256);
  const int replies = in.ConsumeIntegralInRange(1, 12);
  for (int r = 0; r < replies && in.remaining_bytes() > 0; ++r) {
    fuzz::ScriptedLine::Reply reply;
    reply.Gap = in.ConsumeIntegralInRange<int64_t>(0, 4000);
    const int blocks = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < blocks; ++i) reply.Blocks.push_back(in.ConsumeRandomLengthString(1024));
    line.Script.push_back(std::move(reply));
  }
  (void)line.Open("ttyFUZZ", 115200);

  Upload upload(link);
  JobSink sink;
  StopFlag stop{false};
  (void)upload.RunRange(*image, firstPage, pageCount, force, sink, stop);

  Upload plain(link);
  (void)plain.ParseChecksumReply(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
