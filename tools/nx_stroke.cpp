// Each drafting object of an NX part as the stroking reader sees it: a
// drafting aid as RD_drafting_aid2_stroke_UG reads it (its result, its
// DIMENSION2 printout and its text box), a dimension's params block and the
// strokes of its rendered texts as type-12 graphics, and with --texts its text segments read into
// sub-texts and the literal its PMI string carries; with --orient each PMI
// annotation's views judged against its orientation instead; with --walk
// the records the annotation segment walk builds (nx_stroke_walk.cpp); with
// --curves the items its curves, sketches and 3D centre lines give
// (nx_stroke_curves.cpp);
// with --extents each drafting object's text box; with --pmi-texts the lines
// the PMI readers make of each PMI attribute note (nx_stroke_pmi.cpp).
#include "frame/log/run_log.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/core/annotation_extents.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/drafting_aid_stroke.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_text.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "nx_read/stroking/ug_text_controls.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_text.h"
#include "tools/nx_stroke_curves.h"
#include "tools/nx_stroke_orient.h"
#include "tools/nx_stroke_pmi.h"
#include "tools/nx_stroke_walk.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

int fail(const char *what, int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    std::fprintf(stderr, "nx_stroke: %s: %s (%d)\n", what, message, status);
    return 1;
}

// Renders every text entry of the object into the buffer, as the stroking
// reader does.
void render_texts(tag_t part, tag_t object, pen_data *pen)
{
    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(object, &ntext, &info) != 0)
        return;
    for (int e = 0; e < ntext; ++e) {
        const int n = info[e].num_lines;
        int error = 0;
        char **lines = static_cast<char **>(UF_allocate_memory(sizeof(char *) * (unsigned)(n > 0 ? n : 1), &error));
        if (!lines)
            break;
        for (int l = 0; l < n; ++l) {
            const char *text = info[e].text[l] ? info[e].text[l] : "";
            lines[l] = static_cast<char *>(UF_allocate_memory((unsigned)strlen(text) + 1, &error));
            if (lines[l])
                strcpy(lines[l], text);
        }
        int status = UF_DRF_render_text(part, object, n, lines, &info[e], &pen_callback_table, pen);
        if (status != 0)
            std::printf("render of text %d: status %d\n", e + 1, status);
        UF_free_string_array(n, lines);
    }
    UF_DRF_free_text(ntext, &info);
}

void print_subtexts(const Gco_char_block2 *b)
{
    for (int k = 0; k < b->nstxt; ++k) {
        const dim2_subtext *s = b->stxt[k];
        std::printf("  sub-text %d line %d height %g width %g font %d '%s'%s%s:", k + 1, s->nline, s->params.height,
                    s->params.width, s->params.font_id, s->params.font_name,
                    s->frame ? s->frame->type == 20 ? " framed (composite)" : " framed" : "",
                    s->score ? s->score->type == 2 ? " over" : " under" : "");
        const int n = s->string ? s->string->nchars : 0;
        if (s->params.font_id == -2) {
            const unsigned char *bytes = reinterpret_cast<const unsigned char *>(s->string->gco_chars);
            std::printf(" utf8");
            for (int i = 0; i < n; ++i)
                std::printf(" %02X", bytes[i]);
        } else {
            std::printf(" codes");
            for (int i = 0; i < n; ++i)
                std::printf(" %d", s->string->gco_chars[i]);
        }
        std::printf("\n");
    }
}

// The object's text segments read into sub-texts, then the literal of each
// text entry.
void print_texts(tag_t object, int type)
{
    tag_t annotation = object;
    const int mask[4] = {0, 0, 1, 0};
    int cycle = 0;
    dimension2 *texts = create_dimension2(0);
    for (;;) {
        int data[10] = {}, data_type = 0, form = 0, segments = 0;
        double at[2] = {}, angle = 0;
        if (UF_DRF_ask_ann_data(&annotation, mask, &cycle, data, &data_type, &form, &segments, at, &angle) != 0 ||
            cycle == 0)
            break;
        double origin[3] = {at[0], at[1], 0};
        double value = 0;
        dr_ug_dim2_text(texts, type == NX_DIMENSION_TYPE ? 1 : 2, object, data, nullptr, segments, form, origin,
                        &value);
        const Gco_char_block2 *b = texts->text[texts->ntext - 1];
        std::printf(" text segment %d form %d: text type %d, %d lines, origin %g %g\n", texts->ntext, form,
                    b->text_type, b->nlines, b->origin[0], b->origin[1]);
        print_subtexts(b);
    }
    free_dimension2(&texts);
    int mode = -1;
    UF_TEXT_ask_text_mode(&mode);
    std::printf(" text mode %d\n", mode);
    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(object, &ntext, &info) != 0)
        return;
    for (int e = 0; e < ntext; ++e) {
        char *literal = nullptr;
        parse_ug_text_controls(info[e].text, info[e].num_lines, nullptr, e, ntext, &literal);
        std::printf(" PMI string %d: %s\n", e + 1, literal ? literal : "");
        free(literal);
    }
    UF_DRF_free_text(ntext, &info);
}

// The corners (x, y pairs of the annotation frame) taken back into the
// model through the first text block's orient, at the frame depth of its
// origin: a turned note's box shows turned, as its strokes do.
void print_model_corners(const dimension2 *record, const double c[8])
{
    const Gco_char_block2 *T = record->text[0];
    std::printf(" model");
    const char *names[4] = {"LL", "LR", "UL", "UR"};
    for (int k = 0; k < 4; ++k) {
        const double f[3] = {c[2 * k], c[2 * k + 1], T->origin[2]};
        double m[3];
        util_matrix3_times_vector(&T->orient[0][0], f, m);
        std::printf(" %s (%.6f, %.6f, %.6f)", names[k], m[0], m[1], m[2]);
    }
    std::printf("\n");
}

// The object's text box as the reader stores it (lower-left, lower-right,
// upper-left, upper-right in its annotation frame), then in the model.
void print_text_box(tag_t object, int type, int subtype)
{
    std::printf("drafting object %d type %d subtype %d\n", object, type, subtype);
    dimension2 *record = create_dimension2(0);
    dr_ug_dim2_origin(object, record);
    double c[8];
    const int boxed = get_annotation_extenst(object, record, c);
    if (boxed == 0 && c[0] == c[6] && c[1] == c[7])
        std::printf(" no box (the text draws nothing)\n");
    else if (boxed == 0) {
        std::printf(" box LL (%.6f, %.6f) LR (%.6f, %.6f) UL (%.6f, %.6f) UR (%.6f, %.6f)\n", c[0], c[1], c[2], c[3],
                    c[4], c[5], c[6], c[7]);
        print_model_corners(record, c);
    } else
        std::printf(" no box\n");
    free_dimension2(&record);
}

// A drafting aid as the stroking reader makes it: its result, the record
// and its text box.
void read_aid(tag_t object, int subtype)
{
    gco_data entry = {};
    entry.he_id = -1;
    entry.tg_id = -1;
    int index = 0;
    const int result = RD_drafting_aid2_stroke_UG(object, subtype, &entry, &index);
    std::printf(" stroking reader: %d\n", result);
    if (entry.entity)
        print_dimension2(static_cast<const dimension2 *>(entry.entity));
    double box[8];
    if (get_dim_extents_attr(entry.attributes, box))
        std::printf(" QX_ATTR_DIM_EXTENTS %g %g  %g %g  %g %g  %g %g\n", box[0], box[1], box[2], box[3], box[4], box[5],
                    box[6], box[7]);
    entry.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 0, 'm', 'y', 'y', 'n');
    delete_gco_entity(&entry, 0);
}

void stroke_object(tag_t part, tag_t object, int type, int subtype, bool texts)
{
    std::printf("drafting object %d type %d subtype %d\n", object, type, subtype);
    if (type == NX_DRAFTING_ENTITY_TYPE) {
        read_aid(object, subtype);
        if (texts)
            print_texts(object, type);
        return;
    }
    dimension2 *record = create_dimension2(0);
    record->sub_type = 99;  // rendered
    dr_ug_dim2_origin(object, record);
    pen_data *pen = create_text_stroke_buffer();
    if (pen) {
        render_texts(part, object, pen);
        nx_drf_prefs prefs = {};
        UF_DRF_ask_object_preferences(object, prefs.mpi, prefs.mpr, prefs.radius, prefs.diameter);
        const int first = type == NX_DIMENSION_TYPE ? 79 : 88;
        const int cfw[3] = {drf_mpi(prefs, first), 1, drf_mpi(prefs, first + 2)};
        if (pen->line.n > 0 || pen->arc.n > 0)
            add_pen_data_to_dim2(record, pen, cfw);
        free_text_stroke_buffer(&pen);
    }
    print_dimension2(record);
    free_dimension2(&record);
    if (texts)
        print_texts(object, type);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage =
        "usage: nx_stroke [--texts | --orient | --walk | --curves | --extents | --pmi-texts] PART_FILE\n";
    const tool_option options[] = {{"--texts", 0},   {"--orient", 0},    {"--walk", 0}, {"--curves", 0},
                                   {"--extents", 0}, {"--pmi-texts", 0}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        std::fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    bool texts = false, orient = false, walk = false, curves = false, extents = false, pmi_texts = false;
    const char *file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--texts") == 0)
            texts = true;
        else if (std::strcmp(argv[i], "--orient") == 0)
            orient = true;
        else if (std::strcmp(argv[i], "--walk") == 0)
            walk = true;
        else if (std::strcmp(argv[i], "--curves") == 0)
            curves = true;
        else if (std::strcmp(argv[i], "--extents") == 0)
            extents = true;
        else if (std::strcmp(argv[i], "--pmi-texts") == 0)
            pmi_texts = true;
        else if (!file)
            file = argv[i];
        else
            file = "";
    }
    if (!file || !*file) {
        std::fputs(usage, stderr);
        return 2;
    }
    // The printouts and the readers' warnings go to standard output.
    g_run_log.progress_file = stdout;
    g_run_log.progress_info_enabled = 1;
    g_run_log.progress_warnings_enabled = 1;
    g_run_log.progress_errors_enabled = 1;
    g_run_log.progress_classify = 0;
    g_run_log.progress_xml = 0;
    int status = UF_initialize();
    if (status != 0)
        return fail("initialise", status);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    status = UF_PART_open(file, &part, &ls);
    UF_PART_free_load_status(&ls);
    if (status != 0)
        return fail(file, status);
    if (orient || pmi_texts) {
        const int result = orient ? print_pmi_orientation(part) : print_pmi_texts(part);
        g_run_log.progress_file = nullptr;
        UF_terminate();
        return result;
    }
    if (curves) {
        const int result = print_curve_items(part);
        g_run_log.progress_file = nullptr;
        UF_terminate();
        return result;
    }
    if (walk)
        print_walks(part);
    for (int type : {NX_DRAFTING_ENTITY_TYPE, NX_DIMENSION_TYPE}) {
        if (walk)
            break;
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &object) == 0 && object != NULL_TAG) {
            int t = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(object, &t, &subtype);
            if (type == NX_DRAFTING_ENTITY_TYPE && subtype == UF_draft_crosshatch_subtype)
                continue;  // hatch lines, no text
            if (extents)
                print_text_box(object, t, subtype);
            else
                stroke_object(part, object, t, subtype, texts);
        }
    }
    g_run_log.progress_file = nullptr;
    UF_terminate();
    return 0;
}
