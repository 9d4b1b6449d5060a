# shellcheck shell=bash
# A private X session for scripts that run the viewer on a screen of their own: an X server (Xvfb)
# on a free display, a window manager if asked for, and one clean-up at exit. Sourced, not run:
#
#   source "$root/scripts/lib/xsession.sh"
#   xsession_start [--screen WIDTHxHEIGHTxDEPTH] [--wm NAME]
#   xsession_open TITLE PROGRAM [ARG...]  # started and tracked; returns once its window shows
#   some_program & xsession_track $!      # stopped at exit like the server
#   xsession_stop "$pid"                  # or now, and waited for
#   ... "$xsession_work"/...              # a scratch directory, removed at exit
#
# xsession_start exports DISPLAY and unsets QT_QPA_PLATFORM, so Qt programs started afterwards
# show their windows there. At exit, whether normal, on an error or on SIGINT, SIGTERM or SIGHUP,
# every process tracked here is stopped, newest first, and the scratch directory is removed; a
# script that sources this file leaves the EXIT trap to it.

xsession_pids=()
xsession_work=$(mktemp -d)

# The command that starts a window manager known by NAME; any other NAME is run as it is.
xsession_wm_command() {
  case $1 in
    openbox) echo openbox --sm-disable ;;  # no session manager to register with
    *) echo "$1" ;;
  esac
}

xsession_fail() {
  echo "xsession: $*" >&2
  exit 1
}

xsession_track() { xsession_pids+=("$@"); }

# Stops one process now: SIGTERM, then SIGKILL if it is still there after 5 s; reaps it.
xsession_stop() {
  local pid=$1 tries
  if jobs -p | grep -qx "$pid"; then  # still our running child, not a number reused since
    kill "$pid" 2>/dev/null || true
    for ((tries = 0; tries < 50; tries++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  local kept=() other
  for other in "${xsession_pids[@]}"; do [[ $other == "$pid" ]] || kept+=("$other"); done
  xsession_pids=("${kept[@]}")
}

xsession_cleanup() {
  local i
  for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do xsession_stop "${xsession_pids[i]}"; done
  rm -rf "$xsession_work"
}
trap xsession_cleanup EXIT
# A signal ends the script through the EXIT trap, with the shell's usual status for it.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits until the window manager has taken the screen: an EWMH window manager names its check
# window on the root, and the check window names itself.
xsession_wait_for_wm() {
  local pid=$1 name=$2 tries check self
  for ((tries = 0; tries < 200; tries++)); do
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
      awk '/window id/ {print $NF}')
    if [[ -n $check ]]; then
      self=$(xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        awk '/window id/ {print $NF}')
      [[ $self == "$check" ]] && return 0
    fi
    kill -0 "$pid" 2>/dev/null ||
      xsession_fail "$name ended at start: $(tail -n 20 "$xsession_work/wm.log")"
    sleep 0.1
  done
  xsession_fail "$name did not take the screen within 20 s: $(tail -n 20 "$xsession_work/wm.log")"
}

xsession_start() {
  local screen=1280x1024x24 wm=""
  while (($# > 0)); do
    case $1 in
      --screen) screen=$2; shift 2 ;;
      --wm) wm=$2; shift 2 ;;
      *) xsession_fail "unknown option $1" ;;
    esac
  done

  # Xvfb picks a free display itself and writes its number to fd 3. -noreset: the server would
  # otherwise reset whenever its last client leaves, which skews start-up times.
  local display_file=$xsession_work/display tries
  : >"$display_file"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$display_file" \
    >"$xsession_work/xvfb.log" 2>&1 &
  local xvfb=$!
  xsession_track "$xvfb"
  # It compiles its keymap first; on a busy machine that alone can take seconds.
  for ((tries = 0; tries < 200; tries++)); do
    [[ $(wc -l <"$display_file") -ge 1 ]] && break
    kill -0 "$xvfb" 2>/dev/null ||
      xsession_fail "Xvfb ended at start: $(tail -n 20 "$xsession_work/xvfb.log")"
    sleep 0.1
  done
  [[ $(wc -l <"$display_file") -ge 1 ]] ||
    xsession_fail "Xvfb gave no display within 20 s: $(tail -n 20 "$xsession_work/xvfb.log")"
  DISPLAY=:$(head -n1 "$display_file")
  export DISPLAY
  unset QT_QPA_PLATFORM

  if [[ -n $wm ]]; then
    local command
    read -r -a command <<<"$(xsession_wm_command "$wm")"
    "${command[@]}" >"$xsession_work/wm.log" 2>&1 &
    local manager=$!
    xsession_track "$manager"
    xsession_wait_for_wm "$manager" "$wm"
  fi
}

# Starts PROGRAM, tracked, with its standard error in the scratch directory, and waits up to 10 s
# for a visible window whose name contains TITLE. Sets xsession_program (its process id) and
# xsession_window (the window's id).
xsession_open() {
  local title=$1
  shift
  local name log
  name=$(basename "$1")
  log=$xsession_work/$name.log
  "$@" 2>"$log" &
  xsession_program=$!
  xsession_track "$xsession_program"
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xsession_window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1) || true
    [[ -n $xsession_window ]] && return 0
    kill -0 "$xsession_program" 2>/dev/null ||
      xsession_fail "$name ended before its window showed: $(tail -n 20 "$log")"
    sleep 0.1
  done
  xsession_fail "$name showed no window \"$title\" within 10 s: $(tail -n 20 "$log")"
}
