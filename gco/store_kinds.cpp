// One line per entity type code, in code order. A record family fills the
// lines of its codes (see store_kinds.h); a line left empty means the store
// neither releases, copies nor prints a record of that code. Codes 17 to 19
// are the header, relations and attribute list, handled by the store itself.
#include "gco/store_kinds.h"

#include "gco/entity_header.h"

static const gco_kind_ops k_kinds[GCO_TYPE_LIMIT] = {
    /*  0 UNKNOWN         */ {},
    /*  1 POINT           */ {},
    /*  2 CONIC           */ {},
    /*  3 STRING          */ {},
    /*  4 TEXT            */ {},
    /*  5 DESIGN_INSTANCE */ {},
    /*  6 PCURVE          */ {},
    /*  7 PSURFACE        */ {},
    /*  8 TCYLINDER       */ {},
    /*  9 SREVOLUTION     */ {},
    /* 10 RSURFACE        */ {},
    /* 11 DIMENSION       */ {},
    /* 12 COMPLEX         */ {},
    /* 13 DESIGN          */ {},
    /* 14 DRAWING         */ {},
    /* 15 VIEW            */ {},
    /* 16 ESPACE          */ {},
    /* 17 ENTITY_HEADER   */ {},
    /* 18 RELATIONS       */ {},
    /* 19 ATTRIBUTES      */ {},
    /* 20 GENERATOR       */ {},
    /* 21 HENTITY         */ {},
    /* 22 PLANE           */ {},
    /* 23 VERTEX          */ {},
    /* 24 EDGE            */ {},
    /* 25 FACE            */ {},
    /* 26 BREPSOL         */ {},
    /* 27 OPENSOL         */ {},
    /* 28 FCETSOL         */ {},
    /* 29 PRIMSOL         */ {},
    /* 30 CSGSOL          */ {},
    /* 31 CYLINDER        */ {},
    /* 32 CONE            */ {},
    /* 33 SPHERE          */ {},
    /* 34 TORUS           */ {},
    /* 35 DETAIL          */ {},
    /* 36 DITTO           */ {},
    /* 37 DIMENSION2      */ {},
    /* 38 X_HATCH         */ {},
    /* 39 CST             */ {},
    /* 40 CONSTRAINT      */ {},
    /* 41 SKETCH          */ {},
    /* 42 EXPRESSION      */ {},
    /* 43 (none)          */ {},
    /* 44 COMP_CRV        */ {},
    /* 45 GROUP           */ {},
    /* 46 VIEW_3D         */ {},
    /* 47 FSOL2           */ {},
    /* 48 MATERIAL        */ {},
};

const gco_kind_ops *gco_kind(int type)
{
    if (type < 0 || type >= GCO_TYPE_LIMIT)
        return nullptr;
    const gco_kind_ops *ops = &k_kinds[type];
    if (!ops->release && !ops->copy && !ops->print && !ops->is_empty)
        return nullptr;
    return ops;
}
