/*
 * Makes, copies, frees and prints entity headers, and turns type codes into names. Header memory
 * comes from the store's pool: create_entity_header takes it there and free_entity_header gives it
 * back with its size, so a header must not be passed to free(). copy_entity_header builds on
 * create_entity_header and then fills in the one field the create modes do not take. Failures are
 * reported through gco_error and show to the caller as a null result.
 */
#include "gco/store/entity_header.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/gco_error.h"
#include "gco/store/store_pool.h"

const char *const gco_type_names[43] = {
    "UNKNOWN",    "POINT",         "CONIC",      "STRING",     "TEXT",      "DESIGN_INSTANCE", "PCURVE",  "PSURFACE",
    "TCYLINDER",  "SREVOLUTION",   "RSURFACE",   "DIMENSION",  "COMPLEX",   "DESIGN",          "DRAWING", "VIEW",
    "ESPACE",     "ENTITY_HEADER", "RELATIONS",  "ATTRIBUTES", "GENERATOR", "HENTITY",         "PLANE",   "VERTEX",
    "EDGE",       "FACE",          "BREPSOL",    "OPENSOL",    "FCETSOL",   "PRIMSOL",         "CSGSOL",  "CYLINDER",
    "CONE",       "SPHERE",        "TORUS",      "DETAIL",     "DITTO",     "DIMENSION2",      "X_HATCH", "CST",
    "CONSTRAINT", "SKETCH",        "EXPRESSION",
};

// Index 0 stands for code 44, so 46 gives entry 2, "VIEW_3D". The order must follow the enum.
static const char *const k_late_type_names[] = {
    "COMP_CRV", "GROUP", "VIEW_3D", "FSOL2", "MATERIAL",
};

const char *gco_type_name(int type)
{
    if (type >= 0 && type <= EXPRESSION)
        return gco_type_names[type];
    if (type >= COMP_CRV && type <= MATERIAL)
        return k_late_type_names[type - COMP_CRV];
    // Code 43 falls between the two tables and ends here, as do negative codes and codes from 49
    // on.
    return nullptr;
}

static void set_default_header(entity_header *hd, int type)
{
    hd->entity_type = (uint8_t)type;
    hd->layer_number = 0;
    hd->realm = 'm';
    hd->realm_id = 0;
    hd->status = 'y';
    hd->visible = 'y';
    hd->usage = 'n';
}

entity_header *create_entity_header(int mode, ...)
{
    entity_header *hd = (entity_header *)gco_pool_alloc_header(sizeof *hd);
    if (!hd) {
        gco_error(GCO_ALLOC_FAILED, "create_entity_header");
        return nullptr;
    }
    va_list ap;
    va_start(ap, mode);
    // The arguments after mode are read as int, because char and uint8_t are promoted in a
    // variable argument list. Their order here must match the calls.
    switch ((int16_t)mode) {
    case HEADER_DEFAULT:
        set_default_header(hd, POINT);
        break;
    // Nothing is written, so the zero fields rest on the pool handing out zeroed memory.
    // HEADER_FIELDS relies on the same for realm_id.
    case HEADER_ZERO:
        break;
    case HEADER_FIELDS:
        hd->entity_type = (uint8_t)va_arg(ap, int);
        hd->layer_number = va_arg(ap, int);
        hd->realm = (char)va_arg(ap, int);
        hd->status = (char)va_arg(ap, int);
        hd->visible = (char)va_arg(ap, int);
        hd->usage = (char)va_arg(ap, int);
        break;
    case HEADER_TYPE:
        set_default_header(hd, va_arg(ap, int));
        break;
    default:
        gco_error(GCO_BAD_CREATE_ARG, "create_entity_header");
        // The caller still gets a header, so a null check alone does not reveal a wrong mode.
        hd->entity_type = ENTITY_HEADER;
        break;
    }
    va_end(ap);
    return hd;
}

entity_header *copy_entity_header(entity_header **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_entity_header");
        return nullptr;
    }
    const entity_header *src = *address;
    entity_header *hd;
    if (src->entity_type != 0)
        hd = create_entity_header(HEADER_FIELDS, (int)src->entity_type, (int)src->layer_number, (int)src->realm,
                                  (int)src->status, (int)src->visible, (int)src->usage);
    else
        hd = create_entity_header(HEADER_ZERO);
    if (!hd) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_entity_header");
        return nullptr;
    }
    // HEADER_FIELDS has no argument for realm_id, so both branches get it here; without this a
    // drawing or view header would lose its owner.
    hd->realm_id = src->realm_id;
    return hd;
}

void free_entity_header(entity_header **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_entity_header");
        return;
    }
    gco_pool_free(*address, sizeof **address);
    *address = nullptr;
}

void print_entity_header(const entity_header *hd)
{
    if (!hd)
        return;
    progress_info("----------- GCO HEADER OBJECT STRUCTURE -----------\n");
    progress_info("<int>\t hd->entity_type = %d\n", (int)hd->entity_type);
    progress_info("<long>\t hd->layer_number = %d\n", (int)hd->layer_number);
    progress_info("<char>\t hd->realm = %c\n", hd->realm);
    progress_info("<int>\t hd->realm_id = '%d'\n", (int)hd->realm_id);
    progress_info("<char>\t hd->status = '%c'\n", hd->status);
    progress_info("<char>\t hd->visible = '%c'\n", hd->visible);
    progress_info("<char>\t hd->usage = %c\n", hd->usage);
    progress_info("---------------------- END ---------------------------\n");
}
