// Selection mask state, the name lists and the per-element tests.
#include "catia4_read/file/masks.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

int ent_type_mask[ENT_TYPE_MASK_COUNT];
int layer_sel_mask[LAYER_MASK_COUNT];
int noshow_mode = 0;
int layer_filter_mode = -1;
char layer_filter_name[LAYER_FILTER_NAME_SIZE + 1];

cat_name_mask_list set_mask_list = {0, nullptr, nullptr, 1, 0, nullptr};
cat_name_mask_list tag_mask_list = {0, nullptr, nullptr, 1, 0, nullptr};
cat_name_mask_list draft_mask_list = {0, nullptr, nullptr, 0, 0, nullptr};

namespace {
// Elements the masks left out since the last report, by kind slot (the
// kind entry; exact solids, which share entry 11 with volumes, have a slot
// of their own) and by reason.
enum { LEFT_OUT_SLOTS = ENT_TYPE_MASK_COUNT + 1, SLOT_EXACT_SOLIDS = ENT_TYPE_MASK_COUNT };
enum { OUT_NOSHOW, OUT_KIND, OUT_BOTH, OUT_REASONS };
int left_out[OUT_REASONS][LEFT_OUT_SLOTS];
}  // namespace

namespace {
// Positions of the listed names: exact names by their text, names ending
// in '%' (prefixes) in the order listed.
struct name_lookup {
    std::unordered_map<std::string, int> exact;
    std::vector<int> prefixes;
};

name_lookup *lookup_of(cat_name_mask_list *list)
{
    if (!list->lookup)
        list->lookup = new (std::nothrow) name_lookup;
    return static_cast<name_lookup *>(list->lookup);
}

bool is_prefix_name(const char *name)
{
    size_t n = strlen(name);
    return n > 0 && name[n - 1] == '%';
}

// Room for one more name: the arrays double, so that a long list loads in
// linear time.
bool make_room(cat_name_mask_list *list)
{
    if (list->count < list->capacity)
        return true;
    int capacity = list->capacity < 16 ? 16 : list->capacity * 2;
    char **names = static_cast<char **>(realloc(list->names, sizeof(char *) * size_t(capacity)));
    if (names)
        list->names = names;
    int *values = static_cast<int *>(realloc(list->values, sizeof(int) * size_t(capacity)));
    if (values)
        list->values = values;
    if (!names || !values)
        return false;
    list->capacity = capacity;
    return true;
}

void add_name(cat_name_mask_list *list, const char *name, int value)
{
    if (!name)
        return;
    size_t n = strlen(name);
    while (n > 0 && (name[n - 1] == '\n' || name[n - 1] == '\r'))
        n--;
    std::string upper(name, n);
    for (char &c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    name_lookup *lookup = lookup_of(list);
    if (!lookup) {
        progress_error("Error: no memory for the mask name %s\n", upper.c_str());
        return;
    }
    auto found = lookup->exact.find(upper);
    if (found != lookup->exact.end()) {
        list->values[found->second] = value;
        return;
    }
    char *copy = strdup(upper.c_str());
    if (!copy || !make_room(list)) {
        progress_error("Error: no memory for the mask name %s\n", upper.c_str());
        free(copy);
        return;
    }
    int at = list->count;
    list->names[at] = copy;
    list->values[at] = value;
    list->count++;
    lookup->exact.emplace(std::move(upper), at);
    if (is_prefix_name(copy))
        lookup->prefixes.push_back(at);
}

void clear_list(cat_name_mask_list *list, int all_flag)
{
    for (int i = 0; i < list->count; i++)
        free(list->names[i]);
    free(list->names);
    free(list->values);
    delete static_cast<name_lookup *>(list->lookup);
    list->names = nullptr;
    list->values = nullptr;
    list->lookup = nullptr;
    list->count = 0;
    list->capacity = 0;
    list->all_flag = all_flag;
}

// The value of the first listed name that matches text; a listed name
// ending in '%' matches by prefix. -1 when none matches.
int match_name(const cat_name_mask_list *list, const char *text)
{
    const name_lookup *lookup = static_cast<const name_lookup *>(list->lookup);
    if (!lookup)
        return -1;
    int first = INT_MAX;
    auto found = lookup->exact.find(text);
    // A name ending in '%' is a prefix, not a name to match exactly.
    if (found != lookup->exact.end() && !is_prefix_name(list->names[found->second]))
        first = found->second;
    for (int at : lookup->prefixes) {
        if (at >= first)
            break;
        const char *name = list->names[at];
        if (strncmp(text, name, strlen(name) - 1) == 0) {
            first = at;
            break;
        }
    }
    return first == INT_MAX ? -1 : list->values[first];
}

int list_test(const cat_name_mask_list *list, const char *text)
{
    int value = match_name(list, text);
    if (value >= 0)
        return value;
    return list->all_flag == 0 ? 0 : 1;
}

// The identifier without its trailing blanks, cut to fit the buffer.
void trimmed(const char *text, char *buffer, size_t size)
{
    size_t n = text ? strlen(text) : 0;
    while (n > 0 && text[n - 1] == ' ')
        n--;
    if (n >= size)
        n = size - 1;
    if (n)
        memcpy(buffer, text, n);
    buffer[n] = '\0';
}

int layer_value(int layer)
{
    return (layer >= 0 && layer < LAYER_MASK_COUNT) ? layer_sel_mask[layer] : 0;
}

// The kind entry of a reader element type; -1 for the types that always
// count as selected, -2 for types no kind entry selects.
int kind_entry_of_type(int type, int kind)
{
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 20:
        return 3;
    case 21:
    case 22:
    case 23:
    case 103:
        return 4;
    case 3:
    case 24:
    case 46:
        return ENT_MASK_CURVE;
    case 4:
    case 5:
    case 47:
        return ENT_MASK_SURFACE;
    case 6:
        return 7;
    case 17:
    case 117:
        return ENT_MASK_SOLID;
    case 8:
        return 10;
    case 7:
    case 317:
        return 11;
    case 80:
    case 85:
        return 12;
    case 81:
    case 92:
        return 13;
    case 82:
    case 182:
        return 14;
    case 83:
        return 15;
    case 86:
    case 186:
        return 16;
    case 87:
    case 187:
        return 17;
    case 88:
    case 188:
        return 18;
    case 163:
        return 19;
    case 89:
        return 23;
    case 91:
    case 100:
    case 102:
        return 24;
    case 98:
        return (kind == 2 || kind == 3) ? 24 : kind == 1 ? 25 : -2;
    case 99:
        return 25;
    case 13:
    case 35:
        return 27;
    case 14:
        return 28;
    case 164:
    case 165:
        return 29;
    case 18:
        return 30;
    case 28:
    case 90:
    case 95:
        return -1;
    default:
        return -2;
    }
}
}  // namespace

void add_set_mask_cat(const char *name, int value)
{
    add_name(&set_mask_list, name, value);
}
void add_tag_mask_cat(const char *name, int value)
{
    add_name(&tag_mask_list, name, value);
}
void add_draft_mask_cat(const char *name, int value)
{
    add_name(&draft_mask_list, name, value);
}
void set_set_mask_all(int value)
{
    set_mask_list.all_flag = value;
}
void set_tag_mask_all(int value)
{
    tag_mask_list.all_flag = value;
}
void set_draft_mask_all(int value)
{
    draft_mask_list.all_flag = value;
}
void clear_set_mask_cat(void)
{
    clear_list(&set_mask_list, 1);
}
void clear_tag_mask_cat(void)
{
    clear_list(&tag_mask_list, 1);
}
void clear_draft_mask_cat(void)
{
    clear_list(&draft_mask_list, 0);
}

void reset_selection_masks_cat(void)
{
    for (int i = 0; i <= 32; i++)
        ent_type_mask[i] = MASK_ON;
    ent_type_mask[ENT_MASK_SOLID] = MASK_OFF;  // solids only when asked for
    // Curves and surfaces are bit sets of forms. NURBS elements have no
    // other reading, so leaving their bit off by default would drop them
    // from every model read without a mask file; B-spline elements are
    // still read, as plain ones, without theirs.
    ent_type_mask[ENT_MASK_CURVE] = MASK_FORM_PLAIN | MASK_FORM_NURBS;
    ent_type_mask[ENT_MASK_SURFACE] = MASK_FORM_PLAIN | MASK_FORM_NURBS;
    for (int i = 0; i < LAYER_MASK_COUNT; i++)
        layer_sel_mask[i] = MASK_ON;
    noshow_mode = 0;
    layer_filter_mode = -1;
    for (auto &reason : left_out)
        for (int &n : reason)
            n = 0;
}

int cat_mask_entry_of_type(int type, int kind)
{
    return kind_entry_of_type(type, kind);
}

namespace {
int kind_value(int entry)
{
    return entry == -1 ? 1 : entry < 0 || entry >= ENT_TYPE_MASK_COUNT ? 0 : ent_type_mask[entry];
}

// A no-show element read onto a fixed layer: the layer it is read onto.
int read_layer(int layer, int show)
{
    return !show && noshow_mode < 0 ? -noshow_mode - 1 : layer;
}
}  // namespace

int gcheck_kind_mask_cat(int entry, int *layer, int show)
{
    if (!show && noshow_mode == 0)
        return 0;
    int lay = read_layer(layer ? *layer : 0, show);
    if (layer)
        *layer = lay;
    return kind_value(entry) * layer_value(lay);
}

int gcheck_mask_cat(int type, int kind, int *layer, int show)
{
    int debug = translator_options.debug_level == 4;
    if (type == 163)
        show = 1;  // pipes are read whatever their show state
    int lay = layer ? *layer : 0;
    if (debug)
        progress_debug("Debug: in gcheck_mask_cat type %d lay %d sho %d\n", type, lay, show);
    if (!show && noshow_mode == 0)
        return 0;
    int entry = kind_entry_of_type(type, kind);
    int value = kind_value(entry);
    if (debug) {
        if (type == 91 || (type == 98 && (kind == 2 || kind == 3)))
            progress_debug("Debug: CAT_DIMENSION req %d laymask %d\n", value, layer_value(lay));
        else if (type == 100)
            progress_debug("Debug: CAT_DARROW req %d laymask %d\n", value, layer_value(lay));
        else if (type == 102)
            progress_debug("Debug: CAT_DSHAPE req %d laymask %d\n", value, layer_value(lay));
    }
    return gcheck_kind_mask_cat(entry, layer, show);
}

namespace {
// The kinds by slot: what the counts call them and the mask word that
// reads them.
struct kind_words {
    const char *plural;
    const char *word;
};
kind_words words_of_slot(int slot)
{
    switch (slot) {
    case 1:
        return {"points", "POI"};
    case 2:
        return {"lines", "LIN"};
    case 3:
        return {"circles", "ARC"};
    case 4:
        return {"conics", "CON"};
    case 5:
        return {"curves", "CUR"};
    case 6:
        return {"surfaces", "SUR"};
    case 7:
        return {"faces", "FAC"};
    case 8:
        return {"mock-up solids", "SOL"};
    case 9:
        return {"CSG solids", "CSG"};
    case 10:
        return {"axis systems", "AXI"};
    case 11:
        return {"volumes", "BRE"};
    case SLOT_EXACT_SOLIDS:
        return {"exact solids", "BRE"};
    case 12:
        return {"2D points", "DPO"};
    case 13:
        return {"2D lines", "DLI"};
    case 14:
        return {"2D circles", "DCI"};
    case 15:
        return {"2D axes", "DAX"};
    case 16:
        return {"2D ellipses", "DEL"};
    case 17:
        return {"2D parabolas", "DPA"};
    case 18:
        return {"2D hyperbolas", "DHY"};
    case 19:
        return {"pipes", "PIP"};
    case 23:
        return {"2D curves", "DCU"};
    case 24:
        return {"dimensions", "DIM"};
    case 25:
        return {"2D texts", "DTX"};
    case 27:
        return {"skins", "SKI"};
    case 28:
        return {"constraints", "CST"};
    case 29:
        return {"GPR profiles", "GPR"};
    case 30:
        return {"structure profiles", "STR"};
    default:
        return {"dittos and other elements", nullptr};
    }
}

void count_left_out(int slot, int entry, int layer, int show)
{
    if (slot < 0 || slot >= LEFT_OUT_SLOTS)
        slot = 0;
    const bool kind_on = kind_value(entry) > 0;
    const bool hidden = !show && noshow_mode == 0;
    // A kind the masks read on this layer otherwise: the layer keeps it
    // out, as the user asked.
    if (layer_value(read_layer(layer, show)) <= 0 && kind_on)
        return;
    if (hidden && kind_on)
        left_out[OUT_NOSHOW][slot]++;
    else if (!kind_on)
        left_out[hidden ? OUT_BOTH : OUT_KIND][slot]++;
}
}  // namespace

void note_left_out_cat(int type, int kind, int layer, int show)
{
    if (type == 163)
        show = 1;
    const int entry = kind_entry_of_type(type, kind);
    if (entry == -2)
        return;  // no mask word reads the type: not the masks' doing
    count_left_out(type == 317 ? int(SLOT_EXACT_SOLIDS) : entry < 0 ? 0 : entry, entry, layer, show);
}

void note_kind_left_out_cat(int entry, int layer, int show)
{
    count_left_out(entry, entry, layer, show);
}

void report_left_out_cat(void)
{
    for (int i = 0; i < LEFT_OUT_SLOTS; i++) {
        const kind_words w = words_of_slot(i);
        if (left_out[OUT_NOSHOW][i] > 0)
            progress_info("Info: %d no-show %s not read - the word noshow reads them\n", left_out[OUT_NOSHOW][i],
                          w.plural);
        if (left_out[OUT_KIND][i] > 0 && w.word)
            progress_info("Info: %d %s not read - the mask line ON %s reads them\n", left_out[OUT_KIND][i], w.plural,
                          w.word);
        if (left_out[OUT_BOTH][i] > 0 && w.word)
            progress_info("Info: %d no-show %s not read - the word noshow and the mask line ON %s read them\n",
                          left_out[OUT_BOTH][i], w.plural, w.word);
        for (auto &reason : left_out)
            reason[i] = 0;
    }
}

int nurbs_masked_out_cat(int type, int jent, int layer)
{
    const bool curve = type == 46;
    const int forms = ent_type_mask[curve ? ENT_MASK_CURVE : ENT_MASK_SURFACE];
    // The NURBS form and the class (plain or B-spline) must both be on.
    if ((forms & MASK_FORM_NURBS) != 0 && (forms & (MASK_FORM_PLAIN | MASK_FORM_BSPLINE)) != 0)
        return 0;
    // Left out by the user's choice, not lost: said, not counted as a failure.
    progress_info("Info: %s catia id %d layer %d not read: the mask leaves it out\n",
                  curve ? "NURBS curve" : "NURBS surface", jent, layer);
    return 1;
}

int check_set_mask_name_cat(const char *owner_identifier)
{
    if (set_mask_list.count == 0)
        return 1;
    char id[256];
    trimmed(owner_identifier, id, sizeof id);
    if (!id[0])
        return 1;
    return list_test(&set_mask_list, id);
}

int check_tag_mask_name_cat(const char *identifier, int data_pointer)
{
    if (tag_mask_list.count == 0)
        return 1;
    char id[256];
    trimmed(identifier, id, sizeof id);
    if (!id[0])
        snprintf(id, sizeof id, "%d", data_pointer);
    return list_test(&tag_mask_list, id);
}

int check_draft_mask_cat(const char *draft_name)
{
    if (draft_mask_list.count == 0)
        return 1;
    char id[256];
    trimmed(draft_name, id, sizeof id);
    return list_test(&draft_mask_list, id);
}

void print_set_mask_cat(void)
{
    if (set_mask_list.all_flag == 0)
        progress_options("| Set Mask      | %s                | Mask for sets                    |\n", "Off");
    for (int i = 0; i < set_mask_list.count; i++)
        progress_options("| Set %3d       | %-50s %3s |\n", i, set_mask_list.names[i],
                         set_mask_list.values[i] ? "On " : "Off");
}

void print_tag_mask_cat(void)
{
    if (tag_mask_list.all_flag == 0)
        progress_options("| Ent Tag Mask  | %s                | Mask for ents                    |\n", "Off");
    for (int i = 0; i < tag_mask_list.count; i++)
        progress_options("| Ent Tag %5d | %-18s | %s                              |\n", i, tag_mask_list.names[i],
                         tag_mask_list.values[i] ? "On " : "Off");
}

void print_draft_mask_cat(void)
{
    if (draft_mask_list.all_flag == 0)
        progress_options("| Draft Mask      | %s                | Mask for drafts                  |\n", "Off");
    for (int i = 0; i < draft_mask_list.count; i++)
        progress_options("| Draft %3d    | %s %s \n", i, draft_mask_list.names[i],
                         draft_mask_list.values[i] ? "On " : "Off");
}
