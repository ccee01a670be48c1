// A decoding table that answers from annotations written in the test, in
// place of the model decoders: every piece of an annotation (type, chain,
// texts, lines, masks, symbols, parameters) is set by the test, so that a
// reader rule is shown by the one piece it depends on. Lengths in model
// units (mm), angles as the decoding gives them.
#ifndef QX_TESTS_CATIA4_READ_DRAFTING_DIM_V4_FAKE_H
#define QX_TESTS_CATIA4_READ_DRAFTING_DIM_V4_FAKE_H

#include "catia4_read/drafting/dim_decode.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Answers the annotation reader's decoding calls from data a test has written into one shared
// object. The functions in fake_calls look the element up by its number and copy out the piece
// asked for, and fake_dim_ops hands them over as a table. Result 0 means the piece was given, 1994
// that it is not there; pieces count from 1. The shared object outlives a test, so it has to be
// reset before it is filled again.
struct fake_line {
    int text_type_kind;  // lookup kind 0..12
    int line;
    std::string chars;
    int score = 0;
};

struct fake_ann {
    int type = 1, subkind = 0;
    // Returned by the type call after type and sub-kind are written, so a non-zero value refuses
    // an element that is listed.
    int type_error = 0;
    std::vector<ann_text_desc> texts;
    std::vector<dim_component> lines, extensions;
    std::vector<std::array<double, 4>> mask;  // edges; empty: no mask
    std::vector<dim_symbol_data> symbols;
    std::vector<fake_line> text_lines;
    // Keyed by the code exactly as the reader asks for it, trailing blanks included: "UFDUAL  ",
    // not "UFDUAL".
    std::map<std::string, std::vector<double>> params;  // numeric parameters
    std::map<std::string, std::string> names;           // text parameters
    // Counts given as read from a damaged element, in place of the lists'.
    bool damaged_counts = false;
    dim_counts counts = {};
};

struct fake_decoding {
    std::map<int, fake_ann> anns;
    std::map<int, int> next;  // chain: element -> next (0 ends: error)
    int next_calls = 0;
    // With endless, every element not listed is `fallback` and leads to
    // the element after it: a chain that never comes back.
    bool endless = false;
    fake_ann fallback;
};

inline fake_decoding &fake_dim(void)
{
    static fake_decoding f;
    return f;
}

// Null means the element is unknown. The pointer leads into the map and holds until the element is
// erased or the table reassigned.
inline const fake_ann *fake_of(int jent)
{
    auto f = fake_dim().anns.find(jent);
    if (f == fake_dim().anns.end())
        return fake_dim().endless ? &fake_dim().fallback : nullptr;
    return &f->second;
}

// One text of a kind, its characters and size (length, height, slant,
// spacing, angle in degrees).
inline ann_text_desc fake_text(int kind, const std::string &chars, double x, double y, double length = 10,
                               double height = 3.5, double spacing = 0.2, double angle = 0)
{
    // Slant, anchor and anchor code stay 0 from here; a test that needs them sets them on the
    // result.
    ann_text_desc t = {};
    t.type_code = kind;
    t.count = int(chars.size());
    memcpy(t.chars, chars.data(), chars.size());
    memcpy(t.font, "DSUS", 4);
    t.mode = 1;
    t.positions[0] = x;
    t.positions[1] = y;
    t.metrics[0] = length;
    t.metrics[1] = height;
    t.metrics[3] = spacing;
    t.metrics[4] = angle;
    for (int k = 0; k < 5; ++k)
        t.flags[k] = 1;
    t.thickness = 0.2;
    t.texture = 1;
    return t;
}

inline dim_component fake_component(int kind, double x1, double y1, double x2, double y2)
{
    return dim_component{kind, 0.2, 0, 1, 1, {x1, y1, x2, y2, 0, 0}};
}

// No radius is passed: it follows from the centre and the ends. Equal ends stand for a full
// circle.
inline dim_component fake_arc(int kind, double x1, double y1, double x2, double y2, double cx, double cy)
{
    return dim_component{kind, 0.2, 0, 1, 2, {x1, y1, x2, y2, cx, cy}};
}

inline dim_symbol_data fake_symbol(int type, double x, double y, int kind, int number, double implant = 0)
{
    dim_symbol_data s = {};
    s.type = type;
    s.width = 0.2;
    s.font = 1;
    s.vertex_angle = 30;
    s.implant_angle = implant;
    s.position[0] = x;
    s.position[1] = y;
    s.kind = kind;
    s.number = number;
    return s;
}

namespace fake_calls {
inline int type(int jent, int *t, int *k)
{
    const fake_ann *a = fake_of(jent);
    if (!a)
        return 1994;
    *t = a->type;
    *k = a->subkind;
    return a->type_error;
}
// A walk starts with previous 0 and passes back each member it got. With 40 to 41, 41 to 42 and 42
// to 40 it yields 41, 42, then last = 1 with next 0, as the head itself is not given again.
inline int next(int head, int previous, int *next, int *last)
{
    ++fake_dim().next_calls;
    auto f = fake_dim().next.find(previous == 0 ? head : previous);
    *last = 0;
    *next = 0;
    // The links are ignored here and last stays 0, so the caller has to end the walk itself.
    if (fake_dim().endless) {
        *next = (previous == 0 ? head : previous) + 1;
        return 0;
    }
    if (f == fake_dim().next.end() || f->second == 0)
        return 1994;
    if (f->second == head)
        *last = 1;
    else
        *next = f->second;
    return 0;
}
inline int counts(int jent, int, dim_counts *out)
{
    const fake_ann *a = fake_of(jent);
    if (!a)
        return 1994;
    if (a->damaged_counts) {
        *out = a->counts;
        return 0;
    }
    *out = dim_counts{
        int(a->texts.size()),   int(a->extensions.size()), int(a->lines.size()), int(a->symbols.size()), 0, 0,
        a->mask.empty() ? 0 : 1};
    return 0;
}
inline int text(int jent, int i, ann_text_desc *out)
{
    const fake_ann *a = fake_of(jent);
    if (!a || i < 1 || i > int(a->texts.size()))
        return 1994;
    *out = a->texts[size_t(i - 1)];
    return 0;
}
inline int line_count(int jent, int, int kind, int *lines)
{
    const fake_ann *a = fake_of(jent);
    *lines = 0;
    for (const fake_line &l : a->text_lines)
        if (l.text_type_kind == kind && l.line > *lines)
            *lines = l.line;
    return 0;
}
// Each line is one sub-text, which is why the calls below ignore the sub-text index.
inline int subtext_count(int, int, int, int, int *count)
{
    *count = 1;
    return 0;
}
inline const fake_line *line_of(int jent, int kind, int line)
{
    for (const fake_line &l : fake_of(jent)->text_lines)
        if (l.text_type_kind == kind && l.line == line)
            return &l;
    return nullptr;
}
inline int subtext_string(int jent, int kind, int line, int, int *count, char *chars)
{
    const fake_line *l = line_of(jent, kind, line);
    if (!l)
        return 1994;
    *count = int(l->chars.size());
    // No terminator is written; the count alone ends the text.
    memcpy(chars, l->chars.data(), l->chars.size());
    return 0;
}
inline int subtext_details(int jent, int kind, int line, int, dim_subtext_details *out)
{
    const fake_line *l = line_of(jent, kind, line);
    *out = dim_subtext_details{};
    // A missing line still gives details, with score 0, and result 0.
    out->score = l ? l->score : 0;
    out->width[2] = 0.3;
    return 0;
}
inline int piece(const std::vector<dim_component> &v, int i, dim_component *out)
{
    if (i < 1 || i > int(v.size()))
        return 1994;
    *out = v[size_t(i - 1)];
    return 0;
}
inline int line(int jent, int i, dim_component *out)
{
    return piece(fake_of(jent)->lines, i, out);
}
inline int extension(int jent, int j, dim_component *out)
{
    return piece(fake_of(jent)->extensions, j, out);
}
inline int mask(int jent, int *number, int *kind)
{
    *number = 1;
    *kind = fake_of(jent)->mask.empty() ? 0 : 4;
    return 0;
}
// An edge past the last is no error: present is 0 and xy stays untouched.
inline int mask_edge(int jent, int, int edge, int *present, double xy[4])
{
    const fake_ann *a = fake_of(jent);
    *present = edge >= 1 && edge <= int(a->mask.size()) ? 1 : 0;
    if (*present)
        memcpy(xy, a->mask[size_t(edge - 1)].data(), 4 * sizeof(double));
    return 0;
}
inline int symbol(int jent, int i, dim_symbol_data *out)
{
    const fake_ann *a = fake_of(jent);
    if (i < 1 || i > int(a->symbols.size()))
        return 1994;
    *out = a->symbols[size_t(i - 1)];
    return 0;
}
inline int none_component(int, int, dim_component *)
{
    return 1994;
}
inline int none_frame(int, int, dim_frame_data *)
{
    return 1994;
}
inline int none_segment(int, int, int, int *, double *)
{
    return 1994;
}
// The buffer comes from calloc and passes to the caller, who releases it with free; null comes
// with status 1994.
inline void *parameter(int, int jent, const char *code, int kind, int count, const char *, int *status)
{
    const fake_ann *a = fake_of(jent);
    *status = 1994;
    if (!a)
        return nullptr;
    // Sixteen bytes a value hold an int, a double or, for text, 15 characters and the closing
    // zero.
    void *buffer = calloc(size_t(count), 16);
    auto n = a->names.find(code);
    auto v = a->params.find(code);
    // A text kind with no name listed falls through to the numbers.
    if (kind > 10 && n != a->names.end()) {
        strncpy(static_cast<char *>(buffer), n->second.c_str(), 15);
        *status = 0;
    } else if (v != a->params.end()) {
        // Values not listed stay 0 from calloc, and surplus ones are dropped.
        for (int k = 0; k < count && k < int(v->second.size()); ++k) {
            if (kind == 4)
                static_cast<int *>(buffer)[k] = int(v->second[size_t(k)]);
            else
                static_cast<double *>(buffer)[k] = v->second[size_t(k)];
        }
        *status = 0;
    }
    if (*status != 0) {
        free(buffer);
        return nullptr;
    }
    return buffer;
}
}  // namespace fake_calls

inline const dim_decode_ops *fake_dim_ops(void)
{
    // The entries are matched to the table's members by position, so their order has to follow
    // dim_decode_ops.
    static const dim_decode_ops ops = {
        fake_calls::type,       fake_calls::next,           fake_calls::counts,         fake_calls::text,
        fake_calls::line_count, fake_calls::subtext_count,  fake_calls::subtext_string, fake_calls::subtext_details,
        fake_calls::line,       fake_calls::extension,      fake_calls::mask,           fake_calls::mask_edge,
        fake_calls::symbol,     fake_calls::none_component, fake_calls::none_frame,     fake_calls::none_segment,
        fake_calls::parameter,
    };
    return &ops;
}

#endif
