// Reading and writing the drafting data of a part file. Every value read is
// checked before it is used.
#include "platform/nx_drafting/nx_drf_file.h"

#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_drafting/nx_tabnot.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"

#include <cmath>
#include <cstring>

namespace nx {

namespace {

using json = nlohmann::json;

const size_t NOTE_LINE_BYTES_MAX = 65536;

struct Bad {};

json prefs_json(const DraftPrefs &p)
{
    return {{"diameter", std::string(p.diameter)},
            {"ints", json(std::vector<int>(p.ints, p.ints + UF_DRF_MPI_COUNT))},
            {"radius", std::string(p.radius)},
            {"reals", json(std::vector<double>(p.reals, p.reals + UF_DRF_MPR_COUNT))}};
}

// The record every drafting object's data is named by when a value of it
// breaks the rules.
const char DRF_RECORD[] = "drafting object";

int int_in(const json &v, long long lo, long long hi, const char *field)
{
    return (int)nx::part_values::whole_in(v, lo, hi, DRF_RECORD, field);
}

void ints_in(const json &j, const char *key, int *out, size_t n)
{
    const json &a = j.at(key);
    if (!a.is_array() || a.size() != n)
        throw Bad();
    for (size_t i = 0; i < n; i++)
        out[i] = int_in(a[i], INT32_MIN, INT32_MAX, key);
}

void reals_in(const json &j, const char *key, double *out, size_t n)
{
    nx::part_values::reals_at(j, key, out, n, DRF_RECORD);
}

std::string text_in(const json &v, size_t max)
{
    if (!v.is_string())
        throw Bad();
    const std::string &s = v.get_ref<const std::string &>();
    if (s.size() > max)
        throw Bad();
    return s;
}

DraftPrefs prefs_in(const json &j)
{
    if (!j.is_object())
        throw Bad();
    DraftPrefs p;
    std::memset(&p, 0, sizeof p);
    ints_in(j, "ints", p.ints, UF_DRF_MPI_COUNT);
    reals_in(j, "reals", p.reals, UF_DRF_MPR_COUNT);
    std::string r = text_in(j.at("radius"), UF_DRF_SYMBOL_BUFSIZE - 1);
    std::string d = text_in(j.at("diameter"), UF_DRF_SYMBOL_BUFSIZE - 1);
    std::memcpy(p.radius, r.data(), r.size());
    std::memcpy(p.diameter, d.data(), d.size());
    return p;
}

// The parts of an assorted-parts object: every count against its values.
void read_assorted(const json &a, Note &n)
{
    if (!a.is_object())
        throw Bad();
    auto reals = [&a](const char *key, std::vector<double> &out) {
        const json &v = a.at(key);
        if (!v.is_array() || v.size() > NOTE_LINE_BYTES_MAX * 4)
            throw Bad();
        out.resize(v.size());
        reals_in(a, key, out.data(), v.size());
    };
    auto ints = [&a](const char *key, std::vector<int> &out, int lo, int hi) {
        const json &v = a.at(key);
        if (!v.is_array() || v.size() > NOTE_LINE_BYTES_MAX)
            throw Bad();
        for (const json &x : v)
            out.push_back(int_in(x, lo, hi, key));
    };
    reals("arcs", n.arcs);
    reals("segments", n.segments);
    reals("arrows", n.arrows);
    reals("text_pos", n.text_pos);
    ints("polylines", n.polylines, 1, (int)NOTE_LINE_BYTES_MAX);
    ints("arrow_types", n.arrow_types, 1, 7);
    size_t segments = 0;
    for (int k : n.polylines)
        segments += (size_t)k;
    if (n.arcs.size() % 5 != 0 || n.segments.size() != 4 * segments || n.arrows.size() != 3 * n.arrow_types.size() ||
        n.text_pos.size() != 2 * n.lines.size())
        throw Bad();
    n.assorted = true;
}

json runs_json(const std::vector<AnnRun> &runs)
{
    json a = json::array();
    for (const AnnRun &r : runs)
        a.push_back({r.type, r.form, r.origin[0], r.origin[1], r.extra, r.first, r.count, r.values});
    return a;
}

double real_in(const json &v, const char *field)
{
    return nx::part_values::real_in(v, DRF_RECORD, field);
}

// The runs of an object: each of its kind with what it needs (a text run's
// lines among the object's lines).
void read_runs(const json &a, Note &n)
{
    if (!a.is_array() || a.size() > NOTE_LINE_BYTES_MAX)
        throw Bad();
    for (const json &x : a) {
        if (!x.is_array() || x.size() != 8)
            throw Bad();
        AnnRun r;
        r.type = int_in(x[0], 1, 4, "runs");
        r.form = int_in(x[1], 0, 1000, "runs");
        r.origin[0] = real_in(x[2], "runs");
        r.origin[1] = real_in(x[3], "runs");
        r.extra = real_in(x[4], "runs");
        r.first = int_in(x[5], 0, (long long)NOTE_LINES_MAX, "runs");
        r.count = int_in(x[6], 0, (long long)NOTE_LINES_MAX, "runs");
        const json &v = x[7];
        if (!v.is_array() || v.size() > 4 * NOTE_LINE_BYTES_MAX * 16)
            throw Bad();
        for (const json &e : v)
            r.values.push_back(real_in(e, "runs"));
        size_t per = r.type == 1 ? 4 : r.type == 2 ? 2 : 0;
        if ((per == 0 && !r.values.empty()) || (per != 0 && r.values.size() % per != 0) ||
            (r.type == 3 && (size_t)r.first + (size_t)r.count > n.lines.size()))
            throw Bad();
        n.runs.push_back(std::move(r));
    }
}

// A crosshatch's boundaries: member counts against kinds and values.
void read_hatch(const json &h, Note &n)
{
    if (!h.is_object())
        throw Bad();
    const json &bounds = h.at("bounds"), &kinds = h.at("kinds"), &curves = h.at("curves");
    if (!bounds.is_array() || !kinds.is_array() || !curves.is_array() || bounds.empty() ||
        kinds.size() > NOTE_LINE_BYTES_MAX * 16 || curves.size() != 5 * kinds.size())
        throw Bad();
    size_t total = 0;
    for (const json &b : bounds) {
        n.hatch_bounds.push_back(int_in(b, 1, (long long)kinds.size(), "bounds"));
        total += (size_t)n.hatch_bounds.back();
    }
    if (total != kinds.size())
        throw Bad();
    for (const json &k : kinds)
        n.hatch_kinds.push_back(int_in(k, 1, 2, "kinds"));
    for (const json &c : curves)
        n.hatch_curves.push_back(real_in(c, "curves"));
    n.hatch = true;
}

// A user-defined symbol's name, placement and font, checked as its
// creation checks them.
void read_ud(const json &u, Note &n)
{
    if (!u.is_object())
        throw Bad();
    n.ud_name = text_in(u.at("name"), UF_DRF_UD_SYMBOL_NAME_BUFSIZE - 1);
    n.ud_angle = real_in(u.at("angle"), "angle");
    n.ud_length = real_in(u.at("length"), "length");
    n.ud_height = real_in(u.at("height"), "height");
    const json &anchors = u.at("anchors"), &counts = u.at("counts"), &pens = u.at("pens"), &points = u.at("points");
    if (!(n.ud_length > 0) || !(n.ud_height > 0) || !anchors.is_array() || !counts.is_array() || !pens.is_array() ||
        !points.is_array() || anchors.empty() || anchors.size() != counts.size() || points.size() != 2 * pens.size() ||
        pens.size() > NOTE_LINE_BYTES_MAX)
        throw Bad();
    size_t total = 0;
    for (size_t e = 0; e < anchors.size(); e++) {
        n.ud_anchors.push_back(int_in(anchors[e], 0, UF_DRF_UD_SYMBOL_ANCHOR_MAX, "anchors"));
        n.ud_counts.push_back(int_in(counts[e], 0, (long long)pens.size(), "counts"));
        total += (size_t)n.ud_counts.back();
    }
    if (total != pens.size())
        throw Bad();
    for (const json &p : pens)
        n.ud_pens.push_back(int_in(p, 0, 1, "pens"));
    for (const json &v : points)
        n.ud_points.push_back(real_in(v, "points"));
    n.ud = true;
}

// Version 3 and older: 5 user-defined symbol, 6 centreline, 8 crosshatch,
// 9 assorted parts, 10 ordinate margin (7 was no object's).
const int OLD_SUBTYPES[][2] = {
    {5, UF_draft_user_symbol_subtype}, {6, UF_draft_centerline_subtype},     {7, -1},
    {8, UF_draft_crosshatch_subtype},  {9, UF_draft_assorted_parts_subtype}, {10, UF_draft_ordinate_margin_subtype}};

}  // namespace

int drf_subtype_of_version(int subtype, int version)
{
    if (version >= 4)
        return subtype;
    for (const auto &m : OLD_SUBTYPES)
        if (m[0] == subtype)
            return m[1];
    return subtype;
}

void upgrade_drf_object(json &drf, int type, int version)
{
    // An ordinate margin keeps its subtype as its record's kind; a
    // dimension's kinds (type 26) never changed.
    if (version >= 4 || type != DRAFTING_TYPE || !drf.is_object() || !drf.contains("dim"))
        return;
    json &dim = drf["dim"];
    if (!dim.is_object() || !dim.contains("kind") || !dim["kind"].is_number_integer())
        return;  // judged when the record is read
    const long long kind = dim["kind"].get<long long>();
    if (kind >= 0 && kind <= 1000)
        dim["kind"] = drf_subtype_of_version((int)kind, version);
}

bool has_drf_data(int type)
{
    return type == DRAFTING_TYPE || type == DIMENSION_TYPE || type == FONT_TABLE_TYPE || type == UF_tabular_note_type;
}

json drf_part_json(Part *part)
{
    json j = prefs_json(part_prefs(part));
    if (part->drf == nullptr)
        return j;
    const DrfPart &d = *part->drf;
    json sets = json::array();
    for (const DraftPrefs &p : d.sets)
        sets.push_back(prefs_json(p));
    j["sets"] = sets;
    j["char_ints"] = std::vector<int>(d.char_ints, d.char_ints + UF_DRF_CHAR_INTS);
    j["char_reals"] = std::vector<double>(d.char_reals, d.char_reals + UF_DRF_CHAR_REALS);
    json widths = json::array();
    for (const auto &w : d.cre_widths)
        widths.push_back({w.first.first, w.first.second, w.second});
    j["widths"] = widths;
    return j;
}

int read_drf_part(const json &j, int version, Part *part)
{
    try {
        set_part_prefs(part, prefs_in(j));
        if (!j.contains("sets"))
            return 0;
        DrfPart &d = drf_of(part);
        const json &sets = j.at("sets");
        if (!sets.is_array())
            throw Bad();
        for (const json &s : sets) {
            if (intern_prefs(d, prefs_in(s)) + 1 != d.sets.size())
                throw Bad();  // each set once
        }
        ints_in(j, "char_ints", d.char_ints, UF_DRF_CHAR_INTS);
        reals_in(j, "char_reals", d.char_reals, UF_DRF_CHAR_REALS);
        const json &widths = j.at("widths");
        if (!widths.is_array())
            throw Bad();
        for (const json &w : widths) {
            if (!w.is_array() || w.size() != 3)
                throw Bad();
            int width = int_in(w[2], 0, WIDTH_MAX, "widths");
            if (!valid_width(width))
                throw Bad();
            const int type = int_in(w[0], 1, 1000, "widths");
            int subtype = int_in(w[1], -1, 1000, "widths");
            // An older file's width for a drafting subtype no object had
            // applied to nothing, and is dropped.
            if (type == DRAFTING_TYPE && subtype >= 0 && (subtype = drf_subtype_of_version(subtype, version)) < 0)
                continue;
            d.cre_widths[{type, subtype}] = width;
        }
        return 0;
    } catch (...) {
        return NX_ERR_DAMAGED_PART_FILE;
    }
}

void put_drf_object(const Object *obj, std::string &line)
{
    json j;
    if (const Note *n = note_of(obj)) {
        j = {{"lines", n->lines}, {"prefs", n->prefs}, {"utf8", n->utf8 ? 1 : 0}, {"view", n->view}};
        if (!n->kanji.empty())
            j["kanji"] = n->kanji;
        if (n->kanji_spacing != 0)
            j["kanji_spacing"] = n->kanji_spacing;
        if (n->leader_attach != 0) {
            j["attach"] = n->leader_attach;
            j["leader"] = std::vector<double>(n->leader, n->leader + 3);
            j["above"] = n->text_above;
        }
        if (n->symbol_type != 0)
            j["symbol"] = {n->symbol_type, n->leader_mode};
        if (n->assorted)
            j["assorted"] = {{"arcs", n->arcs},         {"polylines", n->polylines},
                             {"segments", n->segments}, {"arrow_types", n->arrow_types},
                             {"arrows", n->arrows},     {"text_pos", n->text_pos}};
        if (n->hatch)
            j["hatch"] = {{"bounds", n->hatch_bounds}, {"kinds", n->hatch_kinds}, {"curves", n->hatch_curves}};
        if (n->dim)
            j["dim"] = dim_json(obj->part, *n->dim);
        if (n->ud)
            j["ud"] = {{"name", n->ud_name},     {"angle", n->ud_angle},     {"length", n->ud_length},
                       {"height", n->ud_height}, {"anchors", n->ud_anchors}, {"counts", n->ud_counts},
                       {"pens", n->ud_pens},     {"points", n->ud_points}};
        j["runs"] = runs_json(n->runs);
    } else if (const std::vector<std::string> *fonts = fonts_of(obj)) {
        j = {{"fonts", *fonts}};
    } else if (tabnot_of(obj) != nullptr) {
        j = tabnot_json(obj);
    } else {
        return;
    }
    line += ",\"drf\":";
    line += j.dump();
}

int read_drf_object(const json &j, Object *obj)
{
    if (!has_drf_data(obj->type))
        return j.is_null() ? 0 : NX_ERR_DAMAGED_PART_FILE;
    try {
        if (!j.is_object())
            throw Bad();
        if (obj->type == UF_tabular_note_type)
            return read_tabnot(j, obj);
        DrfPart &d = drf_of(obj->part);
        if (obj->type == FONT_TABLE_TYPE) {
            if (next_of_kind(obj->part, FONT_TABLE_TYPE, 0, nullptr) != obj)
                throw Bad();  // one per part
            const json &fonts = j.at("fonts");
            if (!fonts.is_array() || fonts.empty() || fonts.size() > UF_UGFONT_MAX_FONTS)
                throw Bad();
            std::vector<std::string> names;
            for (const json &f : fonts)
                names.push_back(text_in(f, 30));
            d.font_tables[obj->index] = std::move(names);
            return 0;
        }
        Note n;
        // An assorted-parts object may be made of graphics alone.
        bool associative = obj->type == DIMENSION_TYPE && obj->subtype != ASSORTED_DIM_SUBTYPE;
        bool margin = obj->type == DRAFTING_TYPE && obj->subtype == UF_draft_ordinate_margin_subtype;
        bool assorted = (obj->type == DIMENSION_TYPE && !associative) ||
                        (obj->type == DRAFTING_TYPE && obj->subtype == ASSORTED_AID_SUBTYPE);
        bool hatch = obj->type == DRAFTING_TYPE && obj->subtype == CROSSHATCH_SUBTYPE;
        bool ud = obj->type == DRAFTING_TYPE && obj->subtype == UD_SYMBOL_SUBTYPE;
        const json &lines = j.at("lines");
        if (!lines.is_array() || (lines.empty() && !assorted && !hatch && !ud) || (!lines.empty() && (hatch || ud)) ||
            lines.size() > NOTE_LINES_MAX)
            throw Bad();
        for (const json &l : lines)
            n.lines.push_back(text_in(l, NOTE_LINE_BYTES_MAX));
        n.prefs = (uint32_t)int_in(j.at("prefs"), 0, (long long)d.sets.size() - 1, "prefs");
        n.utf8 = int_in(j.at("utf8"), 0, 1, "utf8") == 1;
        n.view = text_in(j.at("view"), NAME_MAX);
        if (j.contains("kanji")) {
            const json &k = j.at("kanji");
            if (!k.is_array() || k.size() > KANJI_CODES_MAX)
                throw Bad();
            for (const json &c : k)
                n.kanji.push_back(int_in(c, 0, 9494, "kanji"));
        }
        if (j.contains("kanji_spacing")) {
            n.kanji_spacing = real_in(j.at("kanji_spacing"), "kanji_spacing");
            if (n.kanji.empty() || !std::isfinite(n.kanji_spacing))
                throw Bad();
        }
        if (j.contains("attach")) {
            if (obj->subtype != LABEL_SUBTYPE && obj->subtype != GDT_SYMBOL_SUBTYPE &&
                obj->subtype != ID_SYMBOL_SUBTYPE)
                throw Bad();
            n.leader_attach = int_in(j.at("attach"), 1, 2, "attach");
            reals_in(j, "leader", n.leader, 3);
            n.text_above = int_in(j.at("above"), 0, 8, "above");
        }
        if (j.contains("symbol") != (obj->type == DRAFTING_TYPE && obj->subtype == ID_SYMBOL_SUBTYPE))
            throw Bad();
        if (j.contains("symbol")) {
            const json &k = j.at("symbol");
            if (!k.is_array() || k.size() != 2)
                throw Bad();
            n.symbol_type = int_in(k[0], 1, 10, "symbol");
            n.leader_mode = int_in(k[1], 1, 2, "symbol");
        }
        if (j.contains("assorted") != assorted)
            throw Bad();
        if (assorted)
            read_assorted(j.at("assorted"), n);
        if (j.contains("hatch") != hatch)
            throw Bad();
        if (hatch)
            read_hatch(j.at("hatch"), n);
        if (j.contains("ud") != ud)
            throw Bad();
        if (ud)
            read_ud(j.at("ud"), n);
        if (j.contains("dim") != (associative || margin))
            throw Bad();
        if (associative || margin)
            n.dim = read_dim(j.at("dim"), obj);
        // Parts saved before objects kept their runs get them made now.
        Note &kept = d.notes[obj->index] = std::move(n);
        if (j.contains("runs"))
            read_runs(j.at("runs"), kept);
        else if (build_runs(obj, kept) != 0)
            throw Bad();
        return 0;
    } catch (...) {
        return NX_ERR_DAMAGED_PART_FILE;
    }
}

}  // namespace nx
