// solidconv361: the GCO-to-Parasolid converter that the NX writer starts
// for each solid it files as a GCO dump.
//   solidconv361 GCO_FILE STEM progress_file PROGRESS_FILE [option words]
#include "parasolid/convert/solid_converter.h"

int main(int argc, char **argv) { return run_solid_converter(argc, argv); }
