#!/usr/bin/env bash
# Builds the program and starts it in the working folder run/ (made on first use: the delivered
# DELEGACJA.GDB, conf.txt naming it, frm/ and backup/). An existing database is never replaced.
#   --demo    on first use, fill the new database with demo employees, cars, trips and invoices
#   --second  start the second build (build/second/delegacje)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
work="$root/run"
mkdir -p "$work/frm" "$work/backup"
if [ ! -f "$work/DELEGACJA.GDB" ]; then
  cp "$root/build/DELEGACJA.GDB" "$work/DELEGACJA.GDB"
  if [[ " $* " == *" --demo "* ]]; then
    "$root/build/delegacje-db" demo "$work/DELEGACJA.GDB"
  fi
fi
# conf.txt holds the database name exactly, without a line break.
[ -f "$work/conf.txt" ] || printf '%s' "DELEGACJA.GDB" > "$work/conf.txt"
cp -rn "$root/frm/." "$work/frm/" 2>/dev/null || true
cd "$work"
program="$root/build/delegacje"
[[ " $* " == *" --second "* ]] && program="$root/build/second/delegacje"
exec "$program"
