#!/bin/sh
# Makes the spoken prompts of the stake-out guidance in the program folder's
# KWav/: with espeak-ng and its Japanese voice when it is installed, as short
# silences otherwise (so that the prompts keep their timing). A prompt the
# user put there is kept: only the files listed in KWav/.made-by-build (ours)
# are made again, and a name shipped in the source KWav/ is never made.
# Usage: make-voices.sh ESPEAK|"" OUTDIR SOURCEDIR
espeak=$1; out=$2; src=$3
mkdir -p "$out"
list="$out/.made-by-build"
[ -f "$list" ] || : > "$list"
new="$list.new"
: > "$new"

silence() {
  # 0.2 s of 16-bit mono PCM at 22050 Hz.
  { printf 'RIFF\230\042\000\000WAVEfmt \020\000\000\000\001\000\001\000\042\126\000\000\104\254\000\000\002\000\020\000data\164\042\000\000'
    head -c 8820 /dev/zero; } > "$1"
}

make() {
  name=$1; text=$2; file="$out/$name.wav"
  [ -f "$src/$name.wav" ] && return 0
  if [ -f "$file" ] && ! grep -qx "$name" "$list"; then return 0; fi
  if [ -n "$espeak" ]; then
    "$espeak" -v ja -s 150 -w "$file" "$text" 2>/dev/null || silence "$file"
  else
    silence "$file"
  fi
  echo "$name" >> "$new"
}

make migi "みぎ"
make hidari "ひだり"
make usiro "うしろ"
make maee "まえ"
make jihoukou "じほうこう"
make mm "ミリ"
make cm "センチ"
make m "メートル"
make SokusetuOK "そくせつ オーケー"
make Beep2 "ピッ"
make K9J "く"
n=0
while [ $n -le 100 ]; do make "K$n" "$n"; n=$((n+1)); done
n=110
while [ $n -le 1000 ]; do make "K$n" "$n"; n=$((n+10)); done
mv "$new" "$list"
