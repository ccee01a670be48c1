// The object interface for components and the information window, and the
// file-name routines of the listing.
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_cfi.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace nx;

namespace {

struct Listing {
    int device = 0;
    std::string file;
} listing;

[[noreturn]] void fail(int code, const std::string &what)
{
    throw nx_open::exception{what, code};
}

const Instance *instance_of_occurrence(tag_t occurrence, const Object **inst)
{
    tag_t t = UF_ASSEM_ask_inst_of_part_occ(occurrence);
    const Object *o = find_object(t);
    *inst = o;
    if (o == nullptr)
        return nullptr;
    auto it = o->part->instances.find(o->index);
    return it == o->part->instances.end() ? nullptr : &it->second;
}

std::string type_label(const Object *o)
{
    switch (o->type) {
    case 2:
        return "Point";
    case 3:
        return "Line";
    case 5:
        return "Arc";
    case 63:
        return "Component";
    case 64:
        return "Reference Set";
    case 68:
        return "Instance";
    default:
        return "Object type " + std::to_string(o->type);
    }
}

}  // namespace

namespace nx_open {

component_properties general_properties(tag_t part_occurrence)
{
    Object *o = find_object(part_occurrence);
    if (o == nullptr || o->type != COMPONENT_TYPE || !UF_ASSEM_is_occurrence(part_occurrence))
        fail(NX_ERR_WRONG_TYPE, "Not a component");
    component_properties props;
    props.layer = o->layer;
    const Object *inst = nullptr;
    if (const Instance *in = instance_of_occurrence(part_occurrence, &inst)) {
        props.specific_color = inst->color != inst->part->def_color;
        props.layer_option = in->layer_option < 0    ? LAYER_ORIGINAL
                             : in->layer_option == 0 ? LAYER_WORK
                                                     : LAYER_AS_SPECIFIED;
    }
    return props;
}

tag_t find_part(const std::string &path)
{
    std::string name = part_file_name(path.c_str());
    Part *p = name.empty() ? nullptr : find_part_by_name(name);
    if (p == nullptr)
        fail(NX_ERR_NOT_FOUND, "Part not found: " + path);
    return p->tag;
}

void set_active_display(tag_t part)
{
    Part *p = nx::find_part(part);
    if (p == nullptr)
        fail(NX_ERR_BAD_TAG, "Part is not loaded");
    session().display = p;
    session().work = p;
}

// A 3D centre line's end points: "Start", its "XC = x", "YC = y" and
// "ZC = z" lines, "End" and its three lines (model coordinates, part
// units); nothing for other objects.
std::string centerline_listing(tag_t object)
{
    if (!pmi_is(object, PMI_CENTERLINE_3D))
        return "";
    double ends[2][3];
    pmi_centerline_points(object, ends[0], ends[1]);
    std::string text;
    const char *axes[3] = {"XC", "YC", "ZC"};
    for (int e = 0; e < 2; e++) {
        text += e == 0 ? "Start\n" : "End\n";
        for (int k = 0; k < 3; k++) {
            char line[80];
            std::snprintf(line, sizeof line, "    %s = %.17g\n", axes[k], ends[e][k]);
            text += line;
        }
    }
    return text;
}

void listing_window_select_device(int device, const std::string &file)
{
    listing.device = device;
    listing.file = device == 1 ? file : std::string();
    if (device == 1) {
        FILE *f = std::fopen(file.c_str(), "w");
        if (f == nullptr)
            fail(NX_ERR_WRITE_FAILED, "Cannot open the listing file " + file);
        std::fclose(f);
    }
}

void display_objects_details(const std::vector<tag_t> &objects)
{
    std::string text;
    for (tag_t t : objects) {
        const Object *o = find_object(t);
        if (o == nullptr)
            fail(NX_ERR_BAD_TAG, "Invalid object tag " + std::to_string(t));
        text += "============================================================\n";
        text += "Information listing of object " + std::to_string(t) + "\n";
        text += "Object Type: " + type_label(o) + "\n";
        text += "Owning Part: " + o->part->file_name + "\n";
        text += "Name: " + name_of(o) + "\n";
        const Object *inst = nullptr;
        const Instance *in = UF_ASSEM_is_occurrence(t) ? instance_of_occurrence(t, &inst) : nullptr;
        if (in != nullptr && in->layer_option < 0)
            text += "Layer: Original\n";
        else
            text += "Layer: " + std::to_string(o->layer) + "\n";
        text += "Color: " + std::to_string(o->color) + "\n";
        text += model_view_listing(o);
        text += centerline_listing(t);
    }
    if (listing.device != 1)
        return;  // the window keeps it
    FILE *f = std::fopen(listing.file.c_str(), "a");
    if (f == nullptr)
        fail(NX_ERR_WRITE_FAILED, "Cannot write the listing file " + listing.file);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace nx_open

extern "C" int uc4577(char unique_name[MAX_FSPEC_BUFSIZE])
{
    static unsigned counter = 0;
    if (unique_name == nullptr)
        return 1;
    std::snprintf(unique_name, MAX_FSPEC_BUFSIZE, "qx_%ld_%u", (long)getpid(), ++counter);
    return 0;
}

extern "C" int uc4575(const char *directory, int file_type, const char *name, char path[MAX_FSPEC_BUFSIZE])
{
    if (path == nullptr)
        return 1;
    path[0] = '\0';
    std::string out = directory != nullptr && directory[0] ? std::string(directory) + "/" : std::string();
    out += name != nullptr ? name : "";
    if (file_type == 2)
        out += ".prt";
    if (file_type == 4)
        out += ".lis";
    if (out.size() >= MAX_FSPEC_BUFSIZE)
        return 1;
    copy_text(path, MAX_FSPEC_BUFSIZE, out);
    return 0;
}

extern "C" int uc4561(const char *path, int file_type)
{
    (void)file_type;
    std::error_code ec;
    return path != nullptr && std::filesystem::remove(path, ec) ? 0 : 1;
}
