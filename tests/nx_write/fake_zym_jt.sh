#!/bin/sh
# Stands in for the installation's ZYM->JT converter script (zym_jt.cmd) in
# the tests of the viewer route. It records its words (its own path first)
# one per line in zym_jt_args.txt and the first 8 bytes of its input in
# zym_jt_input.txt, both in the folder above its own (the fake
# installation), writes a
# progress file with three per-entity "gco id " lines, writes the JT file
# and ends with the exit code in FAKE_ZYM_EXIT (0 when unset).
#   FAKE_ZYM_NO_PROGRESS  set: no progress file is written
#   FAKE_ZYM_LONG_LINE    a number: one progress line of that many 'x'
#   FAKE_ZYM_TRAILING     set: the "gco id " lines end the progress file
inst=$(dirname "$0")/..
printf '%s\n' "$0" > "$inst/zym_jt_args.txt"
for word in "$@"; do
    printf '%s\n' "$word" >> "$inst/zym_jt_args.txt"
done
head -c 8 "$1" > "$inst/zym_jt_input.txt" 2>/dev/null

out=""
progress=""
previous=""
for word in "$@"; do
    case "$previous" in
        -o) out=$word ;;
        progress_file) progress=$word ;;
    esac
    previous=$word
done

if [ -z "$FAKE_ZYM_NO_PROGRESS" ] && [ -n "$progress" ]; then
    {
        echo "ZYM->JT : reading $1"
        echo "READ : gco id 0 type 1"
        echo "READ : gco id 1 type 1"
        echo "READ : gco id 2 type 4"
        if [ -z "$FAKE_ZYM_TRAILING" ]; then
            echo "ZYM->JT : 3 entities tessellated"
            if [ -n "$FAKE_ZYM_LONG_LINE" ]; then
                head -c "$FAKE_ZYM_LONG_LINE" /dev/zero | tr '\0' 'x'
                echo
            fi
            echo "READ : gco id 3 type 1 (after the count)"
            echo "ZYM->JT : JT file written"
        fi
    } > "$progress"
fi
if [ -n "$out" ]; then
    echo "fake JT of $1" > "$out"
fi
exit "${FAKE_ZYM_EXIT:-0}"
