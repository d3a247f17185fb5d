// panelcraft-monkey: random user actions against the whole desktop program
// for a set time. Every run takes a seed (printed); the same seed replays the
// same actions. After every action: no crash (and, on a sanitizer build, no
// report), the UI thread never held over 2 s, the menus and the status strip
// as the core's rules say; at the end, nothing written outside the scratch
// home and the chosen project paths. A failure writes its action list and is
// shrunk, by replaying parts of it in fresh processes, to the shortest list
// that still fails.
//
//   panelcraft-monkey [--seed N] [--seconds S] [--out FILE] [--no-shrink]
//   panelcraft-monkey --replay FILE
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "monkey/actions.h"
#include "monkey/runner.h"

using namespace panelcraft::monkey;

namespace {

constexpr int64_t kStallMs = 2000;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QString outFile = "monkey-failure.txt";
QStringList done;  // the actions performed so far, as lines

void WriteActions(const QStringList& lines, const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream(&f) << lines.join('\n') << '\n';
}

// Fails the run from any thread: the list so far is written first.
[[noreturn]] void Fail(const QString& why, int code) {
  std::cerr << "FAILED after " << done.size() << " actions: " << why.toStdString() << "\n";
  WriteActions(done, outFile);
  std::cerr << "actions written to " << outFile.toStdString() << "\n";
  std::fflush(nullptr);
  ::_exit(code);
}

// Watches the UI thread: a timer there beats every 50 ms.
class Watchdog {
 public:
  explicit Watchdog(QObject* owner) {
    beat_ = NowMs();
    timer_ = new QTimer(owner);
    QObject::connect(timer_, &QTimer::timeout, [this] { beat_ = NowMs(); });
    timer_->start(50);
    thread_ = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int64_t held = NowMs() - beat_.load();
        if (held > kStallMs) {
          const QString last = done.isEmpty() ? QString() : done.last();
          std::cerr << "FAILED: the UI thread was held " << held << " ms (last action: " << last.toStdString() << ")\n";
          WriteActions(done, outFile);
          std::fflush(nullptr);
          ::_exit(4);
        }
      }
    });
  }

 private:
  std::atomic<int64_t> beat_;
  QTimer* timer_;
  std::jthread thread_;
};

QStringList ReadActions(const QString& file) {
  QStringList lines;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return lines;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

// Runs the actions in a fresh process; true when that run fails.
bool FailsAlone(const QStringList& lines, const QString& program) {
  const QString file = outFile + ".try";
  WriteActions(lines, file);
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.setStandardOutputFile(QProcess::nullDevice());
  child.start(program, {"--replay", file, "--out", file + ".out"});
  child.waitForFinished(-1);
  QFile::remove(file + ".out");
  return child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
}

// The shortest list that still fails (delta debugging: drop chunks while the
// rest fails, halving the chunks).
QStringList Shrink(QStringList lines, const QString& program) {
  int parts = 2;
  while (lines.size() >= 2) {
    const int chunk = std::max<int>(1, static_cast<int>(lines.size()) / parts);
    bool dropped = false;
    for (int at = 0; at < lines.size(); at += chunk) {
      QStringList rest = lines.mid(0, at) + lines.mid(at + chunk);
      if (!rest.isEmpty() && FailsAlone(rest, program)) {
        lines = rest;
        parts = std::max(parts - 1, 2);
        dropped = true;
        break;
      }
    }
    if (dropped) continue;
    if (chunk == 1) break;
    parts = std::min<int>(static_cast<int>(lines.size()), parts * 2);
  }
  return lines;
}

// One action and the checks after it; a failure ends the process.
void Step(Runner& runner, const Action& action) {
  done << action.Line();
  runner.Perform(action);
  // Let jobs report and the windows settle a little.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 20) QApplication::processEvents(QEventLoop::AllEvents, 5);
  if (const QString wrong = runner.Check(); !wrong.isEmpty()) Fail(wrong, 5);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOptions({{"seed", "The run's seed.", "N"},
                     {"seconds", "How long to act (default 30).", "S"},
                     {"out", "Where a failure's actions go.", "FILE"},
                     {"replay", "Perform the actions of FILE, nothing else.", "FILE"},
                     {"no-shrink", "Do not shrink a failure."}});
  parser.process(app);
  if (parser.isSet("out")) outFile = parser.value("out");

  if (!parser.isSet("replay") && !parser.isSet("no-shrink")) {
    // The run itself goes on in a child, so that a crash or a sanitizer's
    // report can be caught and the failure shrunk here.
    QStringList arguments = app.arguments().mid(1);
    arguments << "--no-shrink";
    const uint32_t seed = parser.isSet("seed") ? parser.value("seed").toUInt() : static_cast<uint32_t>(NowMs());
    if (!parser.isSet("seed")) arguments << "--seed" << QString::number(seed);
    std::cout << "seed " << seed << std::endl;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(app.applicationFilePath(), arguments);
    child.waitForFinished(-1);
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) return 0;
    QStringList lines = ReadActions(outFile);
    std::cerr << "run failed (seed " << seed << ", " << lines.size() << " actions); shrinking\n";
    lines = Shrink(lines, app.applicationFilePath());
    WriteActions(lines, outFile);
    std::cerr << "shortest failing list (" << lines.size() << " actions) in " << outFile.toStdString() << ":\n"
              << lines.join('\n').toStdString() << "\n";
    return 1;
  }

  Runner runner;
  Watchdog watchdog(&app);
  if (parser.isSet("replay")) {
    for (const QString& line : ReadActions(parser.value("replay"))) Step(runner, Action::FromLine(line));
  } else {
    const uint32_t seed = parser.value("seed").toUInt();
    const int seconds = parser.isSet("seconds") ? parser.value("seconds").toInt() : 30;
    Chooser chooser(seed);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000LL) Step(runner, chooser.Next(&runner.Main(), runner.PictureFiles()));
    std::cout << done.size() << " actions in " << seconds << " s ("
              << static_cast<int>(done.size() * 60.0 / std::max(1, seconds)) << " a minute)" << std::endl;
  }
  if (const QString outside = runner.WrittenOutside(); !outside.isEmpty()) Fail("written outside: " + outside, 6);
  return 0;
}
