#!/usr/bin/env bash
# Makes a download server folder of our own: any static web server serving
# OUT (for example `python3 -m http.server -d OUT`) then works as the maker's
# server for the program (--server http://HOST:PORT).
#
#   OUT/pnc/getinfo.php      the server information ("ser.ini"): "#V" this
#                            version, "#F" the base data's version word and
#                            one "#D" line per demonstration project
#   OUT/pnc/default.bin      the base data
#   OUT/pnc/lmx/NAME.lmx     the demonstration projects, also copied to
#                            DATA/demos/ for the program to open offline
#   OUT/pnc/zy/              the 320 x 240 keyboard resources: the key layout
#                            text SRF320240.ini and the keyboard pictures
#                            T26A320X240.jpg and T26B320X240.jpg, made by
#                            panelcraft-keyboard-pictures
#
# Each demonstration project is made with panelcraft-cli in a scratch home
# from its recipe data/demos/NAME/recipe.sh: pictures drawn by
# panelcraft-demo-pictures, fonts generated from installed faces for the
# characters its pages use, and its pages.
#
# usage: make_server_folder.sh --cli CLI --pictures DRAW --keyboard KEYBOARD
#          --base DEFAULT.BIN --demos SOURCE-FOLDER --version X.Y.Z --out OUT
#          --data DATA
set -euo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --cli) cli=$2 ;;
    --pictures) draw=$2 ;;
    --keyboard) keyboard=$2 ;;
    --base) base=$2 ;;
    --demos) demos=$2 ;;
    --version) version=$2 ;;
    --out) out=$2 ;;
    --data) data=$2 ;;
    *) echo "make_server_folder.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/panelcraft-server.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs a step quietly; a failing step shows what the steps said.
run() { "$@" >>"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; echo "failed: $*" >&2; exit 1; }; }
mkdir -p "$out/pnc/lmx" "$data/demos"

# The characters outside ASCII that the given files use, each once.
characters() { LC_ALL=C.UTF-8 grep -oh '[^ -~]' "$@" | LC_ALL=C.UTF-8 sort -u | tr -d '\n'; }

# Builds one demonstration project into $out/pnc/lmx/$1.lmx.
make_demo() {
  local name=$1 source=$demos/$1 home=$scratch/$1 file=$scratch/$1.lmx
  local pages=() font_sizes=() title="" description=""
  # The recipe's words.
  project() { title=$1; description=$2; }
  page() { pages+=("$1|$2|$source/$3"); }
  fonts() { font_sizes+=("$1|$2|$3"); }
  # shellcheck source=/dev/null
  . "$source/recipe.sh"

  pc() { run "$cli" --home "$home" "$@"; }
  pc project new "$title" --file "$file"
  run "$draw" "$name" "$home/temp/pic"
  pc pictures generate
  local files=() entry
  for entry in "${pages[@]}"; do files+=("${entry##*|}"); done
  local chars
  chars=$(characters "${files[@]}")
  # Sizes the recipe names get its characters; the others none, since
  # fonts are generated only once every size is set.
  local size hz asc
  for size in 24 32 48 64; do
    pc fonts set "$size" hz 'WenQuanYi Zen Hei' --set list --chars ''
    pc fonts set "$size" asc 'DejaVu Sans' --set list --chars ''
  done
  for entry in "${font_sizes[@]}"; do
    IFS='|' read -r size hz asc <<<"$entry"
    pc fonts set "$size" hz "$hz" --set list --chars "$chars"
    pc fonts set "$size" asc "$asc" --set all
  done
  pc fonts generate
  for entry in "${pages[@]}"; do
    IFS='|' read -r number caption path <<<"$entry"
    pc pages store "$number" --name "$caption" "$path"
  done
  pc project save
  cp "$file" "$out/pnc/lmx/$name.lmx"
  cp "$file" "$data/demos/$name.lmx"
  printf '#D %s.lmx(%s)\r\n' "$name" "$description" >>"$scratch/demos.txt"
}

: >"$scratch/demos.txt"
for recipe in "$demos"/*/recipe.sh; do
  make_demo "$(basename "$(dirname "$recipe")")"
done

run "$keyboard" "$out/pnc/zy"

cp "$base" "$out/pnc/default.bin"
# The base data's version word: 32-bit little-endian signed at offset 256.
base_version=$(od -An -t d4 -j 256 -N 4 --endian=little "$base" | tr -d ' ')
{
  printf '#V %s\r\n' "$version"
  printf '#F %s\r\n' "$base_version"
  cat "$scratch/demos.txt"
} | iconv -f UTF-8 -t GBK >"$scratch/getinfo.php"
mv "$scratch/getinfo.php" "$out/pnc/getinfo.php"
