// Stand-ins of the surface-of-revolution fixes that are not built yet.
// Each writes one debug line saying so and answers the failure its callers
// test for. Delete each when its real function lands.
#include "brep/fix/srev_pending.h"

#include "frame/log/run_log.h"

namespace {

int not_built(const char *what, int srev)
{
    progress_debug("DEBUG: The surface of revolution %s is not built yet - surface %d not fixed\n", what, srev);
    // A 0 here would tell the caller that the surface had been fixed.
    return -1;
}

}  // namespace

// Only srev is named because nothing else is read. The parameter types must still match the header
// exactly: a different list would define another overload, and calls to the declared function
// would not link.
int fix_srev_type1(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *, double)
{
    return not_built("type1 fix", srev);
}

int fix_srev_type2(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *, double)
{
    return not_built("type2 fix", srev);
}

int fix_srev_type3(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *, double)
{
    return not_built("type3 fix", srev);
}

int fix_srev_type14(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *, double)
{
    return not_built("type14 fix", srev);
}

int fix_srev_echo_type3(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *, double)
{
    return not_built("echo type3 fix", srev);
}

// From here on the functions take no trailing tolerance, unlike the coaxial ones and their echo
// above.
int fix_srev_type4(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("type4 fix", srev);
}

int fix_srev_echo_type4(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("echo type4 fix", srev);
}

int fix_srev_type5(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("type5 fix", srev);
}

int fix_srev_echo_type5(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("echo type5 fix", srev);
}

int fix_srev_type6(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("type6 fix", srev);
}

int fix_srev_echo_type6(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("echo type6 fix", srev);
}

int fix_srev_type7(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("type7 fix", srev);
}

int fix_srev_echo_type7(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("echo type7 fix", srev);
}

// Type 10 has only its echo here, with no plain counterpart beside it.
int fix_srev_echo_type10(gco_block *, int, constraint *, int srev, int, const face_data *, const edge_data *, vertex_data *)
{
    return not_built("echo type10 fix", srev);
}
