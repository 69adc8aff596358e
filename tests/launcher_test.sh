#!/bin/sh
# The launcher of the installed program: the first start makes ~/Delegacje with the delivered
# database, conf.txt without a line break, the templates and backup/, and starts the program there;
# a later start overwrites nothing the user has.
#   launcher_test.sh LAUNCHER
set -eu
launcher="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/share/frm" "$tmp/lib/second" "$tmp/home"
printf 'baza' > "$tmp/share/DELEGACJA.GDB"
printf 'szablon' > "$tmp/share/frm/1.fr3"
for program in "$tmp/lib/delegacje" "$tmp/lib/second/delegacje"; do
  printf '#!/bin/sh\necho "%s w $(pwd)" > "$DELEGACJE_HOME/started"\n' "$program" > "$program"
  chmod +x "$program"
done
cp "$launcher" "$tmp/delegacje"
cp "$launcher" "$tmp/delegacje-druga"
export DELEGACJE_SHARE="$tmp/share" DELEGACJE_LIB="$tmp/lib" DELEGACJE_HOME="$tmp/home/Delegacje"
fail() { echo "FAIL: $*"; exit 1; }

"$tmp/delegacje"
work="$DELEGACJE_HOME"
[ "$(cat "$work/DELEGACJA.GDB")" = "baza" ] || fail "database not copied"
[ "$(cat "$work/conf.txt")" = "DELEGACJA.GDB" ] || fail "conf.txt"
[ "$(wc -c < "$work/conf.txt")" -eq 13 ] || fail "conf.txt has a line break"
[ -f "$work/frm/1.fr3" ] && [ -d "$work/backup" ] || fail "frm/ or backup/ missing"
[ "$(cat "$work/started")" = "$tmp/lib/delegacje w $work" ] || fail "not started in the working folder: $(cat "$work/started")"

# The user's own data stays as it is; a template that is new in the package is added.
printf 'moje dane' > "$work/DELEGACJA.GDB"
printf 'serwer:/baza.gdb' > "$work/conf.txt"
printf 'moj szablon' > "$work/frm/1.fr3"
printf 'nowy' > "$tmp/share/frm/9.fr3"
"$tmp/delegacje-druga"
[ "$(cat "$work/DELEGACJA.GDB")" = "moje dane" ] || fail "database overwritten"
[ "$(cat "$work/conf.txt")" = "serwer:/baza.gdb" ] || fail "conf.txt overwritten"
[ "$(cat "$work/frm/1.fr3")" = "moj szablon" ] || fail "template overwritten"
[ "$(cat "$work/frm/9.fr3")" = "nowy" ] || fail "new template not added"
[ "$(cat "$work/started")" = "$tmp/lib/second/delegacje w $work" ] || fail "second build not started"
echo "launcher: ok"
