#!/bin/sh
# Makes the numbered sound effects of the program folder's Beep/ as short,
# distinct tones: each file gets its own pitch and length, so that a user can
# tell the prompts apart by ear. With FIRST and LAST it also makes the
# numbered prompts FIRST.wav to LAST.wav (the set-observation guide's Beep_N/).
# Usage: make-sounds.sh SOX OUTDIR [FIRST LAST]
sox=$1; out=$2; first=$3; last=$4
mkdir -p "$out"
n=0
for spec in beep.wav:880:0.12 Alarm.wav:440:0.40 OpenProg.wav:660:0.30 CloseProg.wav:330:0.30 \
            Genba.wav:990:0.20 Touroku.wav:1046:0.25 Hozon.wav:784:0.25 BsOk.wav:1175:0.25 \
            Usiro.wav:523:0.20 Maee.wav:587:0.20 Otukare.wav:392:0.50 Fusei.wav:350:0.35 \
            Save.wav:698:0.25 Kiroku.wav:1318:0.20 Kaijyo.wav:622:0.20 TnName.wav:415:0.30 \
            BsKaisi.wav:1397:0.20 Sokutei.wav:1568:0.15 Setudan.wav:370:0.25 Setuzoku.wav:740:0.25 \
            SokuteiOK.wav:1760:0.20 TimeOut.wav:311:0.45 Sakujyo.wav:466:0.25 Uwagaki.wav:554:0.25 \
            SousinSumi.wav:830:0.20 User.wav:932:0.20 Dsousin.wav:1109:0.20 StakuOut.wav:1244:0.20 \
            PinMes.wav:1480:0.20 lock2.wav:1661:0.20 LSerch.WAV:1000:0.50 sokysetuok.WAV:1865:0.20 \
            kyoriOK.WAV:1976:0.20; do
  name=${spec%%:*}; rest=${spec#*:}; freq=${rest%%:*}; len=${rest#*:}
  "$sox" -q -n -r 22050 -c 1 -b 16 "$out/$name" synth "$len" sine "$freq" fade 0.01 "$len" 0.02 vol 0.5 || exit 1
  n=$((n+1))
done
if [ -n "$first" ] && [ -n "$last" ]; then
  i=$first
  while [ "$i" -le "$last" ]; do
    "$sox" -q -n -r 22050 -c 1 -b 16 "$out/$i.wav" synth 0.20 sine $((400 + i * 20)) fade 0.01 0.20 0.02 vol 0.5 || exit 1
    i=$((i+1))
  done
fi
