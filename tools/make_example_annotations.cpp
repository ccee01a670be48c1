// make_example_model --annotations [--drafting] [--inch] [--odd-subtypes] [--mvs] <path>: a
// model of V4 annotations on the model's own background plane (the plane of its
// view *VU1; with --drafting, the drafting example's view TOP): a simple
// text "ABC" at 30 degrees, an ISO and an ANSI distance of 25.4, a chain
// of three distances, and annotations that show their values in every
// display (a toleranced distance, a fraction, an angle in degrees and
// minutes, a chamfer), and the annotations that show their lines (a
// distance with leader components, a radius, an angle, a text with leader,
// a chain from one origin), framed distances and a fraction
// (make_example_annotation_frames.cpp), beside the default axis, on the
// master workspace; --inch writes the model in inches (not with --drafting);
// --odd-subtypes adds two texts of index subtypes 0 and 4 (not with --drafting).
#include "tools/make_example_annotations.h"

#include "tests/support/cat/cat_model_ann_lines.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tools/make_example_drafting.h"

#include <cstdio>
#include <string>

bool wants_annotations_model(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--annotations")
            return true;
    return false;
}

namespace {

bool wants_odd_subtypes(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--odd-subtypes")
            return true;
    return false;
}

// With --drafting the annotations sit on view TOP's plane, on the master
// workspace's chain as the views' 2D elements do.
void add_annotations_on_top(tmw_model &m)
{
    const std::vector<int> first = tmw_add_example_annotations(m, m.master_wsp, tmw_drafting_plane("TOP"));
    const std::vector<int> shown = tmw_add_example_value_annotations(m, first.back(), tmw_drafting_plane("TOP"));
    const std::vector<int> lines =
        tmw_add_example_line_annotations(m, shown.back(), tmw_drafting_plane("TOP"), first, shown);
    add_example_annotation_frames(m, lines.back(), tmw_drafting_plane("TOP"));
}

}  // namespace

int write_annotations_model(int argc, char **argv, const char *usage)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--drafting")
            return write_drafting_example(argc, argv, "--annotations", add_annotations_on_top);
    std::string path;
    bool mvs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--mvs") {
            mvs = true;
        } else if (w == "--annotations" || w == "--inch" || w == "--odd-subtypes") {
        } else if (path.empty() && w[0] != '-') {
            path = w;
        } else {
            fputs(usage, stderr);
            return 2;
        }
    }
    if (path.empty()) {
        fputs(usage, stderr);
        return 2;
    }
    const int form = mvs ? TMW_MVS : TMW_AIX;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(tmw_sub_record{1, {}});
    tmw_put_text(view.subs.back().data, "*VU1", 8, form);
    tmw_model m;
    m.title = "EXAMPLE ANNOTATIONS";
    m.form = form;
    m.units = wants_inch_annotations(argc, argv) ? 25.4 : 1.0;
    m.elements.push_back(view);
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, {1});
    const std::vector<int> first = tmw_add_example_annotations(m, 1, m.bpln_number);
    // After the chain owner: its three members are not on the workspace chain.
    const std::vector<int> shown = tmw_add_example_value_annotations(m, first.back(), m.bpln_number);
    const std::vector<int> lines = tmw_add_example_line_annotations(m, shown.back(), m.bpln_number, first, shown);
    add_example_annotation_frames(m, lines.back(), m.bpln_number);
    if (wants_odd_subtypes(argc, argv)) {
        // Texts whose index subtypes (0 and 4) no annotation reader knows.
        tmw_annotation odd;
        odd.type = 9;
        odd.texts = {{9, 1, "ODD"}};
        odd.desc_count = 1;
        odd.descs = {39 << 8, 1, 1, 0};
        const int at = tmw_chain_after(m, 1, tmw_annotation_element("ODD4", odd, 98, 4, m.bpln_number, m.form));
        tmw_chain_after(m, at, tmw_annotation_element("ODD0", odd, 98, 0, m.bpln_number, m.form));
    }
    tmw_file file;
    tmw_add_model(file, m);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
