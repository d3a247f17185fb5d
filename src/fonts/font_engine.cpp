/*
 * Resolves a GBK face name to a font file through fontconfig, opens it with FreeType, sizes it to
 * a cell height and an optional average width, and measures or draws characters and GBK texts in
 * one-bit ink. Apply must succeed before Source, Advance, Draw, DrawText or TextAdvance yield
 * anything; until then they return empty sources or zero advances. A character the applied face
 * lacks is taken from the first face in fontconfig's sorted list that has it, and that choice is
 * cached per character. Opened faces, resolved files and candidate lists are cached in Impl for
 * the engine's life. Calls into fontconfig's shared state run under one process-wide lock.
 */
#include "fonts/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "base/msg.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps what it read from its configuration files until the
// process ends; the leak checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace panelcraft {

namespace {

// The pointer is valid only while `text` lives and is unchanged, so each caller passes a string
// that outlives the call.
const FcChar8* Fc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// fontconfig's configuration and its lists are shared by the whole process:
// the engines of several threads (a run's workers) look faces up through it
// one at a time. Reading the patterns and character sets of a list already
// made needs no lock.
std::unique_lock<std::recursive_mutex> LockFontconfig() {
  // A function-local static, so there is one mutex for the whole process; being recursive, a
  // thread already holding it may lock it again. The returned lock holds it until the caller's
  // variable is destroyed.
  static std::recursive_mutex mutex;
  return std::unique_lock(mutex);
}

// fontconfig's current configuration, loaded on first use.
Status InitFontconfig() {
  // Each public entry point calls this under the lock before querying fontconfig.
  if (!FcInit()) return Status::Failure(Msg::tr("字体配置(fontconfig)无法初始化"));
  return Status::Success();
}

// An empty pattern lists every installed face. The inner loop reads each face's further family
// names at index k, so one face can add several names and names repeat across faces.
std::vector<std::string> FamilyNamesUtf8() {
  std::vector<std::string> names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  if (fonts) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* name = nullptr;
      for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
        names.emplace_back(reinterpret_cast<const char*>(name));
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return names;
}

// Compares case-insensitively against a fresh list of every family, so each call walks all
// installed faces.
bool IsInstalledFamily(const std::string& utf8Name) {
  for (const std::string& name : FamilyNamesUtf8())
    if (FcStrCmpIgnoreCase(Fc(name), Fc(utf8Name)) == 0) return true;
  return false;
}

// A pattern without FC_FILE leaves Path empty, which ResolveFace treats as nothing found; without
// FC_INDEX, Index keeps FaceFile's default.
FaceFile FileOf(FcPattern* font) {
  FaceFile file;
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) file.Path = reinterpret_cast<const char*>(path);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) file.Index = index;
  return file;
}

// Only the first family name is taken; none gives an empty string.
std::string FamilyOf(FcPattern* font) {
  FcChar8* family = nullptr;
  return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch ? reinterpret_cast<const char*>(family)
                                                                          : std::string();
}

// The request for a face name as fontconfig sees it, with its configured
// substitutions applied. The caller destroys it.
FcPattern* RequestPattern(const std::string& utf8Name, int pixelSize, bool chineseLanguage) {
  FcPattern* pattern = FcPatternCreate();
  if (!utf8Name.empty()) FcPatternAddString(pattern, FC_FAMILY, Fc(utf8Name));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
  // Adding the zh-cn language makes fontconfig's substitution prefer faces that cover Chinese.
  if (chineseLanguage) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// The size a face is put on at, by the rules in the header.
struct FaceSize {
  // CharWidth and CharHeight are 26.6 values for FT_Set_Char_Size at 72 dpi, so one point is one
  // pixel. Strike is -1 for a scalable face. Ascent is in whole pixels.
  long CharWidth = 0;
  long CharHeight = 0;
  int Strike = -1;
  int Ascent = 0;
  bool SameSetting(const FaceSize& o) const {
    return CharWidth == o.CharWidth && CharHeight == o.CharHeight && Strike == o.Strike;
  }
};

// A face opened once, with the size last set on it.
struct OpenFace {
  FT_Face Face = nullptr;
  // Strike -2 is never produced by SizeFor, so SameSetting fails on the first Use and the size is
  // always set once.
  FaceSize SetTo{-1, -1, -2, 0};
};

// The size of a face for a cell height and an average width (0: natural);
// false for a face of bitmap strikes without a strike that can be chosen. The
// ascent of a strike is read with the strike put on.
bool SizeFor(OpenFace& open, int cellHeight, int averageWidth, FaceSize& size) {
  FT_Face face = open.Face;
  size = FaceSize{};
  if (FT_IS_SCALABLE(face)) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double ascent = face->ascender;
    double descent = -face->descender;
    // FreeType marks a missing OS/2 table with version 0xFFFF. When the Windows ascent and descent
    // are present they decide the cell, since the cell height must cover both.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    }
    if (ascent + descent <= 0) {
      ascent = face->units_per_EM * 0.8;
      descent = face->units_per_EM * 0.2;
    }
    const double unitsPerEm = face->units_per_EM;
    // Example: win ascent 1800 + descent 248 = 2048 units, 2048 units per em, cell 16 gives a
    // scale of 16/2048. CharHeight is then 16/2048 x 2048 x 64 = 1024 (16 px) and Ascent is
    // round(14.06) = 14.
    const double scale = cellHeight / (ascent + descent);  // pixels per font unit
    const double averageUnits = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : 0;
    // Example: averageWidth 8 and xAvgCharWidth 1024 give xScale 8/1024, so CharWidth is 1024 (a
    // 16 px em) and the average character comes out 8 px wide. Without either value the width
    // follows the height's scale.
    const double xScale = averageWidth > 0 && averageUnits > 0 ? averageWidth / averageUnits : scale;
    size.CharHeight = std::max(1L, std::lround(scale * unitsPerEm * 64));
    size.CharWidth = std::max(1L, std::lround(xScale * unitsPerEm * 64));
    size.Ascent = static_cast<int>(std::lround(ascent * scale));
    return true;
  }
  // Picks the tallest strike not over the cell, or the shortest one when none fits. Example:
  // strikes 12, 16 and 24 with cell 14 give 12, cell 20 gives 16, and cell 10 gives 12.
  int best = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const int h = face->available_sizes[i].height;
    if (best < 0) {
      best = i;
      continue;
    }
    const int bestHeight = face->available_sizes[best].height;
    const bool fits = h <= cellHeight, bestFits = bestHeight <= cellHeight;
    if ((fits && (!bestFits || h > bestHeight)) || (!fits && !bestFits && h < bestHeight)) best = i;
  }
  if (best < 0 || FT_Select_Size(face, best) != 0) return false;
  size.Strike = best;
  // The size's ascender is in 26.6 units; adding 32 before the shift rounds to the nearest pixel.
  size.Ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  // The strike is already selected here, so recording it lets Use skip selecting it again.
  open.SetTo = size;
  return true;
}

}  // namespace

Result<std::vector<std::string>> InstalledFaceNames() {
  const auto locked = LockFontconfig();
  if (Status init = InitFontconfig(); !init) return init;
  std::set<std::string> unique;
  for (const std::string& name : FamilyNamesUtf8())
    if (auto gbk = TryUtf8ToGbk(name)) unique.insert(*gbk);
  return std::vector<std::string>(unique.begin(), unique.end());
}

Result<ResolvedFace> ResolveFace(std::string_view faceGbk, int pixelSize, bool chinese) {
  const auto locked = LockFontconfig();
  if (Status init = InitFontconfig(); !init) return init;
  const std::string name = GbkToUtf8(faceGbk);
  const bool installed = !name.empty() && IsInstalledFamily(name);
  // The zh-cn language is added only for a name that is not installed, so an installed face is
  // matched as asked.
  FcPattern* pattern = RequestPattern(name, pixelSize, chinese && !installed);
  // The characters a substitute must have: the probes of the fitting steps.
  FcCharSet* needed = FcCharSetCreate();
  if (chinese) {
    FcCharSetAddChar(needed, 0x8584);  // 薄
    FcCharSetAddChar(needed, 0x554A);  // 啊
  } else {
    for (FcChar32 c = 0x21; c < 0x7F; ++c) FcCharSetAddChar(needed, c);
  }
  ResolvedFace found;
  found.Installed = installed;
  FcResult result = FcResultNoMatch;
  if (installed) {
    // An installed name takes fontconfig's best match with no character check.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      found.File = FileOf(match);
      found.Family = FamilyOf(match);
      FcPatternDestroy(match);
    }
  } else if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    int chosen = -1;
    for (int i = 0; i < sorted->nfont && chosen < 0; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetIsSubset(needed, has))
        chosen = i;
    }
    if (chosen < 0 && sorted->nfont > 0) chosen = 0;
    if (chosen >= 0) {
      found.File = FileOf(sorted->fonts[chosen]);
      found.Family = FamilyOf(sorted->fonts[chosen]);
    }
    FcFontSetDestroy(sorted);
  }
  FcCharSetDestroy(needed);
  FcPatternDestroy(pattern);
  // Nothing found, or a match without a file, is a failure that names the requested face.
  if (found.File.Path.empty()) return Result<ResolvedFace>::Failure(Msg::tr("找不到可用的字体: ") + std::string(faceGbk));
  return found;
}

Result<FaceFile> FindFace(std::string_view faceGbk, int pixelSize, bool chinese) {
  Result<ResolvedFace> resolved = ResolveFace(faceGbk, pixelSize, chinese);
  if (!resolved) return resolved.Outcome();
  return resolved->File;
}

// A face and the size it draws at under the applied request.
struct SizedFace {
  OpenFace* Open = nullptr;
  FaceSize Size;
  std::string Family;  // of a substitute, UTF-8
};

struct FontEngine::Loaded {
  // Points into Impl's own face or its substitutes map; Apply clears the map, so the pointer must
  // not be kept across Apply.
  const SizedFace* From = nullptr;  // nothing loaded
};

struct FontEngine::Impl {
  FT_Library library = nullptr;
  // Keyed by path and index, each face is opened once and kept until the engine dies. The own face
  // and the substitutes share these entries, so SetTo always records the face's current size.
  std::map<std::tuple<std::string, int>, OpenFace> faces;
  // Resolved files are cached per request and never dropped, so a newly installed font is not seen
  // by an existing engine.
  std::map<std::tuple<std::string, int, bool>, FaceFile> resolved;
  // fontconfig's list of faces for a request (name, cell height, Chinese),
  // best first, that substitutes are taken from.
  std::map<std::tuple<std::string, int, bool>, FcFontSet*> candidates;

  // The request last applied and what serves it.
  bool ready = false;
  std::string faceName;
  int cellHeight = -1;
  int averageWidth = -1;
  bool chinese = false;
  SizedFace own;
  // Owned by `candidates`; it is set lazily by SubstituteFor and reset by Apply.
  FcFontSet* substituteList = nullptr;
  std::map<int, SizedFace> substitutes;               // by place in substituteList, sized for the request
  std::unordered_map<char32_t, int> substituteOfChar;  // place in substituteList, -1: no face has it

  // Candidate sets are destroyed under the lock because fontconfig is shared; faces go before the
  // library that owns them.
  ~Impl() {
    {
      const auto locked = LockFontconfig();
      for (auto& [key, set] : candidates) FcFontSetDestroy(set);
    }
    for (auto& [key, open] : faces) FT_Done_Face(open.Face);
    if (library) FT_Done_FreeType(library);
  }

  // A face that fails to open is not cached, so every later call tries to open it again.
  OpenFace* Open(const FaceFile& file) {
    const auto key = std::make_tuple(file.Path, file.Index);
    if (auto it = faces.find(key); it != faces.end()) return &it->second;
    FT_Face opened = nullptr;
    if (FT_New_Face(library, file.Path.c_str(), file.Index, &opened) != 0) return nullptr;
    return &faces.emplace(key, OpenFace{opened}).first->second;
  }

  // Puts the face on at its size unless it already is.
  static bool Use(const SizedFace& sized) {
    OpenFace& open = *sized.Open;
    // Switching between the own face and a substitute resets only the face whose size changes.
    if (open.SetTo.SameSetting(sized.Size)) return true;
    const bool ok = sized.Size.Strike >= 0
                        ? FT_Select_Size(open.Face, sized.Size.Strike) == 0
                        : FT_Set_Char_Size(open.Face, sized.Size.CharWidth, sized.Size.CharHeight, 72, 72) == 0;
    // On failure SetTo gets the setting that never matches, so the next Use tries again.
    open.SetTo = ok ? sized.Size : FaceSize{-1, -1, -2, 0};
    return ok;
  }

  // The face of the list at `place`, sized for the applied request, or none.
  const SizedFace* SubstituteAt(int place) {
    // An entry with no open face records an earlier failure and keeps answering none.
    if (auto it = substitutes.find(place); it != substitutes.end()) return it->second.Open ? &it->second : nullptr;
    SizedFace& sized = substitutes[place];
    FcPattern* font = substituteList->fonts[place];
    OpenFace* open = Open(FileOf(font));
    // On failure the map keeps the entry with a null Open, which caches the failure.
    if (!open || !SizeFor(*open, cellHeight, averageWidth, sized.Size)) return nullptr;
    sized.Open = open;
    sized.Family = FamilyOf(font);
    return &sized;
  }

  // The face that draws a character the applied face lacks, or none.
  const SizedFace* SubstituteFor(char32_t character) {
    // The list is fetched the first time a substitute is needed after Apply. Trimming (FcTrue)
    // drops faces that add no coverage, and a failed sort leaves an empty set, so no face is
    // found.
    if (!substituteList) {
      const auto key = std::make_tuple(faceName, cellHeight, chinese);
      auto it = candidates.find(key);
      if (it == candidates.end()) {
        // The lock covers only the fontconfig calls; reading charsets from a finished list needs
        // none.
        const auto locked = LockFontconfig();
        FcPattern* pattern = RequestPattern(GbkToUtf8(faceName), cellHeight, chinese);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!sorted) sorted = FcFontSetCreate();
        it = candidates.emplace(key, sorted).first;
      }
      substituteList = it->second;
    }
    // The first sight of a character stores -1 and searches once; later calls reuse the result,
    // including "no face".
    auto [known, added] = substituteOfChar.try_emplace(character, -1);
    if (added) {
      for (int i = 0; i < substituteList->nfont; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(substituteList->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, character))
          continue;
        const SizedFace* sized = SubstituteAt(i);
        // The applied face itself is skipped, and FreeType must really map the character, not just
        // the face's fontconfig charset list it.
        if (sized && sized->Open != own.Open && FT_Get_Char_Index(sized->Open->Face, character) != 0) {
          known->second = i;
          break;
        }
      }
    }
    return known->second < 0 ? nullptr : SubstituteAt(known->second);
  }
};

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}

FontEngine::~FontEngine() = default;

Status FontEngine::Apply(std::string_view faceGbk, int cellHeight, int averageWidth, bool chinese) {
  Impl& d = *impl_;
  // The cell height is at least 1, and a negative average width means natural (0).
  cellHeight = std::max(cellHeight, 1);
  averageWidth = std::max(averageWidth, 0);
  if (d.ready && d.faceName == faceGbk && d.cellHeight == cellHeight && d.averageWidth == averageWidth &&
      d.chinese == chinese)
    return Status::Success();
  // The candidate list and the per-character choices depend only on name, height and language, so
  // a change of width alone keeps them. Sized substitutes depend on the width too and are always
  // cleared.
  if (d.faceName != faceGbk || d.cellHeight != cellHeight || d.chinese != chinese) {
    d.substituteList = nullptr;
    d.substituteOfChar.clear();
  }
  d.substitutes.clear();
  d.ready = false;
  d.faceName = std::string(faceGbk);
  d.cellHeight = cellHeight;
  d.averageWidth = averageWidth;
  d.chinese = chinese;
  // Cleared before any step that can fail, so a failed Apply leaves no stale data and `ready`
  // false.
  applied_ = AppliedFont{};
  if (!d.library) return Status::Failure(Msg::tr("字体引擎(FreeType)无法初始化"));
  if (!codes_.Ok()) return Status::Failure(Msg::tr("GBK(CP936)编码转换不可用"));

  const auto key = std::make_tuple(std::string(faceGbk), cellHeight, chinese);
  auto found = d.resolved.find(key);
  if (found == d.resolved.end()) {
    Result<FaceFile> file = FindFace(faceGbk, cellHeight, chinese);
    if (!file) return file.Outcome();
    found = d.resolved.emplace(key, *file).first;
  }
  applied_.File = found->second;
  OpenFace* open = d.Open(found->second);
  if (!open) return Status::Failure(Msg::tr("字体文件无法打开: ") + Utf8ToGbk(found->second.Path));
  FaceSize size;
  if (!SizeFor(*open, cellHeight, averageWidth, size))
    return Status::Failure(Msg::tr("字体没有可用的点阵: ") + Utf8ToGbk(found->second.Path));
  d.own = SizedFace{open, size, {}};
  // Setting the size now makes later loads find it already set.
  if (!Impl::Use(d.own)) return Status::Failure(Msg::tr("字体大小无法设置: ") + Utf8ToGbk(found->second.Path));
  applied_.CharWidth = size.CharWidth;
  applied_.CharHeight = size.CharHeight;
  applied_.Strike = size.Strike;
  applied_.Ascent = size.Ascent;
  d.ready = true;
  return Status::Success();
}

GlyphSource FontEngine::Source(char32_t character) {
  Impl& d = *impl_;
  GlyphSource source;
  // Character 0 returns a default-constructed source.
  if (character == 0) return source;
  if (!d.ready) {
    source.From = GlyphSource::NoFace;
    return source;
  }
  if (FT_Get_Char_Index(d.own.Open->Face, character) != 0) {
    source.From = GlyphSource::OwnFace;
  } else if (const SizedFace* substitute = d.SubstituteFor(character)) {
    source.From = GlyphSource::Substitute;
    source.Family = substitute->Family;
  } else {
    source.From = GlyphSource::NoFace;
  }
  return source;
}

// The own face is tried first; a substitute is used only when `faces` allows it. Without `render`
// only metrics are loaded, which is enough for Advance.
FontEngine::Loaded FontEngine::LoadGlyph(char32_t character, bool render, Faces faces) {
  Impl& d = *impl_;
  if (!d.ready || character == 0) return {};
  const SizedFace* from = &d.own;
  FT_UInt index = FT_Get_Char_Index(d.own.Open->Face, character);
  if (index == 0) {
    if (faces == Faces::OwnOnly) return {};
    from = d.SubstituteFor(character);
    if (!from) return {};
    index = FT_Get_Char_Index(from->Open->Face, character);
  }
  if (!Impl::Use(*from)) return {};
  FT_Int32 flags = FT_LOAD_TARGET_MONO;
  if (render) flags |= FT_LOAD_RENDER | FT_LOAD_MONOCHROME;
  if (FT_Load_Glyph(from->Open->Face, index, flags) != 0) return {};
  return {from};
}

int FontEngine::Advance(char32_t character, Faces faces) {
  const Loaded loaded = LoadGlyph(character, false, faces);
  if (!loaded.From) return 0;
  // The advance is in 26.6 units and is rounded to whole pixels.
  return static_cast<int>((loaded.From->Open->Face->glyph->advance.x + 32) >> 6);
}

int FontEngine::Draw(DrawingSurface& surface, int x, int y, char32_t character, Faces faces) {
  const Loaded loaded = LoadGlyph(character, true, faces);
  if (!loaded.From) return 0;
  const FT_GlyphSlot slot = loaded.From->Open->Face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int left = x + slot->bitmap_left;
  // y is the cell's top row. Example: ascent 14, bitmap_top 11 and y 0 give top row 3.
  const int top = y + loaded.From->Size.Ascent - slot->bitmap_top;
  const int rows = static_cast<int>(bitmap.rows);
  const int width = static_cast<int>(bitmap.width);
  if (rows > 0 && width > 0 && bitmap.buffer) {
    // With a negative pitch the code steps back from the buffer's last row, so `first` is the top
    // row and adding pitch moves one row down.
    const uint8_t* first =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1) * -bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      surface.DrawBits(left, top, first, width, rows, bitmap.pitch);
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // An embedded grey strike: only full-strength pixels are ink.
      const int full = std::max(1, static_cast<int>(bitmap.num_grays) - 1);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c)
          if (first[static_cast<ptrdiff_t>(r) * bitmap.pitch + c] >= full) surface.SetInk(left + c, top + r);
    }
  }
  // The advance is returned even for a glyph without a bitmap, so a space still moves the pen.
  return static_cast<int>((slot->advance.x + 32) >> 6);
}

namespace {

// Calls `each` with the character of every code of a GBK text.
template <typename Each>
void ForEachCharacter(const GbkCodeTable& codes, std::string_view gbk, Each each) {
  // A byte above 0x80 with a byte after it is a pair; 0x80 and below are single. Example:
  // "A\xB0\xA1" gives 'A' and then one pair. A lead byte at the end of the text is dropped.
  for (size_t i = 0; i < gbk.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(gbk[i]);
    if (b > 0x80 && i + 1 < gbk.size()) {
      each(codes.Pair(b, static_cast<uint8_t>(gbk[i + 1])));
      ++i;
    } else if (b <= 0x80) {
      each(codes.Single(b));
    }
  }
}

}  // namespace

int FontEngine::DrawText(DrawingSurface& surface, int x, int y, std::string_view gbk, Faces faces) {
  int pen = x;
  // The pen moves by each character's advance, and a character with nothing loaded moves it by 0.
  // The result is the total width drawn.
  ForEachCharacter(codes_, gbk, [&](char32_t c) { pen += Draw(surface, pen, y, c, faces); });
  return pen - x;
}

int FontEngine::TextAdvance(std::string_view gbk, Faces faces) {
  int total = 0;
  // Sums the same advances without rendering, so it equals DrawText's result for the same text and
  // faces.
  ForEachCharacter(codes_, gbk, [&](char32_t c) { total += Advance(c, faces); });
  return total;
}

}  // namespace panelcraft
