#include "tools/make_example_drafting.h"

#include "tests/support/cat/cat_model_draw_arrows.h"
#include "tests/support/cat/cat_model_draw_symbols.h"
#include "tests/support/cat/cat_model_view_display.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The model alone in a new file at path: 0, or 1 with a line when it cannot
// be written.
int write_model(tmw_model model, const std::string &path)
{
    tmw_file file;
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// Texts TA1 to TA9 in view V2 of the turned views (plane 3, scale 0.5,
// turned 30 degrees), TAk of anchor code k at (-24 + 6 (k - 1), 12 ((k - 1)
// mod 3) - 12) in the view's space, its characters "A" and k letters more,
// at 0, 15 and 30 degrees in turn, with the direction references 4
// (view), 1 (screen) and 3 (dimension line) in turn.
void add_text_anchors(tmw_model &m)
{
    const double pi = 3.14159265358979323846;
    const int refs[3] = {4, 1, 3};
    int after = m.master_wsp;
    for (int k = 1; k <= 9; ++k) {
        tmw_annotation text;
        text.type = 9;
        text.angle = 15 * ((k - 1) % 3) * pi / 180;
        text.position[0] = -24 + 6 * (k - 1);
        text.position[1] = 12 * ((k - 1) % 3) - 12;
        text.symbols = 0;
        text.components = 0;
        text.texts = {{9, 1, "A" + std::string(size_t(k), char('A' + k))}};
        text.desc_count = 1;
        text.descs = {39 << 8, 1, 1, 0};
        text.anchor_code = k;
        text.direction_ref = refs[(k - 1) % 3];
        after = tmw_chain_after(m, after, tmw_annotation_element("TA" + std::to_string(k), text, 98, 2, 3, m.form));
    }
}

}  // namespace

int write_drafting_example(int argc, char **argv, const char *more_word, void (*more)(tmw_model &model))
{
    std::string path;
    bool mvs = false, turned = false, clip_boxes = false, text_anchors = false, inch = false;
    // A count given asks for a draft of that many views and 2D elements on
    // each view's plane, for timing; -1 none given.
    long views = -1, elements = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--mvs") {
            mvs = true;
        } else if ((w == "--views" || w == "--elements") && !more && i + 1 < argc) {
            char *end = nullptr;
            const long n = strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || n < (w == "--views" ? 1 : 0) || n > 100000) {
                fprintf(stderr, "make_example_model: %s takes a count, not %s\n", w.c_str(), argv[i]);
                return 2;
            }
            (w == "--views" ? views : elements) = n;
        } else if (w == "--turned-views" && !more) {
            turned = true;
        } else if (w == "--clip-boxes" && !more) {
            clip_boxes = true;
        } else if (w == "--text-anchors" && !more) {
            text_anchors = true;
        } else if (w == "--inch" && !more) {
            inch = true;
        } else if (w == "--drafting" || (more && more_word && w == more_word)) {
        } else if (path.empty() && !w.empty() && w[0] != '-') {
            path = w;
        } else {
            fprintf(stderr,
                    "make_example_model: --drafting takes --mvs, --turned-views, --clip-boxes, --text-anchors, --inch, "
                    "--views N --elements M and one path, not %s\n",
                    w.c_str());
            return 2;
        }
    }
    if ((clip_boxes || text_anchors || inch) && !turned) {
        fprintf(stderr, "make_example_model: %s goes with --turned-views\n",
                clip_boxes     ? "--clip-boxes"
                : text_anchors ? "--text-anchors"
                               : "--inch");
        return 2;
    }
    if (path.empty()) {
        fprintf(stderr, "make_example_model: --drafting needs a path\n");
        return 2;
    }
    if (views >= 0 || elements >= 0) {
        if (turned || views < 0 || elements < 0) {
            fprintf(stderr, "make_example_model: --views and --elements go together, without --turned-views\n");
            return 2;
        }
        return write_model(tmw_views_drafting_model(int(views), int(elements), mvs ? TMW_MVS : TMW_AIX), path);
    }
    tmw_model model = turned ? tmw_turned_views_model(mvs ? TMW_MVS : TMW_AIX, clip_boxes, inch)
                             : tmw_drafting_model(mvs ? TMW_MVS : TMW_AIX);
    if (text_anchors)
        add_text_anchors(model);
    if (!turned) {
        tmw_add_view_display_example(model);
        tmw_add_draw_symbols_example(model);
        // The draw arrow and hatched area belong to the drafting example
        // alone: the annotations example shows the annotations.
        if (more)
            more(model);
        else
            tmw_add_draw_arrows_example(model);
    }
    return write_model(model, path);
}
