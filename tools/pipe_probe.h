// The convert stages of brep_probe for pipes: a pipe primitive made from a
// described centre line, or every pipe primitive of a CATIA V4 model read
// through the reader, turned into a B-rep table, summarised and, with
// --xmt, filed as kernel bodies.
#ifndef QX_TOOLS_PIPE_PROBE_H
#define QX_TOOLS_PIPE_PROBE_H

// 1 when the arguments (argv[1] the kind, argv[2] the stage) name one of
// these stages.
int is_pipe_probe_stage(int argc, char **argv);

// Runs the stage: 0 when every conversion and the filing succeeded, 1 when
// one failed, 2 for bad arguments (with the usage on stderr).
int run_pipe_probe_stage(int argc, char **argv);

#endif
