#include "gui/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <fontconfig/fontconfig.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <iostream>

#include "app/global.h"
#include "app/link_jobs.h"
#include "gui/main_window.h"
#include "gui/splash.h"
#include "base/home.h"
#include "base/platform.h"
#include "net/server.h"
#include "net/startup.h"
#include "net/upgrade.h"
#include "base/text.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "device/transport.h"
#include "ui/gbk.h"
#include "ui/job_glue.h"
#include "i18n/translator.h"
#include "ui/qt_messages.h"

namespace panelcraft::ui {

namespace {

// Calls `done` once, when the window is first exposed.
class ExposeWatch : public QObject {
 public:
  ExposeWatch(QWindow* window, std::function<void()> done) : window_(window), done_(std::move(done)) {
    window_->installEventFilter(this);
    if (window_->isExposed()) Done();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_->isExposed()) Done();
    return false;
  }

 private:
  void Done() {
    if (!done_) return;
    window_->removeEventFilter(this);
    std::exchange(done_, nullptr)();
  }
  QWindow* window_;
  std::function<void()> done_;
};

struct Options {
  QString home, server, screenshots, open, lang;
  bool quitWhenShown = false;
};

void DescribeOptions(QCommandLineParser& parser, const QCommandLineOption& quit) {
  parser.setApplicationDescription("Panelcraft");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption({"home", "The program's home (workspace, base data).", "DIR"});
  parser.addOption({"server", "The download server's address.", "URL"});
  parser.addOption({"screenshots",
                    "Render every window into DIR and exit. The program runs in a scratch home: the folder given "
                    "with --home, which must not exist yet and is removed afterwards, or a temporary one.",
                    "DIR"});
  parser.addOption({"open", "With --screenshots: open this project first.", "PROJECT"});
  parser.addOption({"lang",
                    "The interface's language: zh (Chinese) or en (English). Without it the language chosen in the "
                    "help menu, else the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).",
                    "zh|en"});
  parser.addOption(quit);
}

QCommandLineOption QuitWhenShown() {
  QCommandLineOption quit("quit-when-shown", "End as soon as the main window is shown (start-up timing).");
  quit.setFlags(QCommandLineOption::HiddenFromHelp);
  return quit;
}

Options ParseOptions(const QApplication& app) {
  QCommandLineParser parser;
  const QCommandLineOption quit = QuitWhenShown();
  DescribeOptions(parser, quit);
  parser.process(app);
  return {parser.value("home"), parser.value("server"), parser.value("screenshots"), parser.value("open"),
          parser.value("lang"), parser.isSet(quit)};
}

// The usage and the version need no display: they are answered by a core
// application before the program connects to one.
bool AnswersWithoutDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
      return true;
  }
  return false;
}

int AnswerWithoutDisplay(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("Panelcraft");
  QCoreApplication::setApplicationVersion(VersionText());
  QCommandLineParser parser;
  const QCommandLineOption quit = QuitWhenShown();
  DescribeOptions(parser, quit);
  parser.process(app);  // prints the usage or the version and ends the program
  return 0;
}

// Runs a start-up job on a worker while the window system goes on (the
// splash stays painted and shows the job's lines), and returns its report.
// The UI thread sleeps in the event loop until the job's end is handed back.
template <class R>
R WhileSplashShows(JobRunner& jobs, Splash& splash, std::function<R(JobSink&, const StopFlag&)> work) {
  R result{};
  QEventLoop loop;
  JobView view;
  view.Line = [&splash](const std::string& line) { splash.SetStatus(FromGbk(line)); };
  RunJob<R>(jobs, &splash, std::move(view), std::move(work), [&](R report) {
    result = std::move(report);
    loop.quit();
  });
  loop.exec();
  return result;
}

// The splash's start-up work: the server information, the base data and the
// upgrade offer. False when the program must end (an upgrade runs, or there
// is no base data at all).
bool StartupWork(QApplication& app, Splash& splash, QtMessages& messages, const ServerAddress& server,
                 const std::filesystem::path& home, int argc, char** argv) {
  JobRunner jobs;
  const StartupInput input = PrepareStartup(server, home);
  const StartupReport report = WhileSplashShows<StartupReport>(
      jobs, splash, [&](JobSink& sink, const StopFlag& stop) { return RunStartup(input, sink, stop); });
  app.processEvents();
  messages.ShowAll(report.Messages);
  if (report.EndProgram) return false;
  if (!report.Upgrade || !messages.Ask(report.UpgradeQuestion)) return true;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const UpgradePlan plan = PlanUpgrade(server, ProgramFolder() / std::filesystem::path(argv[0]).filename(), home,
                                       arguments);
  const UpgradeReport upgrade = WhileSplashShows<UpgradeReport>(
      jobs, splash, [&](JobSink& sink, const StopFlag& stop) { return RunUpgrade(plan, input.Download, sink, stop); });
  messages.ShowAll(upgrade.Messages);
  return !upgrade.EndProgram;
}

// Removes a scratch home when the program ends.
struct ScratchHome {
  std::filesystem::path Folder;
  ~ScratchHome() {
    std::error_code ec;
    if (!Folder.empty()) std::filesystem::remove_all(Folder, ec);
  }
};

// The flow panel needs an open project: the bundled demonstration, copied
// into the (scratch) home.
bool FlowWithDemonstration(MainWindow& window, Tglobal& g, const QString& dir) {
  const std::filesystem::path demo = FindBundledFile(std::filesystem::path("demos") / "DEMOA.lmx");
  std::error_code ec;
  if (demo.empty() || !std::filesystem::copy_file(demo, g.Home / "DEMOA.lmx", ec)) {
    std::cerr << "start-flow.png needs the bundled demonstration project demos/DEMOA.lmx, which was not found\n";
    return false;
  }
  window.Bench().OpenProjectFile(FromPath(g.Home / "DEMOA.lmx"));
  return window.SaveFlowScreenshot(dir);
}

std::vector<std::string> ExtraPorts() {
  const char* extra = std::getenv("PANELCRAFT_EXTRA_PORTS");
  return extra ? SplitPortNames(extra) : std::vector<std::string>{};
}

}  // namespace

int RunProgram(int argc, char** argv) {
  if (AnswersWithoutDisplay(argc, argv)) return AnswerWithoutDisplay(argc, argv);
  // Screenshots need no screen.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--screenshots") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fontconfig reads its whole configuration (tens of XML files) the first
  // time any text is laid out. It is read here on a worker while the
  // application object connects to the window system, and the worker is
  // joined before anything is shown. The same worker loads the GBK converter:
  // else the context's first texts load it while the splash is made, holding
  // the dynamic loader's lock that the UI thread needs just then.
  std::jthread fontConfig([] {
    FcInit();
    (void)GbkToUtf8("");
  });
  QApplication app(argc, argv);
  QApplication::setApplicationName("Panelcraft");
  QApplication::setApplicationVersion(VersionText());
  const Options options = ParseOptions(app);

  const bool screenshots = !options.screenshots.isEmpty();
  // Screenshots run in a scratch home, removed at the end (after the context
  // and the windows, made below), so the user's home stays as it was.
  std::optional<QTemporaryDir> scratch;
  ScratchHome scratchHome;
  std::filesystem::path home;
  try {
    if (!screenshots) {
      home = ChooseHome(options.home.isEmpty() ? std::nullopt : std::optional(ToPath(options.home)));
    } else if (!options.home.isEmpty()) {
      home = ToPath(options.home);
      if (std::filesystem::exists(home)) {
        std::cerr << "--home " << home.string()
                  << " exists: with --screenshots, --home names a scratch folder that does not exist yet "
                     "(it is made for the run and removed after it)\n";
        return 1;
      }
      scratchHome.Folder = home;
    } else {
      scratch.emplace(QDir::tempPath() + "/panelcraft-screenshots-XXXXXX");
      if (!scratch->isValid()) {
        std::cerr << "cannot make a scratch home: " << scratch->errorString().toStdString() << "\n";
        return 1;
      }
      home = ToPath(scratch->path());
    }
    PrepareHome(home);
  } catch (const std::exception& e) {
    std::cerr << GbkToUtf8(e.what()) << "\n";
    return 1;
  }

  // The language before anything shows a text or makes the context (the
  // statement catalogue's texts are taken in it).
  const std::optional<Language> chosen = LanguageFromCode(options.lang.toStdString());
  if (!options.lang.isEmpty() && !chosen) {
    std::cerr << "--lang takes zh or en\n";
    return 2;
  }
  (void)i18n::InstallLanguage(app, ChooseLanguage(chosen, LanguageSetting(home)));

  fontConfig.join();
  QtMessages messages;
  Result<ServerAddress> server =
      ChooseServer(options.server.isEmpty() ? std::nullopt : std::optional(options.server.toStdString()), home);
  if (!server) {
    // A bad address is said, and the program starts offline.
    messages.Show(server.Message());
    server = ServerAddress();
  }
  // The context (with its 16 MB image) is made on a worker while the splash
  // is painted and the start-up work runs: making it reads no file that the
  // start-up work may replace, and shows nothing.
  std::unique_ptr<Tglobal> context;
  std::jthread maker([&] { context = std::make_unique<Tglobal>(home, messages); });
  Splash splash;
  if (!screenshots) {
    splash.show();
    app.processEvents();
    if (!StartupWork(app, splash, messages, *server, home, argc, argv)) return 0;
  }
  maker.join();
  Tglobal& g = *context;
  QtSerialTransport port;
  SteadyClock clock;
  DeviceLink link(port, clock, g.ReceiveBuffer, g.ReceiveRoute);
  Connection connection(g, link, ExtraPorts());
  MainWindow window(g, messages, &connection);
  window.setWindowTitle("Panelcraft V" + VersionText());
  window.Bench().Server = *server;
  g.Start();
  window.Bench().ShowStartPage();

  if (screenshots) {
    if (!options.open.isEmpty()) window.Bench().OpenProjectFile(QFileInfo(options.open).absoluteFilePath());
    window.show();
    bool saved = window.SaveScreenshots(options.screenshots);
    if (!g.ProjectOpen()) saved = FlowWithDemonstration(window, g, options.screenshots) && saved;
    g.Finish();
    return saved ? 0 : 1;
  }
  splash.close();
  window.show();
  std::unique_ptr<ExposeWatch> exposed;
  if (options.quitWhenShown) {
    // The start-up benchmark times the start up to this line.
    std::cout << "shown" << std::endl;
    // Then the end, once the window system has put the window on screen (on
    // Wayland only after the compositor's first configure), naming the
    // platform plugin that did it.
    exposed = std::make_unique<ExposeWatch>(window.windowHandle(), [&app] {
      std::cout << "exposed on " << QGuiApplication::platformName().toStdString() << std::endl;
      QTimer::singleShot(0, &app, &QApplication::quit);
    });
  }
  const int code = app.exec();
  g.Finish();
  return code;
}

}  // namespace panelcraft::ui
