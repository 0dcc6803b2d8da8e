#!/bin/sh
# Stands in for the exporter of the old database: copies the tables kept in
# "tabulky" beside the database into the folder it is given. Beside the
# database it leaves "args" (its arguments, one per line) and "pid" (its
# process number); a file "exit" there makes it end with the code it holds,
# "sleep" makes it wait that many seconds first.
db=$1
out=$2
dir=$(dirname "$db")
printf '%s\n' "$@" > "$dir/args"
echo $$ > "$dir/pid"
if [ -f "$dir/sleep" ]; then
    sleep "$(cat "$dir/sleep")"
fi
if [ -f "$dir/exit" ]; then
    exit "$(cat "$dir/exit")"
fi
[ -f "$db" ] || exit 5
cp "$dir"/tabulky/*.Txt "$out"/ || exit 4
exit 0
