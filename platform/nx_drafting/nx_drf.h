// The drafting calls of a part's drafting data: notes made in the work
// part, font names, the part's preferences, view dependency, dimensions'
// runs and hatch lines. The data itself, and what the core asks of it, are
// in nx_drf_data.h of platform/nx_core. Private to platform/nx.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_H

#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_model.h"

#include <string>
#include <vector>

namespace nx {

// The absolute point of a point given in WCS coordinates.
void from_wcs(const Part *p, const double local[3], double out[3]);
// Where a drafting object made in the drawing display lies: the sheet view
// of the part's current drawing and an identity matrix object for its
// plane (the part's own, made once when it has none). NX_ERR_NO_DRAWING
// without a current drawing (nx_draw.cpp).
int drawing_placement(Part *part, std::string *sheet_view, Object **plane);
// Makes a drafting object of the lines in the work part (a note unless
// told otherwise), in the WCS XY plane with its origin given in WCS
// coordinates, with the part's preferences or `own`. 0 or an NX status.
int make_note(Part *p, const double origin[3], std::vector<std::string> lines, std::vector<int> kanji,
              const DraftPrefs *own, tag_t *note, int subtype = NOTE_SUBTYPE, int type = DRAFTING_TYPE);
// The font names of a font table object, or null.
std::vector<std::string> *fonts_of(const Object *obj);
// The part's own preferences (a new part's defaults: init_part_prefs).
DraftPrefs part_prefs(const Part *part);
void set_part_prefs(Part *part, const DraftPrefs &prefs);
// The view an object depends on (empty: none).
std::string view_dependency(const Object *obj);
// The value text, lines and runs of an associative dimension from its
// measure and preferences (nx_drf_dim_runs.cpp).
int build_dim_runs(const Object *obj, Note &note);
// The hatch lines of a crosshatch, four values a line relative to its
// origin in its plane. 0 or an NX status.
int hatch_lines(const Note &note, const DraftPrefs &prefs, std::vector<double> &lines);
// Whether the session knows a font name.
bool known_font(const std::string &name);

}  // namespace nx

#endif
