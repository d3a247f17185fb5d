#!/usr/bin/env bash
# Keeps translations/*.ts in step with the sources, with Qt's lupdate:
#   panelcraft_en.ts  the program's own (Chinese) texts in English: every
#                     tr(), translate(), QT_TR_NOOP, QT_TRANSLATE_NOOP,
#                     Msg::tr and MSG_NOOP text of src/
#   panelcraft_zh.ts  the command-line tools' own (English) texts in Chinese:
#                     every Cli::Say / Emu::Say text of src/cli and src/emu
#
#   scripts/translations.sh update   adds new texts (unfinished) and drops
#                                    texts the sources no longer have
#   scripts/translations.sh check    fails when a .ts lacks a text of the
#                                    sources, holds one they no longer have,
#                                    or has a translation that is not finished
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate-qt6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
common=(-silent -locations none -no-ui-lines -no-obsolete -extensions cpp,h)
# The sources and options of one .ts file.
sources() {
  case $(basename "$1") in
    panelcraft_zh.ts)
      options=("${common[@]}" -tr-function-alias tr=Say)
      folders=("$top/src/cli" "$top/src/emu") ;;
    *)
      options=("${common[@]}" -tr-function-alias QT_TR_NOOP+=MSG_NOOP)
      folders=("$top/src") ;;
  esac
}
mode=${1:-check}
status=0
for ts in "$top"/translations/*.ts; do
  case $mode in
    update)
      sources "$ts"
      "$lupdate" "${options[@]}" "${folders[@]}" -ts "$ts" 2>/dev/null
      echo "$ts: $(grep -c '<message>' "$ts") texts, $(grep -c 'type="unfinished"' "$ts" || true) unfinished"
      ;;
    check)
      scratch=$(mktemp --suffix=.ts)
      cp "$ts" "$scratch"
      sources "$ts"
      "$lupdate" "${options[@]}" "${folders[@]}" -ts "$scratch" 2>/dev/null
      if ! cmp -s "$ts" "$scratch"; then
        echo "$ts is not in step with the sources (run scripts/translations.sh update):" >&2
        diff "$ts" "$scratch" | head -40 >&2 || true
        status=1
      fi
      rm -f "$scratch"
      unfinished=$(grep -c 'type="unfinished"' "$ts" || true)
      if [ "$unfinished" != 0 ]; then
        echo "$ts: $unfinished translations are not finished" >&2
        status=1
      fi
      ;;
    *) echo "usage: $0 update|check" >&2; exit 2 ;;
  esac
done
exit $status
