/*
 * Implements the command line's shared support: a message sink that prints the core's messages and
 * answers its questions, an argument list from which options and words are removed as they are
 * read, translation of the English messages, a progress bar on standard error, and small option
 * checks. A command takes its options with Option and Flag, then its positional words with Next,
 * and calls Done last, so any word nobody read becomes a usage error. Failures are reported by
 * throwing UsageError (exit code 2) or Failed (exit code 1).
 */
#include "cli/cli.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <QCoreApplication>

#include "base/msg.h"
#include "base/text.h"
#include "device/transport.h"

namespace panelcraft::cli {

// Each message is kept in Shown in its GBK form before being printed as UTF-8, so a command can
// look afterwards at what was shown.
void CliMessages::Show(const std::string& text) {
  Shown.push_back(text);
  std::cerr << GbkToUtf8(text) << "\n";
}

// A preset Answer wins without a prompt. Off a terminal there is nobody to ask, so the question
// becomes a UsageError. Only a reply starting with y or Y counts as yes; an empty line or the end
// of input counts as no.
bool CliMessages::Ask(const std::string& text) {
  if (Answer) return *Answer;
  if (!::isatty(STDIN_FILENO)) throw UsageError(Cli::Say("this needs an answer to: ") + GbkToUtf8(text));
  std::cerr << GbkToUtf8(text) << " [y/n] " << std::flush;
  std::string line;
  std::getline(std::cin, line);
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

// Looks for the first word that equals name or starts with "name=". The separate form takes the
// next word as its value even when that word looks like an option, and erases both. For example,
// {"--baud","9600","x"} asked for "--baud" gives "9600" and leaves {"x"}. A name at the very end,
// with no value after it, is a UsageError.
std::optional<std::string> Args::Option(std::string_view name) {
  for (size_t i = 0; i < words_.size(); ++i) {
    const std::string& w = words_[i];
    if (w == name) {
      if (i + 1 >= words_.size()) throw UsageError(Fill(Cli::Say("%1 needs a value"), {name}));
      std::string value = words_[i + 1];
      words_.erase(words_.begin() + static_cast<long>(i), words_.begin() + static_cast<long>(i) + 2);
      return value;
    }
    // Checking for '=' right after the prefix keeps "--portx=1" from matching "--port".
    if (w.size() > name.size() && w.compare(0, name.size(), name) == 0 && w[name.size()] == '=') {
      std::string value = w.substr(name.size() + 1);
      words_.erase(words_.begin() + static_cast<long>(i));
      return value;
    }
  }
  return std::nullopt;
}

// Only the first matching word is removed; a repeated flag leaves its copies behind, and Done then
// reports them.
bool Args::Flag(std::string_view name) {
  const auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return false;
  words_.erase(it);
  return true;
}

// Words are read from the front, so options must be taken out first, or an option word would be
// read as a positional one.
std::optional<std::string> Args::NextIfAny() {
  if (words_.empty()) return std::nullopt;
  std::string word = words_.front();
  words_.erase(words_.begin());
  return word;
}

std::string Args::Next(std::string_view what) {
  auto word = NextIfAny();
  if (!word) throw UsageError(Cli::Say("missing ") + std::string(what));
  return *word;
}

void Args::Done() const {
  if (!words_.empty()) throw UsageError(Cli::Say("unexpected argument: ") + words_.front());
}

std::string ArgToGbk(std::string_view utf8) {
  auto gbk = TryUtf8ToGbk(utf8);
  if (!gbk) throw UsageError(Cli::Say("text without a GBK form: ") + std::string(utf8));
  return *gbk;
}

std::string Show(std::string_view gbk) { return GbkToUtf8(gbk); }

// A translation equal to the English counts as none. When neither context has one, the English
// text itself is returned.
std::string Cli::Say(const char* english) {
  // lupdate files a text under "Cli" where it cannot place the call in its
  // namespace.
  for (const char* context : {"panelcraft::cli::Cli", "Cli"}) {
    const QString said = QCoreApplication::translate(context, english);
    if (said.toUtf8() != english) return said.toStdString();
  }
  return english;
}

std::string Fill(std::string text, std::initializer_list<std::string_view> args) {
  return Msg::Fill(std::move(text), args);
}

// Whether standard error is a terminal is decided once, here. Off a terminal Show draws nothing,
// shown_ stays false and Clear prints nothing.
ProgressBar::ProgressBar() : terminal_(::isatty(STDERR_FILENO) != 0) {}

void ProgressBar::Show(int percent) {
  if (!terminal_) return;
  percent = std::clamp(percent, 0, 100);
  // The bar is 40 columns wide: 37% fills 37*40/100 = 14 columns with '#' and the other 26 with
  // '.'.
  const int filled = percent * 40 / 100;
  std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(40 - filled), '.')
            << "] " << percent << "%" << std::flush;
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  // 48 blanks cover the widest bar, "[" plus 40 columns plus "] " plus "100%" (47 characters); the
  // cursor then goes back to the line start.
  std::cerr << "\r" << std::string(48, ' ') << "\r" << std::flush;
  shown_ = false;
}

int IntChoice(std::string_view text, std::string_view option, std::initializer_list<int> allowed) {
  // IntOrZero turns unreadable text into 0, so such text fails here unless 0 is one of the allowed
  // values.
  const int value = IntOrZero(text);
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
    throw UsageError(Fill(Cli::Say("%1: not an allowed value: %2"), {option, text}));
  return value;
}

int32_t JobsOption(Args& args) {
  const std::optional<std::string> jobs = args.Option("--jobs");
  if (!jobs) return 0;
  const int32_t count = IntOrZero(*jobs);
  // Unreadable text reads as 0 and so fails this 1-to-256 check, just as an explicit 0 does.
  if (count < 1 || count > 256) throw UsageError(Cli::Say("--jobs needs a number of threads from 1 to 256"));
  return count;
}

std::vector<std::string> ExtraPortNames() {
  const char* extra = std::getenv("PANELCRAFT_EXTRA_PORTS");
  return extra ? SplitPortNames(extra) : std::vector<std::string>{};
}

void RequireProject(const Context& c) {
  if (!c.g.ProjectOpen()) {
    // The reason is printed here and the Failed thrown below has an empty message, so main adds
    // nothing to it.
    std::cerr << Cli::Say("no project is open (use: project new NAME, or project open PATH)") << "\n";
    throw Failed();
  }
}

}  // namespace panelcraft::cli
