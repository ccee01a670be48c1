// Stand-ins for the readers and services of read_pass_pending.h that are
// not built yet. Each says at debug level that it is not built, reads
// nothing and leaves the store as it was. Element readers answer with
// their failure value, so that an element the run cannot translate is
// reported and counted, never dropped silently; whole-model passes find
// nothing. Delete a stand-in when its real reader lands.
#include "catia4_read/wire/read_pass_pending.h"

#include "frame/run/run_log.h"

namespace {
void not_built(const char *what)
{
    progress_debug("DEBG : %s is not built yet\n", what);
}
}  // namespace

int RD_draft_CATIA(int, int, gco_data **, int *, int, int *, int **)
{
    not_built("The draft reader");
    return -1;
}

int read_ann_gco(int, int, int, int, double *, int, int, int, int, int, int, int *,
                 gco_data **, int *, int, int)
{
    not_built("The annotation reader");
    return -1;
}

int set_ent_bpln_catia(int, int, int, int, int *bpln)
{
    not_built("The background plane search");
    *bpln = 0;
    return 0;
}

int get_bpln_transform(int, int, double matrix[12])
{
    not_built("The background plane transform");
    for (int i = 0; i < 12; ++i)
        matrix[i] = (i % 4 == 0) ? 1.0 : 0.0;
    return -1;
}

int RD_dditto_CATIA(int, int, gco_block *, int *)
{
    not_built("The draw ditto reader");
    return -1;
}

int RD_dsymbol_CATIA(int, int, gco_block *, int *)
{
    not_built("The draw symbol reader");
    return -1;
}

int dr_cat_dpg(int, int, int, double *, int, gco_block *, int, int *)
{
    not_built("The draw point grid reader");
    return -1;
}

int dr_cat_dlg(int, int, int, double *, int, gco_block *, int, int *)
{
    not_built("The draw line grid reader");
    return -1;
}

void next_cat_draft(void *, const int *, int *next, int *end, int *ier)
{
    not_built("The draft scan");
    *next = 0;
    *end = 1;
    *ier = 0;
}

int read_csg_gco(int, int, int, const int *, int *, gco_block *, int *)
{
    not_built("The CSG solids pass");
    return 0;
}

int read_solide_gco(int, int *, gco_block *, int, int *)
{
    not_built("The exact solids pass");
    return 0;
}

int read_vol_gco(int, int *, gco_block *, int, int *)
{
    not_built("The volumes pass");
    return 0;
}

int read_skin_gco(int, int, int *, gco_block *, int, int *)
{
    not_built("The skins pass");
    return 0;
}

int RD_isol_CATIA(int, int, gco_data **, int *, int *)
{
    not_built("The isolated solid reader");
    return -1;
}

int RD_face_entity_CATIA(int, int, int, int, int *, gco_data **, int *)
{
    not_built("The face reader");
    return 1;
}

int cat_cur_body = 0;

void clear_cat_solid_face_layers(void) {}

void close_cat_surf_check_file(void) {}

int check_store_partial_degen(gco_block *, int *count)
{
    not_built("The partial degeneracy check");
    *count = 0;
    return 0;
}

void reset_cat_component_state(void) {}

int dr_cat_ditto(int, int, int, const int *, gco_block *, int *, int *, const double *, int)
{
    not_built("The ditto reader");
    return -1;
}

int dr_cat_ccv(int, int, int, int, int, int *, gco_data *)
{
    not_built("The composite curve builder");
    return -1;
}

int dr_cat_nurbs_curve(int, int, int, int, int, int, int *, int *, gco_data *)
{
    not_built("The NURBS curve builder");
    return -1;
}

int dr_cat_nurbs_surface(int, int, int, int, int, int, int *, int *, gco_data *)
{
    not_built("The NURBS surface builder");
    return -1;
}

void dr_cat_str(double *, int, int, int, int, gco_data *, int *, int *ier)
{
    not_built("The structure element builder");
    *ier = -1;
}

void dr_cat_gpr(double *, int, int, int, int, gco_data *, int *, int *ier)
{
    not_built("The GPR element builder");
    *ier = -1;
}

void dr_cat_pipe(double *, int, int, int, int, gco_data *, int *, int *ier)
{
    not_built("The pipe reader");
    *ier = -1;
}

void dr_cat_pipe_group(double *, int, int, int, int, gco_data *, int *, int *ier)
{
    not_built("The pipe group reader");
    *ier = -1;
}

int dr_cat_axis(int, int, double *, int, int, int, gco_data *)
{
    not_built("The axis builder");
    return -1;
}

int dr_cat_3d_text(int, int, int, int, int *, gco_data *, int, int, int *)
{
    not_built("The 3D text reader");
    return 0;
}

int transform_entity(gco_data *, const double *)
{
    not_built("The entity transform");
    return -1;
}

void open_feature_audit_file(void) {}

void close_feature_audit_file(void) {}
