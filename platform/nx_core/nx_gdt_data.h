// Inside the stand-in: the true GD&T a part holds on the faces of its
// bodies, as the core keeps it, and what the core asks of it (releasing it
// with the part, its part record value). GD&T objects and smart scalars
// live in the session as objects without a persistent id, like faces; the
// part record carries them, naming faces and edges by their body and place.
// Those calls' bodies are with the GD&T (platform/nx_drafting: nx_gdt.cpp,
// nx_gdt_file.cpp), whose nx_gdt.h holds the rest.
#ifndef QX_PLATFORM_NX_CORE_NX_GDT_DATA_H
#define QX_PLATFORM_NX_CORE_NX_GDT_DATA_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_so.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace nx {

const int SCALAR_TYPE = UF_scalar_type;

struct GdtOptions {
    std::vector<int> first, second;
};

struct GdtRef {
    bool present = false;
    uint32_t datum = NO_OBJECT;  // the datum feature's slot
    std::vector<int> modifiers;
};

struct GdtRow {
    int zone_shape = 0;
    int zone_flags[2] = {0, 0};
    double value = 0;
    int value_format = 4;
    int material_modifier = 4;
    GdtRef refs[3];  // primary, secondary, tertiary
    GdtOptions options;
};

struct GdtSize {
    int size_type = 0;
    double nominal = 0;
    int nominal_format = 0;
    double upper = 0;
    int upper_format = 4;
    int lower_sign = 0;
    double lower = 0;
    int lower_format = 4;
    int display = 6;
    GdtOptions options;
    int decimals = 4;
};

// A tolerance feature: its faces (slots of face objects), name, type,
// form, options and face groups; the datum identifier or multiple datum it
// holds; its frames and size tolerances, and its datum targets.
struct GdtFeature {
    std::vector<uint32_t> faces;
    std::string name, description;
    int feature_type = 0, form = 0;
    GdtOptions options;
    std::vector<std::vector<uint32_t>> groups;
    bool datum = false;
    std::string label;
    std::vector<uint32_t> members;  // a multiple datum's datum features
    int multiple_flag = 0;
    std::vector<uint32_t> tolerances, targets;
};

struct GdtFcf {
    uint32_t feature = NO_OBJECT;
    int characteristic = 0;
    std::vector<GdtRow> rows;
    int text_location = -1;  // none
    std::vector<std::string> text;
};

struct GdtSizeTol {
    uint32_t feature = NO_OBJECT;
    GdtSize size;
    bool directed = false;
    int directed_kind = 0;
    GdtSize directed_size;
    std::vector<uint32_t> directed_objects;
};

// A datum target: its record code, datum feature, number, points (slots
// of point objects) and values.
struct GdtTarget {
    int code = 0;
    uint32_t datum = NO_OBJECT;
    long long number = 0;
    std::vector<uint32_t> points;
    double location[3] = {0, 0, 0};
    double values[2] = {0, 0};
    int formats[2] = {0, 0};
    int shown = 0, flag = 0;
};

// A display instance: its type as made, what it shows, its view and
// attach object, and the text objects (GD&T symbols) and frame curves
// made with it (ordinary objects of the part, by slot). An instance is a
// PMI of the part's PMI manager with its sequence number (0 until it has
// one: instances of parts saved before are numbered when first listed).
struct GdtInstance {
    int type = 0;
    uint32_t object = NO_OBJECT, view = NO_OBJECT, attach = NO_OBJECT;
    double origin[3] = {0, 0, 0}, attach_point[3] = {0, 0, 0};
    std::vector<uint32_t> texts, curves;
    // An area target's cross-hatching: the crosshatch (25/6) made inside
    // its frame circle, whose own preferences hold the hatch distance and
    // angle (none for other instances and for those of parts saved before
    // targets were hatched).
    std::vector<uint32_t> hatches;
    int sequence = 0;
};

struct GdtScalar {
    double value = 0;
    int update = 0;
};

struct GdtSmartPoint {
    uint32_t scalars[3] = {NO_OBJECT, NO_OBJECT, NO_OBJECT};
    int update = 0;
};

// By object slot.
struct GdtPart {
    int edge_selection = 0;
    int instance_display = 0;
    std::map<uint32_t, GdtFeature> features;
    std::map<uint32_t, GdtFcf> fcfs;
    std::map<uint32_t, GdtSizeTol> sizes;
    std::map<uint32_t, GdtTarget> targets;
    std::map<uint32_t, GdtInstance> instances;
    std::map<uint32_t, GdtScalar> scalars;
    std::map<uint32_t, GdtSmartPoint> points;  // by the point object's slot
    // The display instance each text object was made with (session only).
    std::map<uint32_t, uint32_t> text_instances;
    // Tolerance types a test has an object answer (nx_test_set_gdt_tolerance_types),
    // for the session only: never saved.
    std::map<uint32_t, std::vector<int>> answered_types;
};

// What the core asks of it (defined with the GD&T). The part's GD&T is
// released with the part.
void free_gdt(Part *part);
// The part record's "gdt" value (only for a part that holds GD&T objects:
// its settings alone are not saved), and its
// reading once every object and face of the file is there: 0 or
// NX_ERR_DAMAGED_PART_FILE.
bool has_gdt(const Part *part);
nlohmann::json gdt_part_json(Part *part);
int read_gdt_part(const nlohmann::json &gdt, Part *part);

}  // namespace nx

#endif
