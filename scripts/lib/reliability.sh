# shellcheck shell=bash
# docs/reliability.md holds the figures of the long reliability runs kept out of scripts/test, one
# section for each script that measures them; each run replaces its own section and leaves the
# others as they are. Sourced, not run:
#
#   source "$root/scripts/lib/reliability.sh"
#   reliability_section "$root/docs/reliability.md" "Fuzzing" "$body_file"

reliability_section() {  # reliability_section <page> <section title> <file with the section's body>
  local page=$1 title=$2 body=$3 written
  if [[ ! -f $page ]]; then
    {
      echo "# Reliability"
      echo
      echo "Figures of the long runs, each section written by the script it names, each run"
      echo "replacing its own section. Nothing here is typed by hand."
    } >"$page"
  fi
  written=$(mktemp)
  awk -v title="## $title" -v body="$body" '
    function emit(  line) {
      print title
      print ""
      while ((getline line < body) > 0) print line
      close(body)
      done = 1
    }
    $0 == title { skipping = 1; emit(); next }
    skipping && /^## / { skipping = 0; print "" }
    !skipping { print }
    END { if (!done) { print ""; emit() } }' "$page" >"$written"
  cat "$written" >"$page"  # the page keeps its own permissions, not the scratch file's
  rm -f "$written"
}

reliability_machine() {  # one line: the machine the figures come from
  echo "$(nproc) x $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo); $(uname -sr)"
}
