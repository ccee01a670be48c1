// Contour curves into kernel curves.
#include "parasolid/geometry/ps_contour_curves.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"

#include <cstdio>

namespace {

// A null kind is allowed for callers that don't want the word. The size limit means the caller's
// buffer must hold PS_KIND_WORD_SIZE characters.
void set_kind(char *kind, const char *word)
{
    if (kind != nullptr)
        std::snprintf(kind, PS_KIND_WORD_SIZE, "%s", word);
}

// An entry without a header or a record gives 0, which matches neither PCURVE nor CONIC, so both
// callers pass such an entry on to create_ps_curve.
int entry_type(const gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    return e.header != nullptr && e.entity != nullptr ? e.header->entity_type : 0;
}

// The chord of a pcurve as a line when it is straight within tol: 0 and the
// line (or the kernel's code), 1 when it is not straight.
int straight_pcurve_line(const pcurve *p, double tol, int sense, int *tag)
{
    string *chord = nullptr;
    if (simplify_string_to_line(p, tol, &chord) != 0 || chord == nullptr)
        return 1;
    // The chord is a string made for this call and is freed whether or not the line could be made.
    int result = string_to_ps_line(chord, sense, tag);
    free_string(&chord);
    return result;
}

}  // namespace

int contour_curve_to_ps_curve(gco_data *entries, int id, int sense, char *kind, int *tag)
{
    *tag = 0;
    if (entry_type(entries, id) == PCURVE) {
        conic *arc = nullptr;
        pcurve *p = static_cast<pcurve *>(entries[id].entity);
        // The tolerance is a length divided by units_factor: a factor of 25.4 gives about 0.00039.
        // When no arc fits, control drops to the general route at the end.
        if (convert_pcurve_to_arc(p, 0.01 / translator_options.units_factor, &arc) == 0 && arc != nullptr) {
            set_kind(kind, "arc");
            int result = create_ps_conic_curve(arc, sense, tag);
            free_conic(&arc);
            return result;
        }
    }
    return create_ps_curve(entries, id, sense, kind, tag);
}

int scribe_curve_to_ps_curve(gco_data *entries, int id, int sense, char *kind, int *tag)
{
    *tag = 0;
    // A hundred times tighter than the tolerance in contour_curve_to_ps_curve, so fewer pcurves
    // are taken for arcs here.
    double tol = 0.0001 / translator_options.units_factor;
    int type = entry_type(entries, id);
    if (type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(entries[id].entity);
        // Two poles of degree 1 are a line by definition, so no tolerance test is needed. This
        // must come before the chord test.
        if (p->degree == 1 && p->npoints == 2) {
            set_kind(kind, "line");
            return pcurve_to_ps_line(p, sense, tag);
        }
        int line = straight_pcurve_line(p, tol, sense, tag);
        // Only 1 means "not straight". Other values end the search, including a failure to make
        // the line, so a straight curve is never tried as an arc.
        if (line != 1) {
            set_kind(kind, "line");
            return line;
        }
        conic *arc = nullptr;
        if (convert_pcurve_to_arc(p, tol, &arc) == 0 && arc != nullptr) {
            set_kind(kind, "arc");
            // Makes the full circle directly, whereas the contour route goes through
            // create_ps_conic_curve, which may trim it to the arc.
            int result = conic_to_ps_circle(arc, sense, tag);
            free_conic(&arc);
            return result;
        }
    } else if (type == CONIC) {
        // scale_factor is the number of store units in a metre, so with 1000 the limit is a half
        // axis of 10,000,000. A smaller conic skips the conversion and rational stays null.
        const conic *c = static_cast<const conic *>(entries[id].entity);
        pcurve *rational = nullptr;
        // A conic of more than 10 km reaches beyond the modelling space: it
        // goes as its chord or its rational B-curve.
        if (c->hmajor > 10000 * translator_options.scale_factor &&
            convert_conic_to_rational_pcurve(c, &rational) == 0 && rational != nullptr) {
            int result = straight_pcurve_line(rational, tol, sense, tag);
            if (result != 1)
                set_kind(kind, "line");
            else
                result = create_ps_bcurve(rational, sense, tag);
            free_pcurve(&rational);
            return result;
        }
        // Reached when the conversion reported a failure but still left a record, which would
        // otherwise leak.
        if (rational != nullptr)
            free_pcurve(&rational);
    }
    return create_ps_curve(entries, id, sense, kind, tag);
}
