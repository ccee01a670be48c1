// brep_probe offset convert: an offset primitive over a described base
// (a psurface or a trimmed face) turned into its B-rep table, summarised
// and, with --xmt, filed as a kernel body (read it with tools/kernel_list
// --mm).
#ifndef QX_TOOLS_BREP_PROBE_OFFSET_H
#define QX_TOOLS_BREP_PROBE_OFFSET_H

// 1 when argv[1] is "offset" and argv[2] "convert".
int is_offset_probe_stage(int argc, char **argv);

// 0 converted (and filed when asked), 1 the conversion or the filing
// failed, 2 a bad command line (the usage on stderr).
int run_offset_probe_stage(int argc, char **argv);

#endif
