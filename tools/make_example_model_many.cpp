// make_example_model --many N KIND [--mvs] PATH: N exact solids of one kind
// side by side along x, 30 model units apart, each a solide "<NAME><i>"
// (i from 1) with its mass properties, for timing and testing the solid
// road at many solids. KIND: box (2 x 3 x 4), cylinder (radius 1.5,
// height 2), cone (frustum of radii 4 and 2, height 6), sphere (radius 5),
// torus (radii 6 and 2), hole (box 10 x 8 x 6 with a hole of radius 2) or
// bspline (box 10 x 8 x 6 with a B-spline top); the last five as
// --solid KIND writes them. KIND may name several kinds apart by commas
// ("sphere,cone,torus"): N solids of each, kind after kind.
#include "platform/os/math_constants.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double kPitch = 30;

struct many_kind {
    const char *word;
    const char *name;
    double volume, area;
    double cog[3];  // of the solid at the origin
};

std::vector<many_kind> many_kinds()
{
    std::vector<many_kind> kinds = {
        {"box", "BOX", 24, 52, {1, 1.5, 2}},
        {"cylinder", "CYLINDER", QX_PI * 1.5 * 1.5 * 2, 2 * QX_PI * 1.5 * 2 + 2 * QX_PI * 1.5 * 1.5, {0, 0, 1}},
    };
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds()) {
        std::string w = k.word;
        double z = w == "cone" ? 6.0 * (16 + 2 * 8 + 3 * 4) / (4.0 * (16 + 8 + 4)) : 0;
        if (w == "sphere" || w == "torus" || w == "cone")
            kinds.push_back({k.word, k.name, k.volume, k.area, {0, 0, z}});
        else if (w == "hole" || w == "bspline")
            kinds.push_back({k.word, k.name, k.volume, k.area, {5, 4, 3}});
    }
    return kinds;
}

// The faces of solid i of the kind, moved i pitches along x.
std::vector<int> add_faces(tmw_model &m, const std::string &w, double x)
{
    const double lo[3] = {x, 0, 0}, centre3[3] = {x, 0, 0}, centre2[2] = {x, 0};
    if (w == "box") {
        const double size[3] = {2, 3, 4};
        return tmw_add_box_faces(m, lo, size);
    }
    if (w == "cylinder")
        return tmw_add_cylinder_faces(m, centre2, 1.5, 2);
    if (w == "cone")
        return tmw_add_cone_faces(m, centre2, 4, 2, 6);
    if (w == "sphere")
        return tmw_add_sphere_faces(m, centre3, 5);
    if (w == "torus")
        return tmw_add_torus_faces(m, centre3, 6, 2);
    const double box[3] = {10, 8, 6};
    return w == "hole" ? tmw_add_holed_box_faces(m, lo, box, 2) : tmw_add_bspline_top_box_faces(m, lo, box);
}

}  // namespace

int write_many_solids_example(int argc, char **argv, const char *usage)
{
    std::string word, path;
    long count = -1;
    bool mvs = false, bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--many" && i + 2 < argc) {
            char *end = nullptr;
            count = std::strtol(argv[i + 1], &end, 10);
            if (end == argv[i + 1] || *end != '\0')
                bad = true;
            word = argv[i + 2];
            i += 2;
        } else if (w == "--mvs") {
            mvs = true;
        } else if (path.empty() && !w.empty() && w[0] != '-') {
            path = w;
        } else {
            bad = true;
        }
    }
    const std::vector<many_kind> kinds = many_kinds();
    std::vector<const many_kind *> asked;
    for (size_t from = 0; from <= word.size() && !bad;) {
        size_t comma = word.find(',', from);
        const std::string one = word.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const many_kind *kind = nullptr;
        for (const many_kind &k : kinds)
            if (one == k.word)
                kind = &k;
        if (!kind)
            bad = true;
        asked.push_back(kind);
        from = comma == std::string::npos ? word.size() + 1 : comma + 1;
    }
    if (bad || asked.empty() || path.empty() || count < 1 || count > 100000) {
        fputs(usage, stderr);
        return 2;
    }
    const int form = mvs ? TMW_MVS : TMW_AIX;
    tmw_model m = tmw_workspace_model(std::string("EXAMPLE MANY ") + asked[0]->name, form, {tmw_default_axis(form)});
    long placed = 0;
    for (const many_kind *kind : asked)
        for (long i = 0; i < count; i++, placed++) {
            const double x = kPitch * double(placed);
            std::vector<int> faces = add_faces(m, kind->word, x);
            const double cog[3] = {kind->cog[0] + x, kind->cog[1], kind->cog[2]};
            tmw_add_solide(m, std::string(kind->name) + std::to_string(i + 1), 3,
                           {tmw_solide_body{{int(faces.size())}, faces, std::vector<int>(faces.size(), 1)}},
                           {tmw_solid_mass_sub(kind->volume, cog, kind->area, form)});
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
