/*
 * Keeps THashTable's keys and escaped values in two parallel vectors paired by index, loaded from
 * and saved to one ".key" and one ".val" file. Put and Get go through Find, which records the
 * match in FoundIndex; Value and IntValue use IndexOf directly, so const readers leave FoundIndex
 * alone. SaveTo writes both files to temporaries and writes a ".commit" note before replacing
 * either file. FinishInterruptedSave, given the same folder and name, reads that note and does the
 * renames it lists in the same order.
 */
#include "store/hash_table.h"

#include "base/files.h"
#include "base/text.h"

namespace panelcraft {

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
  size_t size = 0;
  // Each line is followed by two bytes of CR LF; {"a", "bc"} gives 7 bytes, "a\r\nbc\r\n". An
  // empty list gives an empty text.
  for (const auto& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view name, const char* extension) {
  return folder / PathFromText(std::string(name) + extension);
}

}  // namespace

std::string THashTable::Escape(std::string_view value) {
  return ReplaceAll(ReplaceAll(value, "\r", "#~@A"), "\n", "#~@B");
}

std::string THashTable::Unescape(std::string_view stored) {
  return ReplaceAll(ReplaceAll(stored, "#~@A", "\r"), "#~@B", "\n");
}

Status THashTable::LoadFrom(std::string_view name) {
  Result<std::string> keyBytes = LoadFileBytes(FileOf(Folder, name, ".key"));
  if (!keyBytes) return keyBytes.Outcome();
  Result<std::string> valueBytes = LoadFileBytes(FileOf(Folder, name, ".val"));
  if (!valueBytes) return valueBytes.Outcome();
  auto keys = SplitLines(*keyBytes);
  auto values = SplitLines(*valueBytes);
  // Pads with empty values, or drops surplus ones, so that Values[i] still belongs to Keys[i].
  values.resize(keys.size());
  // The content changes only after both files were read, so a failed load leaves it as it was.
  Keys = std::move(keys);
  Values = std::move(values);
  // An index into the old content would point at an unrelated key.
  FoundIndex = -1;
  return Status::Success();
}

Status THashTable::SaveTo(std::string_view name) const {
  const fs::path keyFile = FileOf(Folder, name, ".key");
  const fs::path valueFile = FileOf(Folder, name, ".val");
  // Every key is checked before any file is touched, so a refused store writes nothing.
  for (const std::string& key : Keys)
    if (Status fits = CheckKey(key); !fits)
      return Status::Failure(FileErrorText("cannot write", keyFile, fits.Message()));
  // Both files are written beside their targets before either is replaced.
  const fs::path keyTemp = TemporarySibling(keyFile);
  const fs::path valueTemp = TemporarySibling(valueFile);
  // Errors are ignored: a temporary that was never created or was already renamed is simply
  // absent.
  auto discard = [&] {
    std::error_code ec;
    fs::remove(keyTemp, ec);
    fs::remove(valueTemp, ec);
  };
  Status written = SaveFileReplacing(keyTemp, JoinLines(Keys));
  if (written) written = SaveFileReplacing(valueTemp, JoinLines(Values));
  // From the note on, the new pair is the store: a program killed before
  // both replacements are done has them finished at its next start.
  const fs::path note = FileOf(Folder, name, ".commit");
  // The note holds only the two file names, the key temporary first and the value temporary
  // second. FinishInterruptedSave reads them in that order and joins them with the folder.
  if (written)
    written = SaveFileReplacing(note, keyTemp.filename().string() + "\n" + valueTemp.filename().string() + "\n");
  if (!written) {
    discard();
    return written;
  }
  // The value file is replaced before the key file; FinishInterruptedSave uses the same order.
  for (const auto& [from, to] : {std::pair{valueTemp, valueFile}, std::pair{keyTemp, keyFile}}) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      discard();
      // The note goes too, so that a later start does not try to finish this save.
      fs::remove(note, ec);
      return Status::Failure(FileErrorText("cannot write", to, ec.message()));
    }
  }
  std::error_code ec;
  // If this removal fails, the next FinishInterruptedSave finds no temporaries left and only
  // removes the note.
  fs::remove(note, ec);
  return Status::Success();
}

void THashTable::FinishInterruptedSave(const fs::path& folder, std::string_view name) {
  const fs::path note = FileOf(folder, name, ".commit");
  const Result<std::string> named = LoadFileBytes(note);
  // Without a readable note there is no interrupted save to finish.
  if (!named) return;
  const std::vector<std::string> temporaries = SplitLines(*named);
  // A note that does not hold exactly two lines leads to no renames; it is only removed.
  if (temporaries.size() == 2) {
    const std::pair<fs::path, fs::path> moves[] = {{folder / temporaries[1], FileOf(folder, name, ".val")},
                                                   {folder / temporaries[0], FileOf(folder, name, ".key")}};
    for (const auto& [from, to] : moves) {
      std::error_code ec;
      // A temporary that was already moved is skipped, so a save killed after its first rename
      // finishes only the second.
      if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
  }
  std::error_code ec;
  fs::remove(note, ec);
}

Status THashTable::CheckKey(std::string_view key) {
  // For display, "a\nb" is shown with the two characters backslash and n in place of the line
  // break.
  if (key.find_first_of("\r\n") == std::string_view::npos) return Status::Success();
  std::string shown = ReplaceAll(ReplaceAll(key, "\r", "\\r"), "\n", "\\n");
  return Status::Failure("the store key \"" + shown + "\" holds a line break (CR or LF); keys are single lines");
}

Status THashTable::PutChecked(std::string_view key, std::string_view value) {
  if (Status fits = CheckKey(key); !fits) return fits;
  Put(key, value);
  return Status::Success();
}

int32_t THashTable::IndexOf(std::string_view key) const {
  // The first equal key wins; duplicates can only come from a key file that was loaded.
  for (size_t i = 0; i < Keys.size(); ++i)
    if (Keys[i] == key) return static_cast<int32_t>(i);
  return -1;
}

void THashTable::Find(std::string_view key) { FoundIndex = IndexOf(key); }

// After a new key is appended, FoundIndex stays -1 from the Find; it is not moved to the new
// entry.
void THashTable::Put(std::string_view key, std::string_view value) {
  Find(key);
  if (FoundIndex >= 0) {
    Values[static_cast<size_t>(FoundIndex)] = Escape(value);
  } else {
    Keys.emplace_back(key);
    Values.push_back(Escape(value));
  }
}

void THashTable::PutInt(std::string_view key, int32_t value) { Put(key, std::to_string(value)); }

std::string THashTable::Get(std::string_view key) {
  Find(key);
  // A missing key and an empty value both give an empty string.
  return FoundIndex < 0 ? std::string() : Unescape(Values[static_cast<size_t>(FoundIndex)]);
}

// A missing key passes an empty text to IntOrZero.
int32_t THashTable::GetInt(std::string_view key) { return IntOrZero(Get(key)); }

std::string THashTable::Value(std::string_view key) const {
  const int32_t i = IndexOf(key);
  return i < 0 ? std::string() : Unescape(Values[static_cast<size_t>(i)]);
}

int32_t THashTable::IntValue(std::string_view key) const { return IntOrZero(Value(key)); }

void THashTable::Clear() {
  Keys.clear();
  Values.clear();
  FoundIndex = -1;
}

}  // namespace panelcraft
