#!/bin/sh
# Takes the GCO-to-Parasolid converter's place in the solid writer's tests:
# copies the transmit file FAKE_SOLIDCONV_XMT to the output stem (in split
# form with FAKE_SOLIDCONV_SPLIT), writes a progress file with
# FAKE_SOLIDCONV_GCO_LINES "gco id " lines and a solid summary of
# FAKE_SOLIDCONV_SUMMARY ("ok", "failed", "short" or "none"), records its
# arguments one per line in FAKE_SOLIDCONV_ARGS and whether its GCO file
# existed, and exits with FAKE_SOLIDCONV_EXIT. With FAKE_SOLIDCONV_PID it
# writes its process id there once it has begun its transmit file; then
# FAKE_SOLIDCONV_HANG makes it wait for ever and FAKE_SOLIDCONV_SIGNAL end
# itself by that signal. With FAKE_SOLIDCONV_SOLIDS (store indexes), it
# answers as a "solid_files" run: each solid's lines between its begin and
# end lines, with a summary of its own and FAKE_SOLIDCONV_XMT copied to
# "<stem>_<id>.xmt_txt"; with FAKE_SOLIDCONV_FINISH k, only the first k are
# finished and the next is begun, before the hang or the signal. Those
# solids are only the ones within the "from" / "to" ranges of its words,
# when it is given ranges, as the converter takes them.
gco="$1"
stem="$2"
progress="$4"
ranges=""
previous=""
for word in "$@"; do
  case "$previous" in
  from) ranges="$ranges $word" ;;
  to) ranges="$ranges:$word" ;;
  esac
  previous="$word"
done
in_ranges() {
  [ -z "$ranges" ] && return 0
  for r in $ranges; do
    if [ "$1" -ge "${r%%:*}" ] && [ "$1" -le "${r##*:}" ]; then return 0; fi
  done
  return 1
}
if [ -n "$FAKE_SOLIDCONV_ARGS" ]; then
  : > "$FAKE_SOLIDCONV_ARGS"
  for word in "$@"; do printf '%s\n' "$word" >> "$FAKE_SOLIDCONV_ARGS"; done
  if [ -s "$gco" ]; then echo "GCO FILE PRESENT" >> "$FAKE_SOLIDCONV_ARGS"; fi
fi
{
  n=0
  while [ "$n" -lt "${FAKE_SOLIDCONV_GCO_LINES:-0}" ]; do
    echo "Reading gco id $n"
    n=$((n + 1))
  done
  echo "SOLIDCONV started"
  if [ -n "$FAKE_SOLIDCONV_SOLIDS" ]; then
    finished=0
    for id in $FAKE_SOLIDCONV_SOLIDS; do
      in_ranges "$id" || continue
      echo "SOLIDCONV solid $id begin"
      echo "INFO : Solid $id made"
      if [ -n "$FAKE_SOLIDCONV_FINISH" ] && [ "$finished" -ge "$FAKE_SOLIDCONV_FINISH" ]; then
        break
      fi
      echo " Solid Processing Summary"
      echo " --------------------------------------------------"
      echo " No. Solids     No. Successful     No. Failed"
      echo " --------------------------------------------------"
      printf ' %-14d %-18d %d\n' 1 1 0
      cp "$FAKE_SOLIDCONV_XMT" "${stem}_$id.xmt_txt"
      echo "ParaSolids file created"
      echo "SOLIDCONV solid $id end code 0"
      finished=$((finished + 1))
    done
    FAKE_SOLIDCONV_SUMMARY=none
  fi
  case "${FAKE_SOLIDCONV_SUMMARY:-ok}" in
  ok)
    echo " Solid Processing Summary"
    echo " --------------------------------------------------"
    echo " No. Solids     No. Successful     No. Failed"
    echo " --------------------------------------------------"
    printf ' %-14d %-18d %d\n' 1 1 0
    echo "ParaSolids file created" ;;
  failed)
    echo " Solid Processing Summary"
    echo " --------------------------------------------------"
    echo " No. Solids     No. Successful     No. Failed"
    echo " --------------------------------------------------"
    printf ' %-14d %-18d %d\n' 1 0 1
    echo " Failed solids"
    echo " --------------------------------------------------"
    echo " Gco Id         Faces OK           Faces Failed"
    printf ' %-14d %-18d %d\n' 0 5 1
    echo "ParaSolids file created" ;;
  short)
    echo " Solid Processing Summary"
    echo " -"
    echo " -"
    echo " -"
    echo " 1" ;;
  esac
  echo "SOLIDCONV ended"
} > "$progress"
if [ -n "$FAKE_SOLIDCONV_XMT" ]; then
  if [ -n "$FAKE_SOLIDCONV_SPLIT" ]; then
    cp "$FAKE_SOLIDCONV_XMT" "$stem-01.xmt_txt"
  else
    cp "$FAKE_SOLIDCONV_XMT" "$stem.xmt_txt"
  fi
fi
if [ -n "$FAKE_SOLIDCONV_PID" ]; then
  echo "qx-kernel-transmit 2 m" > "$stem.xmt_txt"
  echo $$ > "$FAKE_SOLIDCONV_PID.part"
  mv "$FAKE_SOLIDCONV_PID.part" "$FAKE_SOLIDCONV_PID"
fi
if [ -n "$FAKE_SOLIDCONV_SIGNAL" ]; then
  kill -s "$FAKE_SOLIDCONV_SIGNAL" $$
fi
if [ -n "$FAKE_SOLIDCONV_HANG" ]; then
  while :; do sleep 1; done
fi
exit "${FAKE_SOLIDCONV_EXIT:-0}"
