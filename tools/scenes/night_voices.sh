#!/usr/bin/env bash
# Telephone messages of nights 1 to 5 in both languages: spoken by espeak-ng, then narrowed to a phone line
# by sox, written as small mono OGG files into assets/sounds/. The texts are the subtitles of the night
# tables (night.phone.N in assets/lang/*.json); rerun after changing them.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=assets/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

say() {  # lang voice n text
    local lang=$1 voice=$2 n=$3 text=$4
    espeak-ng -v "$voice" -s 145 -p 35 -a 160 -w "$tmp/raw.wav" "$text"
    sox "$tmp/raw.wav" -r 11025 -c 1 -C -1 "$out/phone_${lang}_${n}.ogg" \
        highpass 320 lowpass 3300 gain -4 overdrive 6 compand 0.02,0.2 -60,-60,-30,-12,0,-6 -3 gain -n -2 \
        pad 0.4 0.6
}

python3 - "$tmp" <<'PY'
import json, sys
for lang in ("en", "ru"):
    table = json.load(open(f"assets/lang/{lang}.json", encoding="utf-8"))
    with open(f"{sys.argv[1]}/{lang}.txt", "w", encoding="utf-8") as f:
        for n in range(1, 6):
            f.write(table[f"night.phone.{n}"].replace("\n", " ") + "\n")
PY
n=1
while IFS= read -r line; do say en en-us "$n" "$line"; n=$((n + 1)); done < "$tmp/en.txt"
n=1
while IFS= read -r line; do say ru ru "$n" "$line"; n=$((n + 1)); done < "$tmp/ru.txt"
ls -l "$out"/phone_*.ogg
