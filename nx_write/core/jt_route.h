// The viewer route: instead of an NX part, the whole store is filed as a
// binary GCO dump beside the output and the installation's ZYM->JT script
// turns it into a JT file of the same name.
#ifndef QX_NX_WRITE_JT_ROUTE_H
#define QX_NX_WRITE_JT_ROUTE_H

struct gco_block;

// Files the store as name.zym (name_jjtt.zym when that exists; a final
// ".prt" of the name is dropped), runs the script to write name.jt and
// removes the dump unless QXC_RETAIN_GCO is set. 0, or -1 when the dump
// name is taken twice, the script fails or the dump cannot be removed.
int write_jt_via_converter(const char *name, gco_block *block);

// Runs $QX_INST/bin/zym_jt.cmd on the dump and copies the script's
// progress file into the run's own. 0 when the script ran and ended with
// code 0, else -1 (the run's error indicator is then set).
int run_jt_converter(const char *input, const char *output);

#endif
