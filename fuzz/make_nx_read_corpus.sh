#!/bin/bash
# Writes the seeds of the NX reader's fuzz walk: the example parts of
# make_example_part that reach the readers after the part file (features
# and their history, sketches, extrusions of sections, datums, body
# features, drawings and drawing views, model views, lightweight
# sections, and the PMI example with GD&T: notes, dimensions, datums,
# targets, frames and sizes), each with the parts it names beside it.
#   make_nx_read_corpus.sh <make_example_part> <directory>
set -e
tool="$1"
dir="$2"
if [ -z "$tool" ] || [ -z "$dir" ]; then
    echo "usage: make_nx_read_corpus.sh <make_example_part> <directory>" >&2
    exit 2
fi
rm -rf "$dir"
mkdir -p "$dir"
for kind in history sketch extrude datums body-features extract drawings drawing-views views sections gdt; do
    "$tool" --"$kind" "$dir/$kind.prt" > /dev/null
done
