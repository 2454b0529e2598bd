#!/usr/bin/env bash
# The training runs of the profile-guided build: the light and the heavy benchmark case, smaller,
# each solved on one thread and on two. The profile of earlier runs is removed first.
# Usage: bench/pgo_train.sh BUILD/korvel PROFILE_FOLDER
set -euo pipefail
korvel=$(realpath "$1")
profile=$2
here=$(dirname "$(realpath "$0")")
rm -rf "$profile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_case.py" "$work/light" 200000
python3 "$here/make_case.py" --heavy "$work/heavy" 200000
for c in light heavy; do
  for s in 0 1; do
    (cd "$work/$c" && KORVEL_ESPECULACAO=$s "$korvel" >/dev/null)
  done
done
# The light case as the run chooses, the most common run.
(cd "$work/light" && "$korvel" >/dev/null)
