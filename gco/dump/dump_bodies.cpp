// The body of each entity type code: its writer and its reader side by
// side in one table, and the check every body writer starts with. A code
// without a body here is reported by the dump as unsupported and written
// without a body, and kept as type 0 when a file is read.
#include "gco/dump/dump_bodies.h"
#include "gco/dump/dump_solid_bodies.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"

int gco_dump_record_present(gco_file_writer *w, const void *record, const char *kind)
{
    if (w->status != 0)
        return 0;
    if (!record) {
        progress_error("Error - gco dump: %s record missing\n", kind);
        w->status = -1;
        return 0;
    }
    return 1;
}

namespace {

struct body_kind {
    int type;
    gco_body_writer put;
    gco_body_reader get;
};

// A detail and a group share their body; the reader of each makes the
// record of its own type.
const body_kind k_body_kinds[] = {
    {POINT, gco_body_as<point, put_point>, get_point},
    {CONIC, gco_body_as<conic, put_conic>, get_conic},
    {STRING, gco_body_as<string, put_string>, get_string},
    {TEXT, gco_body_as<text, put_text>, get_text},
    {PCURVE, gco_body_as<pcurve, put_pcurve>, get_pcurve},
    {PSURFACE, gco_body_as<psurface, put_psurface>, get_psurface},
    {TCYLINDER, gco_body_as<tcylinder, put_tcylinder>, get_tcylinder},
    {SREVOLUTION, gco_body_as<srevolution, put_srevolution>, get_srevolution},
    {RSURFACE, gco_body_as<rsurface, put_rsurface>, get_rsurface},
    {PLANE, gco_body_as<plane, put_plane>, get_plane},
    {VERTEX, gco_body_as<vertex, put_vertex>, get_vertex},
    {EDGE, gco_body_as<edge, put_edge>, get_edge},
    {FACE, gco_body_as<face, put_face>, get_face},
    {BREPSOL, gco_body_as<brep, put_brep>, get_brep},
    {OPENSOL, gco_body_as<brep, put_brep>, get_brep},
    {CYLINDER, gco_body_as<cylinder, put_cylinder>, get_cylinder},
    {CONE, gco_body_as<cone, put_cone>, get_cone},
    {SPHERE, gco_body_as<sphere, put_sphere>, get_sphere},
    {TORUS, gco_body_as<torus, put_torus>, get_torus},
    {COMP_CRV, gco_body_as<comp_crv, put_comp_crv>, get_comp_crv},
    {DESIGN, gco_body_as<design, put_design>, get_design},
    {DRAWING, gco_body_as<drawing, put_drawing>, get_drawing},
    {VIEW, gco_body_as<view, put_view>, get_view},
    {ESPACE, gco_body_as<espace, put_espace>, get_espace},
    {DETAIL, gco_body_as<detail, put_detail>, get_detail},
    {GROUP, gco_body_as<detail, put_detail>, get_group},
    {DITTO, gco_body_as<ditto, put_ditto>, get_ditto},
    {DIMENSION, gco_body_as<dimension, put_dimension>, get_dimension},
    {DIMENSION2, gco_body_as<dimension2, put_dimension2>, get_dimension2},
    {X_HATCH, gco_body_as<xhatch, put_xhatch>, get_xhatch},
    {VIEW_3D, gco_body_as<view_3d, put_view_3d>, get_view_3d},
    {FCETSOL, gco_body_as<fsol, put_fsol>, get_fsol},
    {PRIMSOL, gco_body_as<psol, put_psol>, get_psol},
    {CSGSOL, gco_body_as<csol, put_csol>, get_csol},
    {CST, gco_body_as<cst, put_cst>, get_cst},
    {CONSTRAINT, gco_body_as<gco_constraint, put_constraint>, get_constraint},
    {SKETCH, gco_body_as<sketch, put_sketch>, get_sketch},
    {EXPRESSION, gco_body_as<expression, put_expression>, get_expression},
    {FSOL2, gco_body_as<fsol2, put_fsol2>, get_fsol2},
    {MATERIAL, gco_body_as<material, put_material>, get_material},
};

const body_kind *body_kind_of(int type)
{
    for (const body_kind &k : k_body_kinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

}  // namespace

gco_body_writer gco_body_writer_of(int type)
{
    const body_kind *k = body_kind_of(type);
    return k ? k->put : nullptr;
}

gco_body_reader gco_body_reader_of(int type)
{
    const body_kind *k = body_kind_of(type);
    return k ? k->get : nullptr;
}
