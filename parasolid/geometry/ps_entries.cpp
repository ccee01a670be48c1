// Store entries into kernel geometry, and the tag-map line.
#include "parasolid/geometry/ps_entries.h"

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/store/store.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_surfaces.h"
#include "parasolid/geometry/ps_swept_surfaces.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies a kind word into the caller's buffer, or does nothing when the caller passes null because
// it does not want the word. PS_KIND_WORD_SIZE is just enough for the longest word used here:
// "cylinder" has eight letters and a terminator, nine in all. A longer new word would be cut short
// unless the constant grows too.
void set_word(char *name, const char *word)
{
    if (name != nullptr)
        std::snprintf(name, PS_KIND_WORD_SIZE, "%s", word);
}

}  // namespace

int create_ps_surface(gco_data *entries, int id, char *name, int *tag)
{
    *tag = 0;
    const gco_data &e = entries[id];
    int type = e.header != nullptr ? e.header->entity_type : 0;
    void *r = e.entity;
    // A typed entry without a record is refused here, so none of the casts in the switch receives
    // a null record.
    if (r == nullptr && type != 0) {
        set_word(name, " ");
        progress_error("Error in creation of unsupported surface type %d\n", type);
        return type;
    }
    switch (type) {
    case PSURFACE: {
        set_word(name, "psurf");
        const psurface *p = static_cast<const psurface *>(r);
        // The revolved form is tried first. Any failure falls through to the B-surface, which
        // clears the tag again and whose result is the one returned. The word stays "psurf" either
        // way.
        if (create_ps_srev_from_psurface(p, tag) == 0)
            return 0;
        return create_ps_bsurface(p, tag);
    }
    case TCYLINDER:
        set_word(name, "tcyl");
        return create_ps_tcyl(static_cast<const tcylinder *>(r), tag);
    case SREVOLUTION:
        set_word(name, "srev");
        return create_ps_srev(static_cast<const srevolution *>(r), tag);
    case RSURFACE:
        set_word(name, "rsurf");
        return create_ps_rsurf(static_cast<const rsurface *>(r), tag);
    case PLANE:
        set_word(name, "plane");
        return create_ps_plane(static_cast<const plane *>(r), tag);
    case CYLINDER:
        set_word(name, "cylinder");
        return create_ps_cylinder(static_cast<const cylinder *>(r), tag);
    case CONE:
        set_word(name, "cone");
        return create_ps_cone(static_cast<const cone *>(r), tag);
    case SPHERE:
        set_word(name, "sphere");
        return create_ps_sphere(static_cast<const sphere *>(r), tag);
    case TORUS:
        set_word(name, "torus");
        return create_ps_torus(static_cast<const torus *>(r), tag);
    default:
        set_word(name, " ");
        progress_error("Error in creation of unsupported surface type %d\n", type);
        return type;
    }
}

// Passes the sense on untouched and reduces every failure to -1, so callers cannot tell one cause
// from another by the result.
int create_ps_curve(gco_data *entries, int id, int sense, char *name, int *tag)
{
    *tag = 0;
    const gco_data &e = entries[id];
    int type = e.header != nullptr ? e.header->entity_type : 0;
    // This exit and the default branch leave name unwritten, so the caller must set it beforehand
    // if it prints the word after a failure.
    if (e.entity == nullptr)
        return -1;
    int result = -1;
    switch (type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        set_word(name, c->type == 'a' ? "arc" : "conic");
        result = create_ps_conic_curve(c, sense, tag);
        break;
    }
    case STRING:
        set_word(name, "string");
        result = create_ps_string_curve(static_cast<const string *>(e.entity), sense, tag);
        break;
    case PCURVE:
        set_word(name, "pcurve");
        result = create_ps_bcurve(static_cast<const pcurve *>(e.entity), sense, tag);
        break;
    default:
        return -1;
    }
    // A creator may answer with a kernel code, which becomes -1 here.
    return result == 0 ? 0 : -1;
}

// The map line looks only at the tag, while the closing lines look at the error first. A tag of 57
// with an error set gives a map line showing 57 and then the error line, but no INFO line.
void print_gco_tag_map(int gco_id, int he_id, int tag, int error, const char *kind)
{
    // An unterminated label would run past its buffer.
    if (strnlen(source_id_label, sizeof source_id_label) >= sizeof source_id_label)
        source_id_label[0] = '\0';
    if (translator_options.gco_tag_map) {
        // The level is saved and put back so that forcing it on for the map line does not switch
        // on later INFO output.
        int saved = g_run_log.progress_info_enabled;
        g_run_log.progress_info_enabled = 1;
        if (tag > 0)
            progress_info("GCO_TAG_MAP [%s] : GCO Id [%d] HeId [%d] PS Tag [%d]\n", kind, gco_id, he_id, tag);
        else
            progress_info("GCO_TAG_MAP [%s] : GCO Id [%d] HeId [%d] PS Tag [??]\n", kind, gco_id, he_id);
        g_run_log.progress_info_enabled = saved;
    }
    if (error != 0) {
        progress_error("Error in Parasolids write on gco id %d %s %d type %s\n", gco_id, source_id_label, he_id, kind);
    } else if (tag > 0) {
        // This text has no newline. The continuation below finishes the same line, so nothing may
        // be logged between the two calls.
        progress_write_ents("INFO : gco id %d %s %d Parasolids tag %d ", gco_id, source_id_label, he_id, tag);
        progress_continue("    ent type %s\n", kind);
    }
}
