#!/bin/sh
# Runs the layout check (the program given, with its arguments) under a
# virtual X server with the openbox window manager, once at each screen size
# the program is checked at: a tablet's 1024x768 and a desktop's 1280x800.
# Without xvfb-run or openbox the check cannot run: exit code 77 tells ctest
# it was skipped.
#
# Openbox starts the program once it manages the screen (--startup), so every
# window the program shows is framed, and the program ends openbox.
if [ "$1" = "--in-x" ]; then
  shift
  dir=$(mktemp -d) || exit 1
  {
    printf '#!/bin/sh\n'
    for a in "$@"; do printf "'%s' " "$a"; done
    printf '\necho $? > "%s"\nopenbox --exit\n' "$dir/rc"
  } > "$dir/run"
  chmod +x "$dir/run"
  openbox --sm-disable --startup "$dir/run" 2>/dev/null | grep -v "^Openbox-Message"
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  rm -rf "$dir"
  exit "$rc"
fi

command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }
[ $# -ge 1 ] || { echo "usage: $0 program [arguments]"; exit 2; }
# Openbox starts the program from a folder of its own choosing.
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
set -- "$program" "$@"

# The Japanese locale of the program's users, where the machine has it.
if locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
fi
export QT_QPA_PLATFORM=xcb

status=0
for size in 1024x768 1280x800; do
  echo "== screen $size"
  xvfb-run -a -s "-screen 0 ${size}x24" "$0" --in-x "$@" || status=1
done
exit $status
