# Shell helpers for the tests that play in a window under a bare X server
# (no window manager), sourced by them:
#   start_bare_x FIRST LAST SIZE LOG  starts Xvfb on the first free display
#                                     number from FIRST to LAST (each test
#                                     its own range, clear of xvfb-run's from
#                                     99), exports DISPLAY, sets xvfb_pid;
#                                     returns 1 when it cannot
#   game_window [PID]                 prints the game's shown window within
#                                     30 s (nothing if none), giving up early
#                                     when PID ends
start_bare_x() {
  local first=$1 last=$2 size=$3 log=$4 n display=
  for n in $(seq "$first" "$last"); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      display=:$n
      break
    fi
  done
  [ -n "$display" ] || return 1
  Xvfb "$display" -screen 0 "$size" -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  kill -0 "$xvfb_pid" 2>/dev/null
}

game_window() {
  local watched=${1:-} window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --classname '^pelune$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    [ -n "$watched" ] && ! kill -0 "$watched" 2>/dev/null && break
    sleep 0.1
  done
  printf '%s' "$window"
}
