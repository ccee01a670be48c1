// CSG UNTIL operations rewritten before the NX writer rebuilds CSG solids
// as features: NX has no "up to these faces" primitive. A cylinder that
// runs up to a plane across its axis and is subtracted becomes a hole
// feature; another cylinder is made a prism so that it can be trimmed; a
// prism that runs up to faces goes straight into the boolean that used it.
#ifndef QX_BREP_CHECK_CSG_UNTILS_H
#define QX_BREP_CHECK_CSG_UNTILS_H

struct gco_block;

// CSG operation codes this pass reads and writes.
enum { CSG_OP_SUBTRACT = 3, CSG_OP_UNTIL = 20, CSG_OP_ADD_HOLE = 100 };

// Every live CSG solid of the store in entry order; diag 1 writes the
// "<FEAT> : " lines at the debug level. Returns the number of solids whose
// conversion failed (0 when all succeeded or there is none).
int convert_csg_untils(gco_block *block, int diag);

// One CSG solid, its operations rewritten in place. 0, or the failed
// status of the store growth (the record is then unchanged) or of the last
// cylinder that could not be made a prism (the scan goes on after it).
int convert_csg_solid_untils(gco_block *block, int index, int diag);

// "  " and the local date and time (asctime form, ending in a newline) at
// the information level.
void print_current_time(void);

#endif
