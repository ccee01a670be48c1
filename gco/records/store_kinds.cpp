// One line per entity type code, in code order. A record family fills the
// lines of its codes (see store_kinds.h); a line left empty means the store
// neither releases, copies nor prints a record of that code. Codes 17 to 19
// are the header, relations and attribute list, handled by the store itself.
#include "gco/store/store_kinds.h"

#include "gco/store/entity_header.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"

// Maps each entity type code to the functions that handle its records, so that code holding only a
// code and an untyped pointer can release, copy, print or test a record for emptiness. The
// templates wrap the typed functions of each record family into one common form. Position is the
// key: the number in front of a line is only a comment, and a line added or dropped in the middle
// would shift all later codes onto the wrong functions. Codes may share functions, as 26 and 27
// do, and 45 uses those of 35. The table is private to this file and is read through gco_kind.
static const gco_kind_ops k_kinds[GCO_TYPE_LIMIT] = {
    /*  0 UNKNOWN         */ {},
    /*  1 POINT           */
    {gco_release_as<point, free_point>, gco_copy_as<point, qx_copy_point>, gco_print_as<const point *, print_point>,
     [](const void *) { return 0; }},
    /*  2 CONIC           */
    {gco_release_as<conic, free_conic>, gco_copy_as<conic, copy_conic>, gco_print_as<const conic *, print_conic>,
     [](const void *r) { return !r || !static_cast<const conic *>(r)->type ? 1 : 0; }},
    /*  3 STRING          */
    {gco_release_as<string, free_string>, gco_copy_as<string, copy_string>, gco_print_as<const string *, print_string>,
     [](const void *r) { return !r || !static_cast<const string *>(r)->nsections ? 1 : 0; }},
    /*  4 TEXT            */
    {gco_release_as<text, free_text>, gco_copy_as<text, copy_text>, gco_print_as<const text *, print_text>,
     [](const void *r) { return r ? 0 : 1; }},
    /*  5 DESIGN_INSTANCE */ {},
    /*  6 PCURVE          */
    {gco_release_as<pcurve, free_pcurve>, gco_copy_as<pcurve, copy_pcurve>, gco_print_as<const pcurve *, print_pcurve>,
     [](const void *r) { return !r || !static_cast<const pcurve *>(r)->points ? 1 : 0; }},
    /*  7 PSURFACE        */
    {gco_release_as<psurface, free_psurface>, gco_copy_as<psurface, copy_psurface>,
     gco_print_as<const psurface *, print_psurface>, psurface_without_content},
    /*  8 TCYLINDER       */
    {gco_release_as<tcylinder, free_tcylinder>, gco_copy_as<tcylinder, copy_tcylinder>,
     gco_print_as<const tcylinder *, print_tcylinder>, tcylinder_without_content},
    /*  9 SREVOLUTION     */
    {gco_release_as<srevolution, free_srevolution>, gco_copy_as<srevolution, copy_srevolution>,
     gco_print_as<const srevolution *, print_srevolution>, srevolution_without_content},
    /* 10 RSURFACE        */
    {gco_release_as<rsurface, free_rsurface>, gco_copy_as<rsurface, copy_rsurface>,
     gco_print_as<const rsurface *, print_rsurface>, rsurface_without_content},
    /* 11 DIMENSION       */
    {gco_release_as<dimension, free_dimension>, gco_copy_as<dimension, copy_dimension>,
     gco_print_as<const dimension *, print_dimension>, nullptr},
    /* 12 COMPLEX         */ {},
    /* 13 DESIGN          */
    {gco_release_as<design, free_design>, gco_copy_as<design, copy_design>, nullptr, gco_record_without_name<design>},
    /* 14 DRAWING         */
    {gco_release_as<drawing, free_drawing>, gco_copy_as<drawing, copy_drawing>,
     gco_print_as<const drawing *, print_drawing>, gco_record_without_name<drawing>},
    /* 15 VIEW            */
    {gco_release_as<view, free_view>, gco_copy_as<view, copy_view>, gco_print_as<const view *, print_view>,
     gco_record_without_name<view>},
    /* 16 ESPACE          */
    {gco_release_as<espace, free_espace>, gco_copy_as<espace, copy_espace>, gco_print_as<const espace *, print_espace>,
     gco_record_without_name<espace>},
    /* 17 ENTITY_HEADER   */ {},
    /* 18 RELATIONS       */ {},
    /* 19 ATTRIBUTES      */ {},
    /* 20 GENERATOR       */ {},
    /* 21 HENTITY         */ {},
    /* 22 PLANE           */
    {gco_release_as<plane, free_plane>, gco_copy_as<plane, copy_plane>, gco_print_as<const plane *, print_plane>,
     nullptr},
    /* 23 VERTEX          */
    {gco_release_as<vertex, free_vertex>, gco_copy_as<vertex, copy_vertex>, gco_print_as<const vertex *, print_vertex>,
     nullptr},
    /* 24 EDGE            */
    {gco_release_as<edge, free_edge>, gco_copy_as<edge, copy_edge>, gco_print_as<const edge *, print_edge>, nullptr},
    /* 25 FACE            */
    {gco_release_as<face, free_face>, gco_copy_as<face, copy_face>, gco_print_as<const face *, print_face>, nullptr},
    /* 26 BREPSOL         */
    {gco_release_as<brep, free_bsolid>, nullptr, gco_print_as<const brep *, print_brep>, nullptr},
    /* 27 OPENSOL         */
    {gco_release_as<brep, free_bsolid>, nullptr, gco_print_as<const brep *, print_brep>, nullptr},
    /* 28 FCETSOL         */
    {gco_release_as<fsol, free_fsol>, gco_copy_as<fsol, copy_fsol>, gco_print_as<const fsol *, print_fsol_record>,
     nullptr},
    /* 29 PRIMSOL         */ {gco_release_as<psol, free_psol>, gco_copy_as<psol, copy_psol>, nullptr, nullptr},
    /* 30 CSGSOL          */ {gco_release_as<csol, free_csol>, gco_copy_as<csol, copy_csol>, nullptr, nullptr},
    /* 31 CYLINDER        */
    {gco_release_as<cylinder, free_cylinder>, gco_copy_as<cylinder, copy_cylinder>,
     gco_print_as<const cylinder *, print_cylinder>, nullptr},
    /* 32 CONE            */
    {gco_release_as<cone, free_cone>, gco_copy_as<cone, copy_cone>, gco_print_as<const cone *, print_cone>, nullptr},
    /* 33 SPHERE          */
    {gco_release_as<sphere, free_sphere>, gco_copy_as<sphere, copy_sphere>, gco_print_as<const sphere *, print_sphere>,
     nullptr},
    /* 34 TORUS           */
    {gco_release_as<torus, free_torus>, gco_copy_as<torus, copy_torus>, gco_print_as<const torus *, print_torus>,
     nullptr},
    /* 35 DETAIL          */
    {gco_release_as<detail, free_detail>, gco_copy_as<detail, copy_detail>, gco_print_as<const detail *, print_detail>,
     nullptr},
    /* 36 DITTO           */
    {gco_release_as<ditto, free_ditto>, gco_copy_as<ditto, copy_ditto>, gco_print_as<const ditto *, print_ditto>,
     nullptr},
    /* 37 DIMENSION2      */
    {gco_release_as<dimension2, free_dimension2>, gco_copy_as<dimension2, copy_dimension2>,
     gco_print_as<const dimension2 *, print_dimension2>, nullptr},
    /* 38 X_HATCH         */
    {gco_release_as<xhatch, free_xhatch>, gco_copy_as<xhatch, copy_xhatch>, gco_print_as<const xhatch *, print_xhatch>,
     nullptr},
    /* 39 CST             */
    {gco_release_as<cst, free_cst>, gco_copy_as<cst, copy_cst>, gco_print_as<const cst *, print_cst>, nullptr},
    /* 40 CONSTRAINT      */
    {gco_release_as<gco_constraint, free_gco_constraint>, gco_copy_as<gco_constraint, copy_constraint>, nullptr,
     nullptr},
    /* 41 SKETCH          */ {gco_release_as<sketch, free_sketch>, gco_copy_as<sketch, copy_sketch>, nullptr, nullptr},
    /* 42 EXPRESSION      */
    {gco_release_as<expression, free_expression>, gco_copy_as<expression, copy_expression>, nullptr, nullptr},
    /* 43 (none)          */ {},
    /* 44 COMP_CRV        */
    {gco_release_as<comp_crv, free_comp_crv>, gco_copy_as<comp_crv, copy_comp_crv>,
     gco_print_as<const comp_crv *, print_comp_crv>, nullptr},
    /* 45 GROUP           */ {gco_release_as<detail, free_detail>, gco_copy_as<detail, copy_detail>, nullptr, nullptr},
    /* 46 VIEW_3D         */
    {gco_release_as<view_3d, free_view_3d>, gco_copy_as<view_3d, copy_view_3d>,
     gco_print_as<const view_3d *, print_view_3d>, gco_record_without_name<view_3d>},
    /* 47 FSOL2           */
    {gco_release_as<fsol2, free_fsol2>, gco_copy_as<fsol2, copy_fsol2>, gco_print_as<const fsol2 *, print_fsol2>,
     nullptr},
    /* 48 MATERIAL        */
    {gco_release_as<material, free_material>, gco_copy_as<material, copy_material>,
     gco_print_as<const material *, print_material>, gco_record_without_name<material>},
};

const gco_kind_ops *gco_kind(int type)
{
    // The code indexes the array directly, so a negative one or one at or beyond GCO_TYPE_LIMIT
    // has to be turned away before the table is touched. Should the limit exceed the last line
    // written out, the remaining elements are zero-initialised like the empty lines, and such
    // codes pass this test but are caught by the next one.
    if (type < 0 || type >= GCO_TYPE_LIMIT)
        return nullptr;
    // This points into the static constant table and copies nothing, so the result stays valid for
    // the whole run, is the same for every call with that code, and must not be freed.
    const gco_kind_ops *ops = &k_kinds[type];
    // An empty line has all four pointers null, and callers get null for it just as for a code out
    // of range. One filled pointer is enough to make a code known: 29 (PRIMSOL), with only release
    // and copy, is returned, while 5, 12 and 43 give null. So do 17 to 19, which means that a null
    // result does not prove the code itself invalid. A new operation added to the structure would
    // have to join this test, or a line with only that one filled would count as empty.
    if (!ops->release && !ops->copy && !ops->print && !ops->is_empty)
        return nullptr;
    return ops;
}
