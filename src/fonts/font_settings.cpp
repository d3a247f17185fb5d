/*
 * Translates the project's font keys into the texts and flags of the settings window, and copies
 * one size's keys into and out of the Chinese and ASCII dialogs. RefreshSummary reads every size's
 * keys afresh each time it is called. A dialog's Load fills its fields from the store, and its
 * Confirm writes them back. The Chinese Confirm first asks Refusal whether the chosen full font
 * can be made at that size, and writes nothing if it cannot.
 */
#include "fonts/font_settings.h"

#include <utility>

#include "base/text.h"
#include "fonts/makefont.h"
#include "store/hash_table.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// Shown in place of a size's summary whenever that size's face key is empty.
std::string Unset() { return Msg::tr("未设置(需要设置才能生成点阵)"); }

std::string FaceOrDefault(const THashTable& store, const std::string& key) {
  std::string face = store.Value(key);
  // Only the dialogs use this default; the summary shows an empty face as not set instead.
  return face.empty() ? Gbk("宋体") : face;
}

}  // namespace

std::string FontKey(std::string_view kind, int32_t dotSize, std::string_view field) {
  return std::string(kind) + std::to_string(dotSize) + std::string(field);
}

FontSummary RefreshSummary(const THashTable& store) {
  FontSummary summary;
  for (size_t i = 0; i < kSmallFontSizes.size(); ++i) {
    const int32_t n = kSmallFontSizes[i];
    const std::string hzFace = store.Value(FontKey("hz", n, "zt"));
    if (hzFace.empty()) {
      summary.Chinese[i] = Unset();
      // Any single unset face, Chinese or ASCII, turns off the generate button through
      // GenerateEnabled.
      summary.AnyFaceUnset = true;
    } else {
      // Choice 0 is the list and 1 is GB2312; every other value, including unexpected ones, is
      // shown as GBK.
      const int32_t choice = store.IntValue(FontKey("hz", n, "bf"));
      summary.Chinese[i] = Msg::tr("字体:") + hzFace + "  " +
                           (choice == 0   ? Msg::tr("部分汉字(小字库)")
                            : choice == 1 ? Msg::tr("GB2312汉字(简体全字库)")
                                          : Msg::tr("GBK汉字(简繁体全字库)"));
    }
  }
  for (size_t i = 0; i < kSmallFontSizes.size(); ++i) {
    const int32_t n = kSmallFontSizes[i];
    const std::string ascFace = store.Value(FontKey("asc", n, "zt"));
    if (ascFace.empty()) {
      summary.Ascii[i] = Unset();
      summary.AnyFaceUnset = true;
      continue;
    }
    summary.Ascii[i] = Msg::tr("字体:") + ascFace + "  " +
                       (store.IntValue(FontKey("asc", n, "bf")) != 0 ? Msg::tr("部分ASC字符") : Msg::tr("全部96个ASC字符"));
    if (store.IntValue(FontKey("asc", n, "dk")) == 1) summary.Ascii[i] += Msg::tr(" 强制等宽");
  }
  summary.GenerateEnabled = !summary.AnyFaceUnset;
  // Only the value 4 counts as checked, matching the 4 or 0 that SetGbk16 writes.
  summary.Gbk16Checked = store.IntValue("hz16bf") == 4;
  return summary;
}

void SetGbk16(THashTable& store, bool checked) { store.PutInt("hz16bf", checked ? 4 : 0); }

void ChineseFontDialog::Load(const THashTable& store, int32_t dotSize) {
  DotSize = dotSize;
  Face = FaceOrDefault(store, FontKey("hz", dotSize, "zt"));
  Choice = store.IntValue(FontKey("hz", dotSize, "bf"));
  List = store.Value(FontKey("hz", dotSize, "memo"));
}

std::string ChineseFontDialog::Heading() const { return Msg::tr("当前设置") + std::to_string(DotSize) + Msg::tr("点阵汉字"); }

// Choice 0 (the list) and negative values are never refused.
std::string ChineseFontDialog::Refusal(int32_t dotSize, int32_t choice) {
  if (choice <= 0) return {};
  // The dialog's GBK choice is any value above 1.
  return Tmakefont::FullFontRefusal(dotSize, choice == 1 ? 3 : 4).value_or(std::string());
}

Status ChineseFontDialog::Confirm(THashTable& store) const {
  // A refused choice returns before any Put, so the store keeps its previous keys.
  if (std::string refusal = Refusal(DotSize, Choice); !refusal.empty()) return Status::Failure(std::move(refusal));
  store.Put(FontKey("hz", DotSize, "zt"), Face);
  store.PutInt(FontKey("hz", DotSize, "bf"), Choice);
  store.Put(FontKey("hz", DotSize, "memo"), List);
  return Status::Success();
}

void AsciiFontDialog::Load(const THashTable& store, int32_t dotSize) {
  DotSize = dotSize;
  Face = FaceOrDefault(store, FontKey("asc", dotSize, "zt"));
  FixedWidth = store.IntValue(FontKey("asc", dotSize, "dk"));
  Set = store.IntValue(FontKey("asc", dotSize, "bf"));
  List = store.Value(FontKey("asc", dotSize, "memo"));
}

std::string AsciiFontDialog::Heading() const {
  return Msg::tr("当前设置") + std::to_string(DotSize) + Msg::tr("点阵英文字符");
}

// No refusal check is made here; all four keys are always written.
void AsciiFontDialog::Confirm(THashTable& store) const {
  store.Put(FontKey("asc", DotSize, "zt"), Face);
  store.PutInt(FontKey("asc", DotSize, "dk"), FixedWidth);
  store.PutInt(FontKey("asc", DotSize, "bf"), Set);
  store.Put(FontKey("asc", DotSize, "memo"), List);
}

}  // namespace panelcraft
