// panelcraft-emu: a virtual display on a pseudo-terminal. It makes a
// pseudo-terminal, links PATH to its far side (which programs open as a
// serial port), and answers there as a display would. The line rate the
// other side sets must equal the display's own rate, or the display sees
// only noise and stays silent; --pace makes replies and received bytes take
// the time they would take on a real line. With --window (and a display
// server) the display shows in a window, live.
#include <signal.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/language.h"
#include "base/text.h"
#include "emu/emu_session.h"
#include "emu/emu_window.h"
#include "i18n/translator.h"
#include "sim/image_output.h"

using namespace panelcraft;
using namespace panelcraft::emu;

namespace {

// The emulator's own messages, written in English in the sources, in the
// interface's language (a Chinese interface reads them from the Chinese
// translation, as the command line's own).
struct Emu {
  static std::string Say(const char* english) {
    for (const char* context : {"Emu", "panelcraft::emu::Emu"}) {
      const QString said = QCoreApplication::translate(context, english);
      if (said.toUtf8() != english) return said.toStdString();
    }
    return english;
  }
};

// `text` with %1, %2 … replaced by `values` in order.
std::string Fill(std::string text, std::initializer_list<std::string> values) {
  int n = 1;
  for (const std::string& value : values) {
    const std::string mark = "%" + std::to_string(n++);
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  }
  return text;
}

std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

const char kUsage[] =
    "usage: panelcraft-emu --link PATH [--size WxH] [--memory 2|4|8|16] [--firmware 5.55] [--baud RATE]\n"
    "                      [--serial TEXT] [--faults SPEC] [--screen FILE.png] [--flash FILE] [--pace]\n"
    "                      [--window [--zoom 1|2|3|4]] [--lang zh|en]\n"
    "  SPEC: lost=RATE,okok=RATE,corrupt=RATE,stall=RATE[:MS],hangup=BLOCKS,max=COUNT,seed=N\n";

std::string Help() {
  return kUsage +
         Emu::Say("A virtual display on a pseudo-terminal linked at PATH. --pace: bytes take the time the line rate\n"
                  "gives them. --window: the display in a window (with a display server; without one it runs as\n"
                  "without --window). Messages are in the interface's language: --lang, else the system's.") +
         "\n";
}

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << why << "\n" << kUsage;
  std::exit(2);
}

// Whether a window can be shown: a display server, or a platform named.
bool DisplayServer() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object comes first: the messages need the language.
  // Arguments are read again below, where each is checked.
  bool windowAsked = false;
  std::optional<Language> language;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--window") windowAsked = true;
    if (arg == "--lang" && i + 1 < argc) language = LanguageFromCode(argv[i + 1]);
  }
  const bool windowed = windowAsked && DisplayServer();
  int qtArgc = 1;
  std::unique_ptr<QCoreApplication> application;
  if (windowed)
    application = std::make_unique<QApplication>(qtArgc, argv);
  else
    application = std::make_unique<QCoreApplication>(qtArgc, argv);
  (void)i18n::InstallLanguage(*application, ChooseLanguage(language, std::nullopt));

  Options options;
  std::string link, flashFile, screenFile;
  bool pace = false, window = false;
  int zoom = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(Fill(Emu::Say("%1 needs a value"), {arg}));
      return argv[++i];
    };
    if (arg == "--link")
      link = value();
    else if (arg == "--size") {
      const std::string v = value();
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 1 || w > 999 ||
          h < 1 || h > 999)
        Usage(Emu::Say("--size is WxH, each 1 to 999"));
      options.Width = w;
      options.Height = h;
    } else if (arg == "--memory") {
      options.MemoryMb = IntOrZero(value());
      if (options.MemoryMb != 2 && options.MemoryMb != 4 && options.MemoryMb != 8 && options.MemoryMb != 16)
        Usage(Emu::Say("--memory is 2, 4, 8 or 16"));
    } else if (arg == "--firmware") {
      options.Firmware = value();
      if (options.Firmware.size() != 4 || options.Firmware[1] != '.') Usage(Emu::Say("--firmware reads like 5.55"));
    } else if (arg == "--baud") {
      options.Baud = IntOrZero(value());
      if (options.Baud <= 0) Usage(Emu::Say("--baud needs a rate"));
    } else if (arg == "--serial") {
      options.Serial = value();
      if (options.Serial.empty() || options.Serial.find_first_of(" \r\n") != std::string::npos)
        Usage(Emu::Say("--serial is one word"));
    } else if (arg == "--faults") {
      const auto faults = ParseFaults(value());
      if (!faults) Usage(Emu::Say("--faults does not read as a fault list"));
      options.InjectedFaults = *faults;
    } else if (arg == "--screen")
      screenFile = value();
    else if (arg == "--flash")
      flashFile = value();
    else if (arg == "--pace")
      pace = true;
    else if (arg == "--window")
      window = true;
    else if (arg == "--zoom") {
      zoom = IntOrZero(value());
      if (zoom < 1 || zoom > 4) Usage(Emu::Say("--zoom is 1, 2, 3 or 4"));
    } else if (arg == "--lang") {
      language = LanguageFromCode(value());
      if (!language) Usage(Emu::Say("--lang is zh or en"));
    } else if (arg == "--help" || arg == "-h") {
      std::cout << Help();
      return 0;
    } else
      Usage(Emu::Say("unknown option ") + arg);
  }
  if (link.empty()) Usage(Emu::Say("--link is needed"));
  if (window && !windowed) {
    std::cerr << "panelcraft-emu: "
              << Emu::Say("no display server (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM): running without a window")
              << "\n";
    window = false;
  }

  EmuSession session(options, pace);
  if (!flashFile.empty() && std::filesystem::exists(flashFile)) {
    const Status loaded = session.LoadFlash(flashFile);
    if (!loaded) {
      std::cerr << GbkToUtf8(loaded.Message()) << "\n";
      return 1;
    }
  }

  DisplayEmulator& display = session.Display();
  if (!screenFile.empty()) {
    // The picture after every line that drew; a file that cannot be written
    // is reported once and the display goes on.
    auto writeScreen = [&display, screenFile, reported = false]() mutable {
      const Status written = WriteSurfacePicture(screenFile, display.Screen());
      if (!written && !reported) std::cerr << GbkToUtf8(written.Message()) << "\n";
      reported = reported || !written;
    };
    writeScreen();
    session.ScreenChanged = writeScreen;
  }

  const Status opened = session.Open(link);
  if (!opened) {
    std::cerr << "panelcraft-emu: " << opened.Message() << "\n";
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  std::cout << "panelcraft-emu: "
            << Fill(Emu::Say("%1 -> %2 at %3 baud"), {link, session.FarSide(), std::to_string(options.Baud)})
            << "\n"
            << std::flush;

  if (window) {
    EmuWindow view(session, zoom);
    view.show();
    // A signal ends the program as closing the window does.
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, &view, [&view] {
      if (gStop) view.close();
    });
    signalWatch.start(50);
    QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
    application->exec();
  } else {
    session.Run(gStop);
  }
  session.Close();
  if (!flashFile.empty()) {
    const Status saved = session.SaveFlash(flashFile);
    if (!saved) {
      std::cerr << GbkToUtf8(saved.Message()) << "\n";
      return 1;
    }
  }
  return 0;
}
