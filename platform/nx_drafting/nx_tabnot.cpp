// Tabular notes: a table of texts in one section, read through the
// UF_TABNOT calls, kept in the part file beside the note's origin and
// matrix, and its cells rendered as drafting texts.
#include "platform/nx_drafting/nx_tabnot.h"

#include "platform/nx_core/nx_part_rows.h"

#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

using namespace nx;
using nlohmann::json;

namespace {

const int MAX_ROWS = 10000;
const int MAX_COLUMNS = 1000;
const size_t CELL_TEXT_MAX = 4096;

// What a session tag of a note's part stands for (a note's one section is
// the note itself).
enum { SECTION = 1, ROW, COLUMN, CELL };
struct Handle {
    tag_t note = 0;
    int kind = 0;
    int index = 0;
};

std::unordered_map<tag_t, Handle> &handles()
{
    static std::unordered_map<tag_t, Handle> map;
    return map;
}

bool valid_lettering(const UF_TABNOT_section_prefs_t &l)
{
    return std::isfinite(l.text_height) && l.text_height > 0 && std::isfinite(l.text_aspect) && l.text_aspect > 0 &&
           std::isfinite(l.char_space) && l.char_space >= 0 && l.text_font >= 1 && l.alignment >= 1 && l.alignment <= 9;
}

bool valid_cell_prefs(const UF_TABNOT_cell_prefs_t &p)
{
    return std::isfinite(p.text_height) && p.text_height > 0 && std::isfinite(p.text_aspect) && p.text_aspect > 0 &&
           p.text_font >= 1 && p.alignment >= 1 && p.alignment <= 9;
}

bool valid_lengths(const std::vector<double> &v)
{
    for (double x : v)
        if (!std::isfinite(x) || !(x > 0))
            return false;
    return true;
}

// The tag of place `index` of a kind, made when first asked for.
tag_t tag_for(const Object *obj, TabNote &t, int kind, int index)
{
    if (kind == SECTION)
        return obj->tag;
    tag_t *slot = kind == ROW ? &t.row_tags[index] : kind == COLUMN ? &t.column_tags[index] : &t.cell_tags[index];
    if (*slot == NULL_TAG) {
        *slot = new_tag();
        if (*slot != NULL_TAG)
            handles()[*slot] = {obj->tag, kind, index};
    }
    return *slot;
}

// A live tabular note: 0, NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int live_table(tag_t tag, Object **obj, TabNote **t)
{
    int status = live_object(tag, obj);
    if (status != 0) {
        // A row, column or cell of a live note is of another kind.
        auto it = handles().find(tag);
        return it != handles().end() && tabnot_of(find_object(it->second.note)) != nullptr ? NX_ERR_WRONG_TYPE : status;
    }
    *t = tabnot_of(*obj);
    return *t != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

// A row, column or cell of a live note: 0 with its place,
// NX_ERR_BAD_TAG when neither it nor its note lives, NX_ERR_WRONG_TYPE for
// another kind.
int live_part_of(tag_t tag, int kind, Object **obj, TabNote **t, int *index)
{
    auto it = find_object(tag) == nullptr ? handles().find(tag) : handles().end();
    if (it == handles().end())
        return find_object(tag) != nullptr ? NX_ERR_WRONG_TYPE : NX_ERR_BAD_TAG;
    Object *o = find_object(it->second.note);
    TabNote *table = tabnot_of(o);
    if (table == nullptr)
        return NX_ERR_BAD_TAG;
    const Handle &h = it->second;
    const std::vector<tag_t> &tags = h.kind == ROW      ? table->row_tags
                                     : h.kind == COLUMN ? table->column_tags
                                                        : table->cell_tags;
    if ((size_t)h.index >= tags.size() || tags[h.index] != tag)
        return NX_ERR_BAD_TAG;
    if (h.kind != kind)
        return NX_ERR_WRONG_TYPE;
    *obj = o;
    *t = table;
    *index = h.index;
    return 0;
}

// The text as shown: "<W@name>" of an expression whose formula is a number
// becomes that number as written.
std::string evaluated(const Part *p, const std::string &text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = text.find("<W@", i);
        size_t end = at == std::string::npos ? at : text.find('>', at);
        if (end == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, at - i);
        std::string name = text.substr(at + 3, end - at - 3);
        Object *e = find_expression(const_cast<Part *>(p), name);
        const char *formula = nullptr;
        if (e != nullptr) {
            auto x = p->expressions.find(e->index);
            if (x != p->expressions.end())
                formula = x->second.formula.c_str();
        }
        char *stop = nullptr;
        double v = formula != nullptr && *formula != '\0' ? std::strtod(formula, &stop) : 0;
        if (stop != nullptr && *stop == '\0' && std::isfinite(v))
            out += formula;
        else
            out.append(text, at, end + 1 - at);
        i = end + 1;
    }
    return out;
}

UF_TABNOT_cell_prefs_t cell_prefs(const TabNote &t, int index)
{
    if (t.cells[index].own)
        return t.cells[index].prefs;
    return {t.lettering.text_height, t.lettering.text_font, t.lettering.text_aspect, t.lettering.alignment};
}

int count_answer(tag_t note, int *out, int (*count)(const TabNote &))
{
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int status = live_table(note, &o, &t);
    if (status != 0)
        return status;
    *out = count(*t);
    return 0;
}

int nth_answer(tag_t note, int n, tag_t *out, int kind, int first, int (*count)(const TabNote &))
{
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *out = NULL_TAG;
    Object *o;
    TabNote *t;
    int status = live_table(note, &o, &t);
    if (status != 0)
        return status;
    if (n < 0 || n >= count(*t))
        return NX_ERR_BAD_ARGUMENT;
    *out = tag_for(o, *t, kind, first == 0 ? n : n + t->header_rows);
    return *out != NULL_TAG ? 0 : NX_ERR_NO_MEMORY;
}

int header_count(const TabNote &t)
{
    return t.header_rows;
}
int data_count(const TabNote &t)
{
    return (int)t.heights.size() - t.header_rows;
}
int column_count(const TabNote &t)
{
    return (int)t.widths.size();
}
int section_count(const TabNote &)
{
    return 1;
}

void size_tags(TabNote &t)
{
    t.row_tags.assign(t.heights.size(), NULL_TAG);
    t.column_tags.assign(t.widths.size(), NULL_TAG);
    t.cell_tags.assign(t.cells.size(), NULL_TAG);
}

struct Bad {};

// The record a tabular note's values are named by when one breaks the rules.
const char TABLE_RECORD[] = "tabular note";

double real_in(const json &v, const char *field)
{
    return nx::part_values::real_in(v, TABLE_RECORD, field);
}

int int_in(const json &v, int lo, int hi, const char *field)
{
    return (int)nx::part_values::whole_in(v, lo, hi, TABLE_RECORD, field);
}

std::vector<double> reals_in(const json &v, size_t most, const char *field)
{
    if (!v.is_array() || v.size() > most)
        throw Bad();
    std::vector<double> out;
    for (const json &x : v)
        out.push_back(real_in(x, field));
    return out;
}

}  // namespace

TabNote *nx::tabnot_of(const Object *obj)
{
    if (obj == nullptr || obj->type != UF_tabular_note_type || obj->part->drf == nullptr)
        return nullptr;
    auto it = obj->part->drf->tabnotes.find(obj->index);
    return it == obj->part->drf->tabnotes.end() ? nullptr : it->second.get();
}

json nx::tabnot_json(const Object *obj)
{
    const TabNote *t = tabnot_of(obj);
    if (t == nullptr)
        return json();
    const UF_TABNOT_section_prefs_t &l = t->lettering;
    json heads = json::array(), texts = json::array(), own = json::array();
    for (const UF_TABNOT_cfw_t &h : t->heads)
        heads.push_back({h.color, h.font, h.width});
    for (size_t i = 0; i < t->cells.size(); i++) {
        const TabCell &c = t->cells[i];
        texts.push_back(c.text);
        if (c.own)
            own.push_back({i, c.prefs.text_height, c.prefs.text_font, c.prefs.text_aspect, c.prefs.alignment});
    }
    json j = {{"header_rows", t->header_rows},
              {"heights", t->heights},
              {"widths", t->widths},
              {"heads", heads},
              {"cells", texts},
              {"lettering", {l.text_height, l.text_font, l.text_aspect, l.char_space, l.alignment}}};
    if (!own.empty())
        j["own_prefs"] = own;
    return {{"table", j}};
}

int nx::read_tabnot(const json &value, Object *obj)
{
    try {
        if (obj->subtype != UF_tabular_note_subtype || !value.is_object())
            throw Bad();
        const json &j = value.at("table");
        auto t = std::make_shared<TabNote>();
        t->heights = reals_in(j.at("heights"), MAX_ROWS, "heights");
        t->widths = reals_in(j.at("widths"), MAX_COLUMNS, "widths");
        t->header_rows = int_in(j.at("header_rows"), 0, (int)t->heights.size(), "header_rows");
        if (t->heights.empty() || t->widths.empty() || !valid_lengths(t->heights) || !valid_lengths(t->widths))
            throw Bad();
        const json &heads = j.at("heads");
        if (!heads.is_array() || heads.size() != t->heights.size())
            throw Bad();
        for (const json &h : heads) {
            if (!h.is_array() || h.size() != 3)
                throw Bad();
            t->heads.push_back({int_in(h[0], 1, NUM_COLORS - 1, "heads"), int_in(h[1], 0, FONT_MAX, "heads"),
                                int_in(h[2], 0, WIDTH_MAX, "heads")});
            if (!valid_width(t->heads.back().width))
                throw Bad();
        }
        const json &cells = j.at("cells");
        if (!cells.is_array() || cells.size() != t->heights.size() * t->widths.size())
            throw Bad();
        for (const json &c : cells) {
            if (!c.is_string() || c.get_ref<const std::string &>().size() > CELL_TEXT_MAX)
                throw Bad();
            TabCell cell;
            cell.text = c.get<std::string>();
            t->cells.push_back(cell);
        }
        const json &l = j.at("lettering");
        if (!l.is_array() || l.size() != 5)
            throw Bad();
        t->lettering = {real_in(l[0], "lettering"), int_in(l[1], 1, INT32_MAX, "lettering"), real_in(l[2], "lettering"),
                        real_in(l[3], "lettering"), int_in(l[4], 1, 9, "lettering")};
        if (!valid_lettering(t->lettering))
            throw Bad();
        if (j.contains("own_prefs")) {
            const json &own = j.at("own_prefs");
            if (!own.is_array())
                throw Bad();
            for (const json &o : own) {
                if (!o.is_array() || o.size() != 5)
                    throw Bad();
                int at = int_in(o[0], 0, (int)t->cells.size() - 1, "own_prefs");
                UF_TABNOT_cell_prefs_t p = {real_in(o[1], "own_prefs"), int_in(o[2], 1, INT32_MAX, "own_prefs"),
                                            real_in(o[3], "own_prefs"), int_in(o[4], 1, 9, "own_prefs")};
                if (!valid_cell_prefs(p) || t->cells[at].own)
                    throw Bad();
                t->cells[at].own = true;
                t->cells[at].prefs = p;
            }
        }
        size_tags(*t);
        drf_of(obj->part).tabnotes[obj->index] = std::move(t);
        return 0;
    } catch (const Bad &) {
    } catch (const json::exception &) {
    } catch (const PartFileDamaged &) {
    }
    return NX_ERR_DAMAGED_PART_FILE;
}

int nx::tabnot_cell_text(tag_t tag, const UF_DRF_draft_aid_text_info_t *entry, Object **note, TextLettering &lettering,
                         std::vector<std::string> &lines, UF_TABNOT_cfw_t &head)
{
    TabNote *t;
    int index;
    if (find_object(tag) != nullptr || live_part_of(tag, CELL, note, &t, &index) != 0)
        return -1;
    const Object *o = *note;
    int columns = (int)t->widths.size();
    int row = index / columns, column = index % columns;
    UF_TABNOT_cell_prefs_t p = cell_prefs(*t, index);
    lettering = TextLettering();
    lettering.size = p.text_height;
    lettering.aspect = p.text_aspect;
    lettering.gap = t->lettering.char_space;
    // The first baseline a half size in from the cell's left edge, a line
    // centred in the cell's height.
    const double *m = o->matrix->d;
    double corner[3];
    for (int i = 0; i < 3; i++)
        corner[i] = m[3 * i] * o->d[0] + m[3 * i + 1] * o->d[1] + m[3 * i + 2] * o->d[2];
    double left = corner[0], top = corner[1];
    for (int c = 0; c < column; c++)
        left += t->widths[c];
    for (int r = 0; r < row; r++)
        top -= t->heights[r];
    lettering.origin[0] = left + p.text_height / 2;
    lettering.origin[1] = top - (t->heights[row] + p.text_height) / 2;
    lettering.origin[2] = corner[2];
    if (entry != nullptr) {
        if (!finite_values(entry->origin, 3) || !std::isfinite(entry->size) || entry->size <= 0 ||
            !std::isfinite(entry->aspect_ratio) || entry->aspect_ratio <= 0 || !std::isfinite(entry->gap) ||
            entry->gap < 0)
            return NX_ERR_BAD_ARGUMENT;
        for (int i = 0; i < 3; i++)
            lettering.origin[i] =
                m[3 * i] * entry->origin[0] + m[3 * i + 1] * entry->origin[1] + m[3 * i + 2] * entry->origin[2];
        lettering.size = entry->size;
        lettering.aspect = entry->aspect_ratio;
        lettering.gap = entry->gap;
    }
    lettering.utf8 = session().text_mode == 1;
    lines.clear();
    std::string shown = evaluated(o->part, t->cells[index].text);
    size_t from = 0;
    for (;;) {
        size_t feed = shown.find('\n', from);
        lines.push_back(shown.substr(from, feed == std::string::npos ? std::string::npos : feed - from));
        if (feed == std::string::npos)
            break;
        from = feed + 1;
    }
    head = t->heads[row];
    return 0;
}

extern "C" int nx_test_create_tabular_note(const nx_test_tabular_note_t *note, tag_t *tabular_note)
{
    NX_ENTER_INIT("nx_test_create_tabular_note");
    if (note == nullptr || tabular_note == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *tabular_note = NULL_TAG;
    Part *p = work_part();
    if (p == nullptr)
        return NX_ERR_NO_PART;
    int rows = note->header_rows + note->rows;
    if (note->header_rows < 0 || note->rows < 0 || rows < 1 || rows > MAX_ROWS || note->columns < 1 ||
        note->columns > MAX_COLUMNS || note->heights == nullptr || note->widths == nullptr ||
        !finite_values(note->origin, 3) || !valid_lettering(note->lettering))
        return NX_ERR_BAD_ARGUMENT;
    auto t = std::make_shared<TabNote>();
    t->header_rows = note->header_rows;
    t->heights.assign(note->heights, note->heights + rows);
    t->widths.assign(note->widths, note->widths + note->columns);
    if (!valid_lengths(t->heights) || !valid_lengths(t->widths))
        return NX_ERR_BAD_ARGUMENT;
    t->cells.resize((size_t)rows * note->columns);
    for (size_t i = 0; i < t->cells.size() && note->texts != nullptr; i++) {
        const char *text = note->texts[i];
        if (text != nullptr && std::strlen(text) > CELL_TEXT_MAX)
            return NX_ERR_TEXT_TOO_LONG;
        t->cells[i].text = text != nullptr ? text : "";
    }
    t->lettering = note->lettering;
    // In the drawing display a table lies on the current drawing as the
    // other drafting objects do: its origin in the drawing's coordinates,
    // its plane the drawing's, dependent in the drawing's sheet view.
    const bool on_drawing = session().display_state == 2;
    std::string sheet_view;
    Object *plane = p->wcs->matrix;
    if (on_drawing) {
        int status = drawing_placement(p, &sheet_view, &plane);
        if (status != 0)
            return status;
    }
    Shape shape;
    shape.type = UF_tabular_note_type;
    shape.subtype = UF_tabular_note_subtype;
    shape.nd = 3;
    if (on_drawing)
        std::memcpy(shape.d, note->origin, 3 * sizeof(double));
    else
        from_wcs(p, note->origin, shape.d);
    shape.matrix = plane;
    int status = check_object_data(&shape);
    if (status != 0)
        return status;
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    if (on_drawing && (status = lie_on_drawing(p, o->tag)) != 0) {
        delete_object(o);
        return status;
    }
    t->heads.assign(t->heights.size(), UF_TABNOT_cfw_t{o->color, 1, o->width});
    size_tags(*t);
    drf_of(p).tabnotes[o->index] = std::move(t);
    part_changed(p);
    *tabular_note = o->tag;
    return 0;
}

extern "C" int nx_test_set_cell_prefs(tag_t cell, const UF_TABNOT_cell_prefs_t *prefs)
{
    NX_ENTER_INIT("nx_test_set_cell_prefs");
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(cell, CELL, &o, &t, &index);
    if (status != 0)
        return status;
    if (prefs == nullptr || !valid_cell_prefs(*prefs))
        return NX_ERR_BAD_ARGUMENT;
    t->cells[index].own = true;
    t->cells[index].prefs = *prefs;
    part_changed(o->part);
    return 0;
}

extern "C" int nx_test_set_row_head_cfw(tag_t row, const UF_TABNOT_cfw_t *cfw)
{
    NX_ENTER_INIT("nx_test_set_row_head_cfw");
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(row, ROW, &o, &t, &index);
    if (status != 0)
        return status;
    if (cfw == nullptr || cfw->color < 1 || cfw->color >= NUM_COLORS || cfw->font < 0 || cfw->font > FONT_MAX ||
        !valid_width(cfw->width))
        return NX_ERR_BAD_ARGUMENT;
    t->heads[index] = *cfw;
    part_changed(o->part);
    return 0;
}

extern "C" int UF_TABNOT_ask_nm_sections(tag_t tabular_note, int *nm_sections)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nm_sections");
    return count_answer(tabular_note, nm_sections, section_count);
}

extern "C" int UF_TABNOT_ask_nth_section(tag_t tabular_note, int n, tag_t *section)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nth_section");
    return nth_answer(tabular_note, n, section, SECTION, 0, section_count);
}

extern "C" int UF_TABNOT_ask_section_prefs(tag_t section, UF_TABNOT_section_prefs_t *prefs)
{
    NX_ENTER_INIT("UF_TABNOT_ask_section_prefs");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int status = live_table(section, &o, &t);
    if (status != 0)
        return status;
    *prefs = t->lettering;
    return 0;
}

extern "C" int UF_TABNOT_ask_nm_rows_in_section(tag_t section, int *nm_rows)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nm_rows_in_section");
    if (nm_rows == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int status = live_table(section, &o, &t);
    if (status != 0)
        return status;
    *nm_rows = (int)t->heights.size();
    return 0;
}

extern "C" int UF_TABNOT_ask_nm_header_rows(tag_t tabular_note, int *nm_header_rows)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nm_header_rows");
    return count_answer(tabular_note, nm_header_rows, header_count);
}

extern "C" int UF_TABNOT_ask_nm_columns(tag_t tabular_note, int *nm_columns)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nm_columns");
    return count_answer(tabular_note, nm_columns, column_count);
}

extern "C" int UF_TABNOT_ask_nm_rows(tag_t tabular_note, int *nm_rows)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nm_rows");
    return count_answer(tabular_note, nm_rows, data_count);
}

extern "C" int UF_TABNOT_ask_nth_header_row(tag_t tabular_note, int n, tag_t *row)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nth_header_row");
    return nth_answer(tabular_note, n, row, ROW, 0, header_count);
}

extern "C" int UF_TABNOT_ask_nth_row(tag_t tabular_note, int n, tag_t *row)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nth_row");
    return nth_answer(tabular_note, n, row, ROW, 1, data_count);
}

extern "C" int UF_TABNOT_ask_nth_column(tag_t tabular_note, int n, tag_t *column)
{
    NX_ENTER_INIT("UF_TABNOT_ask_nth_column");
    return nth_answer(tabular_note, n, column, COLUMN, 0, column_count);
}

extern "C" int UF_TABNOT_ask_row_head_cfw(tag_t row, UF_TABNOT_cfw_t *cfw)
{
    NX_ENTER_INIT("UF_TABNOT_ask_row_head_cfw");
    if (cfw == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(row, ROW, &o, &t, &index);
    if (status != 0)
        return status;
    *cfw = t->heads[index];
    return 0;
}

extern "C" int UF_TABNOT_ask_row_height(tag_t row, double *height)
{
    NX_ENTER_INIT("UF_TABNOT_ask_row_height");
    if (height == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(row, ROW, &o, &t, &index);
    if (status != 0)
        return status;
    *height = t->heights[index];
    return 0;
}

extern "C" int UF_TABNOT_ask_column_width(tag_t column, double *width)
{
    NX_ENTER_INIT("UF_TABNOT_ask_column_width");
    if (width == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(column, COLUMN, &o, &t, &index);
    if (status != 0)
        return status;
    *width = t->widths[index];
    return 0;
}

extern "C" int UF_TABNOT_ask_cell_at_row_col(tag_t row, tag_t column, tag_t *cell)
{
    NX_ENTER_INIT("UF_TABNOT_ask_cell_at_row_col");
    if (cell == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *cell = NULL_TAG;
    Object *o, *oc;
    TabNote *t, *tc;
    int r, c;
    int status = live_part_of(row, ROW, &o, &t, &r);
    if (status == 0)
        status = live_part_of(column, COLUMN, &oc, &tc, &c);
    if (status != 0)
        return status;
    if (o != oc)
        return NX_ERR_BAD_ARGUMENT;
    *cell = tag_for(o, *t, CELL, r * (int)t->widths.size() + c);
    return *cell != NULL_TAG ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_TABNOT_ask_cell_text(tag_t cell, char **text)
{
    NX_ENTER_INIT("UF_TABNOT_ask_cell_text");
    if (text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *text = nullptr;
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(cell, CELL, &o, &t, &index);
    if (status != 0)
        return status;
    *text = dup_text(t->cells[index].text);
    return *text != nullptr ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_TABNOT_ask_evaluated_cell_text(tag_t cell, char **text)
{
    NX_ENTER_INIT("UF_TABNOT_ask_evaluated_cell_text");
    if (text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *text = nullptr;
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(cell, CELL, &o, &t, &index);
    if (status != 0)
        return status;
    *text = dup_text(evaluated(o->part, t->cells[index].text));
    return *text != nullptr ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_TABNOT_ask_cell_prefs(tag_t cell, UF_TABNOT_cell_prefs_t *prefs)
{
    NX_ENTER_INIT("UF_TABNOT_ask_cell_prefs");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    TabNote *t;
    int index;
    int status = live_part_of(cell, CELL, &o, &t, &index);
    if (status != 0)
        return status;
    *prefs = cell_prefs(*t, index);
    return 0;
}
