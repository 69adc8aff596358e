#!/bin/sh
# Starts Delegacje in the user's working folder ~/Delegacje. On first use the folder is made with a
# copy of the delivered database, conf.txt naming it (no line break), the report templates and an
# empty backup folder; an existing folder or file is never overwritten.
# Installed as "delegacje" (the program) and "delegacje-druga" (the second build).
set -eu
share="${DELEGACJE_SHARE:-/usr/share/delegacje}"
lib="${DELEGACJE_LIB:-/usr/lib/delegacje}"
work="${DELEGACJE_HOME:-$HOME/Delegacje}"
case "$(basename "$0")" in
  *druga*) program="$lib/second/delegacje" ;;
  *) program="$lib/delegacje" ;;
esac
mkdir -p "$work/frm" "$work/backup"
[ -e "$work/DELEGACJA.GDB" ] || [ -e "$work/conf.txt" ] || { cp "$share/DELEGACJA.GDB" "$work/DELEGACJA.GDB"; chmod u+rw "$work/DELEGACJA.GDB"; }
[ -e "$work/conf.txt" ] || printf '%s' "DELEGACJA.GDB" > "$work/conf.txt"
for template in "$share"/frm/*; do
  [ -e "$work/frm/$(basename "$template")" ] || cp "$template" "$work/frm/"
done
cd "$work"
exec "$program" "$@"
