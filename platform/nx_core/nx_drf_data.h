// The drafting data of a part as the core keeps it: notes, font tables, the
// preference sets of drafting objects, the character settings and the
// creation widths by kind, and what the core asks of it (releasing it with
// the part, forgetting a deleted object's, a part's first preferences and
// font table, a note's runs for the part file and the export). Those calls'
// bodies are with the drafting (platform/nx_drafting), whose nx_drf.h holds
// the rest. Private to platform/nx.
#ifndef QX_PLATFORM_NX_CORE_NX_DRF_DATA_H
#define QX_PLATFORM_NX_CORE_NX_DRF_DATA_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nx {

const int DRAFTING_TYPE = 25;
const int FONT_TABLE_TYPE = UF_font_table_type;
const int NOTE_SUBTYPE = UF_draft_note_subtype;
const int LABEL_SUBTYPE = UF_draft_label_subtype;
const int GDT_SYMBOL_SUBTYPE = UF_draft_gdt_symbol_subtype;
const int ID_SYMBOL_SUBTYPE = UF_draft_id_symbol_subtype;
const int ASSORTED_AID_SUBTYPE = UF_draft_assorted_parts_subtype;
const int CROSSHATCH_SUBTYPE = UF_draft_crosshatch_subtype;
const int UD_SYMBOL_SUBTYPE = UF_draft_user_symbol_subtype;
const int DIMENSION_TYPE = 26;
const int ASSORTED_DIM_SUBTYPE = UF_dim_assorted_parts_subtype;
const size_t NOTE_LINES_MAX = 1000;
const size_t KANJI_CODES_MAX = 1000;

// One set of drafting preferences, as the preference calls exchange it.
struct DraftPrefs {
    int ints[UF_DRF_MPI_COUNT];
    double reals[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE];
    char diameter[UF_DRF_SYMBOL_BUFSIZE];
};

// One annotation run of a drafting object, in the object's plane (the
// rows of its matrix applied to absolute points): data type 1 lines (four
// values a segment: x1 y1 x2 y2), 2 arcs about `origin` of radius `extra`
// (two angles a segment, radians), 3 a text (`count` lines of the note
// from `first`, `extra` the text angle in degrees) or 4 an arrow at
// `origin` (`extra` its angle, radians; `form` its arrow type).
struct AnnRun {
    int type = 0;
    int form = 0;
    double origin[2] = {0, 0};
    double extra = 0;
    int first = 0;
    int count = 0;
    std::vector<double> values;
};

struct DimData;  // an associative dimension's measure (nx_drf_dims.h)
struct TabNote;  // a tabular note's table (nx_tabnot.h)

// What a note holds besides its origin (the object's values) and matrix.
struct Note {
    std::vector<std::string> lines;
    std::vector<int> kanji;    // a Kanji note's codes as given, closing 0 included
    double kanji_spacing = 0;  // and the character spacing it was made with
    std::string view;          // the view it depends on; empty: none
    uint32_t prefs = 0;        // its preference set in the part's list
    bool utf8 = false;         // made in text mode 1
    // Labels and GD&T symbols: the leader's attach type (1 an object, 2 a
    // drawing position; 0 none), its point and the text-above-leader option
    // in force when it was made.
    int leader_attach = 0;
    double leader[3] = {0, 0, 0};
    int text_above = 0;
    // ID symbols: the symbol type (1 to 10) and the leader mode (1 or 2).
    int symbol_type = 0;
    int leader_mode = 0;
    // Assorted parts, in the object's plane: arcs (five values each),
    // polylines by their segment counts (four values a segment), arrows by
    // type (x, y, angle each) and one x, y per line of `lines`.
    bool assorted = false;
    std::vector<double> arcs, segments, arrows, text_pos;
    std::vector<int> polylines, arrow_types;
    int inspection = 0;  // dimensions: the inspection type
    // Crosshatches: the boundaries as given (member counts; per member its
    // kind, 1 line or 2 arc, and its values in the plane relative to the
    // origin: a line x1 y1 x2 y2, an arc centre x y, radius, start and end
    // angle running counterclockwise). The hatch lines are its runs.
    bool hatch = false;
    std::vector<int> hatch_bounds, hatch_kinds;
    std::vector<double> hatch_curves;
    // User-defined symbols: the name, the angle (degrees), the two scale
    // lengths (part units) and the font entries (anchor code and point
    // count each; per point its pen status and x, y in font units). The
    // anchor is the object's origin; the strokes are no runs.
    bool ud = false;
    std::string ud_name;
    double ud_angle = 0, ud_length = 0, ud_height = 0;
    std::vector<int> ud_anchors, ud_counts, ud_pens;
    std::vector<double> ud_points;
    // The annotation runs, made when the object is made and when its
    // preferences change (nx_drf_runs.cpp).
    std::vector<AnnRun> runs;
    // Associative dimensions: what they measured; their value text and
    // appended texts are the lines.
    std::shared_ptr<DimData> dim;
};

struct DrfPart {
    std::map<uint32_t, Note> notes;                            // by object slot
    std::map<uint32_t, std::vector<std::string>> font_tables;  // by object slot
    // Preference sets of drafting objects, each kept once: most objects share
    // the part's preferences of the time they were made.
    std::vector<DraftPrefs> sets;
    std::unordered_map<std::string, uint32_t> set_index;
    int char_ints[UF_DRF_CHAR_INTS] = {0};
    double char_reals[UF_DRF_CHAR_REALS] = {0};
    std::map<std::pair<int, int>, int> cre_widths;          // (type, subtype -1 all) -> width
    std::map<uint32_t, std::shared_ptr<TabNote>> tabnotes;  // by object slot
};

// What the core asks of it (defined with the drafting). The drafting data
// of a part, made on first use.
DrfPart &drf_of(Part *part);
void free_drf(Part *part);
// Drops what a deleted object kept.
void drf_forget(Object *obj);
// The note of an object (a drafting object or an assorted-parts
// dimension), or null.
Note *note_of(const Object *obj);
// The part's font table, made with "blockfont" when the part has none.
Object *font_table_of(Part *part);
// The default preferences of a new part.
void init_part_prefs(Part *part);
// The index of a preference set in the part's list, added when new.
uint32_t intern_prefs(DrfPart &drf, const DraftPrefs &prefs);
// Makes the annotation runs of a drafting object or dimension from what
// it holds and its preferences (the hatch lines of a crosshatch among
// them). 0, or NX_ERR_BAD_ARGUMENT when its hatch lines cannot be drawn.
int build_runs(const Object *obj, Note &note);

}  // namespace nx

#endif
