// The PRIMSOL record: a primitive kind and its primitive, copied and
// released by kind.
#include "gco/records/rec_psol.h"

#include <cstdarg>
#include <cstdlib>

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store_kinds.h"

namespace {

// Holds a primitive solid as a kind number plus either an owned primitive or a plain id, and
// copies and frees it by that kind. A table indexed by kind supplies the words and the two
// functions, except that a plane's functions are fetched from the store. Copying makes a new outer
// record first and then fills in its primitive, while freeing releases the primitive before the
// record that points to it. Volume and fsol kinds bypass the functions, because their union holds
// an id.
enum { KIND_PLANE = 10, KIND_VOLUME = 14, KIND_FSOL = 15, KIND_LIMIT = 32 };

// The functions take void ** so that primitives of different types fit one table. A null function
// means the row has none to call, and a null word means there is no name for that use.
struct psol_kind {
    const char *listing;
    const char *history;
    void *(*copy)(void **record);
    void (*release)(void **record);
};

// Pastes the type name into copy_ and free_, so KIND(ppipe, ...) binds copy_ppipe and free_ppipe.
// The prot rows are written out because four kinds share one type and are released through
// free_psol_body_common.
#define KIND(T, listing, history)                                               \
    {                                                                           \
        listing, history, gco_copy_as<T, copy_##T>, gco_release_as<T, free_##T> \
    }

// Kind 10's plane record is released and copied by the store's PLANE line.
const psol_kind k_kinds[KIND_LIMIT] = {
    /*  0 */ {nullptr, nullptr, nullptr, nullptr},
    /*  1 */ {"Sphere", "sphere", gco_copy_as<prot, copy_prot>, gco_release_as<prot, free_psol_body_common>},
    /*  2 */ KIND(ppipd, "Ppiped", "parallelpiped"),
    /*  3 */ {"Cylinder", "cylinder", gco_copy_as<prot, copy_prot>, gco_release_as<prot, free_psol_body_common>},
    /*  4 */ {"Cone", "cone", gco_copy_as<prot, copy_prot>, gco_release_as<prot, free_psol_body_common>},
    /*  5 */ {"Torus", "torus", gco_copy_as<prot, copy_prot>, gco_release_as<prot, free_psol_body_common>},
    /*  6 */ KIND(prswp, "Vase", "vase"),
    /*  7 */ KIND(ppipe, "Pipe", "pipe solid"),
    /*  8 */ KIND(plswp, "Prism", "prism"),
    /*  9 */ KIND(prmd, "Pyramid", "pyramid"),
    /* 10 */ {"Plane", nullptr, nullptr, nullptr},
    /* 11 */ KIND(pclos, "Close", "close solid"),
    /* 12 */ KIND(pofst, "Offset", "offset solid"),
    /* 13 */ KIND(pproj, "Project", "project solid"),
    /* 14 */ {"Volume", "volume", nullptr, nullptr},
    /* 15 */ {"Isol", "fsol", nullptr, nullptr},
    /* 16 */ KIND(phole, nullptr, "hole"),
    /* 17 */ KIND(pslot, nullptr, "slot"),
    /* 18 */ KIND(pgrve, nullptr, "groove"),
    /* 19 */ KIND(ppock, nullptr, "pocket"),
    /* 20 */ KIND(pboss, nullptr, "boss"),
    /* 21 */ KIND(ppad, nullptr, "pad"),
    /* 22 */ KIND(puser, nullptr, "user"),
    /* 23 */ KIND(pfill, nullptr, "fillet"),
    /* 24 */ KIND(pdrft, nullptr, "draft"),
    /* 25 */ KIND(pchmf, nullptr, "chamfer"),
    /* 26 */ KIND(pshll, nullptr, "shell"),
    /* 27 */ KIND(pswgd, nullptr, "sweep"),
    /* 28 */ KIND(pinst, nullptr, "instance"),
    /* 29 */ KIND(ptransf, nullptr, "transform"),
    /* 30 */ KIND(pvfll, nullptr, "variable fillet"),
    /* 31 */ KIND(pthck, nullptr, "thick"),
};
#undef KIND

// Kinds 1 to 31 have a row; 0, negatives and 32 upwards give null, which keeps the index inside
// the table.
const psol_kind *kind_of(int kind)
{
    return kind > 0 && kind < KIND_LIMIT ? &k_kinds[kind] : nullptr;
}

// The copy and release of a kind's primitive; the plane's come from the store.
void *(*copy_of(int kind))(void **)
{
    // The plane's row has null functions, so this test must come before the table lookup.
    if (kind == KIND_PLANE) {
        const gco_kind_ops *ops = gco_kind(PLANE);
        return ops ? ops->copy : nullptr;
    }
    const psol_kind *k = kind_of(kind);
    return k ? k->copy : nullptr;
}

void (*release_of(int kind))(void **)
{
    // Takes the plane's release from the same store entry as its copy, so the two stay a pair.
    if (kind == KIND_PLANE) {
        const gco_kind_ops *ops = gco_kind(PLANE);
        return ops ? ops->release : nullptr;
    }
    const psol_kind *k = kind_of(kind);
    return k ? k->release : nullptr;
}

}  // namespace

const char *psol_listing_word(int kind)
{
    // The range test also guards the array index, since this reads the table without kind_of.
    return kind >= 1 && kind <= 15 ? k_kinds[kind].listing : nullptr;
}

const char *psol_history_word(int kind)
{
    const psol_kind *k = kind_of(kind);
    return k ? k->history : nullptr;
}

psol *create_psol(int mode, ...)
{
    short m = static_cast<short>(mode);
    // Zeroed memory leaves kind 0 and a null primitive, so a default record can go straight to
    // free_psol.
    psol *rd = static_cast<psol *>(calloc(1, sizeof(psol)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_psol");
        return nullptr;
    }
    rd->ent_type = PRIMSOL;
    if (m == PSOL_FULL) {
        va_list ap;
        va_start(ap, mode);
        // The kind is stored without a range check; one outside the table first shows when the
        // lookups return null for it.
        rd->psol_type = va_arg(ap, int);
        va_end(ap);
    } else if (m != -1 && m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_psol");
    }
    return rd;
}

psol *copy_psol(psol **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_psol");
        return nullptr;
    }
    const psol *source = *address;
    // Kind 0 is rebuilt as a default record; any other kind is passed on as an int, the type
    // create_psol reads from its arguments.
    psol *rd = source->psol_type ? create_psol(PSOL_FULL, (int)source->psol_type) : create_psol(0);
    if (!rd) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_psol");
        return nullptr;
    }
    int kind = source->psol_type;
    // The union holds a number here, so it is copied as an id; following it as a pointer would
    // read an arbitrary address.
    if (kind == KIND_VOLUME || kind == KIND_FSOL) {
        rd->prim_id = source->prim_id;
        return rd;
    }
    // With no copy function, as for kind 0, the caller still gets a record of the same kind, with
    // a null primitive.
    void *(*copy)(void **) = copy_of(kind);
    if (!copy) {
        screen_print("ERROR: Primitive not set\n");
        return rd;
    }
    if (source->prim) {
        // The copier gets the address of a local pointer, so it cannot change the source record's
        // own field.
        void *prim = source->prim;
        rd->prim = copy(&prim);
        if (!rd->prim) {
            // The primitive is still null, so this frees just the outer record and sets rd to
            // null, which the return below then hands back.
            free_psol(&rd);
            gco_error(GCO_BAD_OBJECT_TYPE, "copy_psol");
        }
    }
    return rd;
}

// Null is accepted silently here, whereas copy_psol reports it.
void free_psol(psol **address)
{
    if (!address || !*address)
        return;
    psol *rd = *address;
    int kind = rd->psol_type;
    // An id must not reach a release function, so the kind is tested before the union is read as a
    // pointer.
    if (kind != KIND_VOLUME && kind != KIND_FSOL && rd->prim) {
        void (*release)(void **) = release_of(kind);
        if (release)
            release(&rd->prim);
    }
    // The record came from calloc, so it goes to free() and not to the store's pool.
    free(rd);
    *address = nullptr;
}
