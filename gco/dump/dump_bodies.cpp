// The body writer of each entity type code. A code without a writer here is
// reported by the dump as unsupported and written without a body.
#include "gco/dump/dump_bodies.h"
#include "gco/dump/dump_solid_bodies.h"

#include "gco/store/entity_header.h"

namespace {
template <typename R, void (*F)(gco_file_writer *, const R *)>
void body_as(gco_file_writer *w, const void *record)
{
    F(w, static_cast<const R *>(record));
}
} // namespace

gco_body_writer gco_body_writer_of(int type)
{
    switch (type) {
    case POINT: return body_as<point, put_point>;
    case CONIC: return body_as<conic, put_conic>;
    case STRING: return body_as<string, put_string>;
    case TEXT: return body_as<text, put_text>;
    case PCURVE: return body_as<pcurve, put_pcurve>;
    case PSURFACE: return body_as<psurface, put_psurface>;
    case TCYLINDER: return body_as<tcylinder, put_tcylinder>;
    case SREVOLUTION: return body_as<srevolution, put_srevolution>;
    case RSURFACE: return body_as<rsurface, put_rsurface>;
    case PLANE: return body_as<plane, put_plane>;
    case VERTEX: return body_as<vertex, put_vertex>;
    case EDGE: return body_as<edge, put_edge>;
    case FACE: return body_as<face, put_face>;
    case BREPSOL:
    case OPENSOL: return body_as<brep, put_brep>;
    case CYLINDER: return body_as<cylinder, put_cylinder>;
    case CONE: return body_as<cone, put_cone>;
    case SPHERE: return body_as<sphere, put_sphere>;
    case TORUS: return body_as<torus, put_torus>;
    case COMP_CRV: return body_as<comp_crv, put_comp_crv>;
    case DESIGN: return body_as<design, put_design>;
    case DRAWING: return body_as<drawing, put_drawing>;
    case VIEW: return body_as<view, put_view>;
    case ESPACE: return body_as<espace, put_espace>;
    case DETAIL:
    case GROUP: return body_as<detail, put_detail>;
    case DITTO: return body_as<ditto, put_ditto>;
    case DIMENSION2: return body_as<dimension2, put_dimension2>;
    case X_HATCH: return body_as<xhatch, put_xhatch>;
    case VIEW_3D: return body_as<view_3d, put_view_3d>;
    case FCETSOL: return body_as<fsol, put_fsol>;
    case PRIMSOL: return body_as<psol, put_psol>;
    case CSGSOL: return body_as<csol, put_csol>;
    case CST: return body_as<cst, put_cst>;
    case CONSTRAINT: return body_as<gco_constraint, put_constraint>;
    case SKETCH: return body_as<sketch, put_sketch>;
    case EXPRESSION: return body_as<expression, put_expression>;
    case FSOL2: return body_as<fsol2, put_fsol2>;
    case MATERIAL: return body_as<material, put_material>;
    default: return nullptr;
    }
}
