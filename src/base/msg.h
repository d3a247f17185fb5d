// The texts a user reads, in the interface's language. The program's own
// texts are Chinese, written in the sources as UTF-8. Msg::tr("…") marks one
// for translation (Qt's lupdate collects it, in the context "panelcraft::Msg")
// and gives it as GBK bytes, translated when the front end has installed a
// translation for the chosen language. MSG_NOOP("…") marks a text of a table
// that is made before any translation is installed; Msg::Translate gives it
// translated when it is shown.
//
// Data never goes through here: statements, page texts, store keys and
// values, file names and anything written into generated files stay as they
// are whatever the language.
//
// Threading: Install runs once at start-up, before any other thread starts;
// lookups may then run on any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a table's text for lupdate (as QT_TR_NOOP); the text itself.
#define MSG_NOOP(text) text

namespace panelcraft {

struct Msg {
  // The installed lookup: the translation (UTF-8) of `source` (UTF-8) in
  // `context`, or empty when there is none.
  using Lookup = std::string (*)(const char* context, const char* source);

  // The context lupdate gives Msg::tr's texts, and MSG_NOOP's (the
  // namespace the tables stand in).
  static constexpr const char* Context = "panelcraft::Msg";
  static constexpr const char* TableContext = "panelcraft";

  // `source` (a UTF-8 literal) as GBK, translated when a translation is
  // installed. Throws std::logic_error for a text without a GBK form.
  static std::string tr(const char* source);
  // A MSG_NOOP text (UTF-8) as GBK, translated now.
  static std::string Translate(const char* source);

  // `text` with %1, %2 … replaced by `args` in order (a translation may
  // put them elsewhere).
  static std::string Fill(std::string text, std::initializer_list<std::string_view> args);

  static void Install(Lookup lookup);
  // Whether a translation is installed (the interface is not Chinese).
  static bool Translating();
};

}  // namespace panelcraft
