// The drafting data of a part: notes, font tables, the preference sets of
// drafting objects, the character settings and the creation widths by kind.
// Private to platform/nx.
#ifndef QX_PLATFORM_NX_NX_DRF_H
#define QX_PLATFORM_NX_NX_DRF_H

#include "platform/nx/nx_model.h"
#include "platform/nx/uf_drf.h"

#include <map>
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
const size_t NOTE_LINES_MAX = 1000;
const size_t KANJI_CODES_MAX = 1000;

// One set of drafting preferences, as the preference calls exchange it.
struct DraftPrefs {
  int ints[UF_DRF_MPI_COUNT];
  double reals[UF_DRF_MPR_COUNT];
  char radius[UF_DRF_SYMBOL_BUFSIZE];
  char diameter[UF_DRF_SYMBOL_BUFSIZE];
};

// What a note holds besides its origin (the object's values) and matrix.
struct Note {
  std::vector<std::string> lines;
  std::vector<int> kanji;   // a Kanji note's codes as given, closing 0 included
  std::string view;         // the view it depends on; empty: none
  uint32_t prefs = 0;       // its preference set in the part's list
  bool utf8 = false;        // made in text mode 1
  // Labels and GD&T symbols: the leader's attach type (1 an object, 2 a
  // drawing position; 0 none), its point and the text-above-leader option
  // in force when it was made.
  int leader_attach = 0;
  double leader[3] = {0, 0, 0};
  int text_above = 0;
};

struct DrfPart {
  std::map<uint32_t, Note> notes;                         // by object slot
  std::map<uint32_t, std::vector<std::string>> font_tables;  // by object slot
  // Preference sets of drafting objects, each kept once: most objects share
  // the part's preferences of the time they were made.
  std::vector<DraftPrefs> sets;
  std::unordered_map<std::string, uint32_t> set_index;
  int char_ints[UF_DRF_CHAR_INTS] = {0};
  double char_reals[UF_DRF_CHAR_REALS] = {0};
  std::map<std::pair<int, int>, int> cre_widths;          // (type, subtype -1 all) -> width
};

// The drafting data of a part, made on first use.
DrfPart &drf_of(Part *part);
void free_drf(Part *part);
// Drops what a deleted object kept.
void drf_forget(Object *obj);
// The note of an object, or null.
Note *note_of(const Object *obj);
// The font names of a font table object, or null.
std::vector<std::string> *fonts_of(const Object *obj);
// The part's font table, made with "blockfont" when the part has none.
Object *font_table_of(Part *part);
// The part's own preferences and the default ones of a new part.
DraftPrefs part_prefs(const Part *part);
void set_part_prefs(Part *part, const DraftPrefs &prefs);
void init_part_prefs(Part *part);
// The index of a preference set in the part's list, added when new.
uint32_t intern_prefs(DrfPart &drf, const DraftPrefs &prefs);
// The view an object depends on (empty: none).
std::string view_dependency(const Object *obj);
// Whether the session knows a font name.
bool known_font(const std::string &name);

} // namespace nx

#endif
