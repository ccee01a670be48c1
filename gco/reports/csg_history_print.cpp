// The readable construction history of one CSG solid in the run log.
#include <cstdio>
#include <string>

#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

struct operation_words {
    const char *name;
    const char *joint;
    bool reversed;
};

operation_words words_of(int code)
{
    switch (code) {
    case 0:
        return {"Null", "", false};
    case 1:
        return {"Union", "with", false};
    case 2:
        return {"Intersect", "with", false};
    case 3:
        return {"Subtract", "from", true};
    case 4:
    case 5:
        return {"Split", "using", true};
    case 6:
        return {"Assemble", "with", false};
    case 11:
        return {"Fillet", "using", false};
    case 12:
        return {"Draft", "using", false};
    case 13:
        return {"Chamfer", "using", false};
    case 14:
        return {"Shell", "using", false};
    case 18:
    case 19:
        return {"Sew", "into", false};
    case 20:
        return {"Until", "", false};
    case 28:
        return {"Thick", "using", false};
    case 30:
        return {"Transform", "using", false};
    case 100:
        return {"Add Hole Feature to", "using", false};
    case 101:
        return {"Add Slot Feature to", "using", false};
    case 102:
        return {"Add Groove Feature to", "using", false};
    case 103:
        return {"Add Pocket Feature to", "using", false};
    case 104:
        return {"Add Boss Feature to", "using", false};
    case 105:
        return {"Add Pad Feature to", "using", false};
    case 106:
        return {"Add User Defined Feature to", "using", false};
    case 107:
        return {"Instance", "using", false};
    default:
        return {"Unknown", "and ", false};
    }
}

const char *primitive_word(int kind)
{
    static const char *const words[] = {nullptr,
                                        "sphere",
                                        "parallelpiped",
                                        "cylinder",
                                        "cone",
                                        "torus",
                                        "vase",
                                        "pipe solid",
                                        "prism",
                                        "pyramid",
                                        nullptr,
                                        "close solid",
                                        "offset solid",
                                        "project solid",
                                        "volume",
                                        "fsol",
                                        "hole",
                                        "slot",
                                        "groove",
                                        "pocket",
                                        "boss",
                                        "pad",
                                        "user",
                                        "fillet",
                                        "draft",
                                        "chamfer",
                                        "shell",
                                        "sweep",
                                        "instance",
                                        "transform",
                                        "variable fillet",
                                        "thick"};
    return kind >= 0 && kind < static_cast<int>(sizeof words / sizeof *words) ? words[kind] : nullptr;
}

int type_of(const gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !entries[id].header)
        return -1;
    return entries[id].header->entity_type;
}

// The operand's text, at most 40 characters.
void operand_text(const gco_data *entries, int num_ents, int operand, char text[41])
{
    text[0] = '\0';
    if (operand < 0) {
        snprintf(text, 41, "result of operation %lld", -static_cast<long long>(operand));
        return;
    }
    if (operand == 0)
        return;
    const char *word = "unknown";
    int shown = operand;
    switch (type_of(entries, num_ents, operand)) {
    case PSURFACE:
        word = "surface";
        break;
    case PLANE:
        word = "plane";
        break;
    case FACE:
        word = "face";
        break;
    case OPENSOL: {
        const brep *b = static_cast<const brep *>(entries[operand].entity);
        word = b && b->nshells > 0 && b->nfaces && b->nfaces[0] == 1 ? "trimmed surface" : "linked surfaces";
        break;
    }
    case PRIMSOL: {
        const psol *ps = static_cast<const psol *>(entries[operand].entity);
        const char *w = ps ? primitive_word(ps->psol_type) : nullptr;
        if (w) {
            word = w;
            if (ps->psol_type == 14 || ps->psol_type == 15)
                shown = ps->prim_id;
        }
        break;
    }
    case 31:
        word = "cylinder";
        break;
    case 32:
        word = "cone";
        break;
    case 33:
        word = "sphere";
        break;
    case 34:
        word = "torus";
        break;
    case 36:
        word = "macro";
        break;
    default:
        break;
    }
    snprintf(text, 41, "gco id %d %s", shown, word);
}

}  // namespace

void print_csg_history(gco_data *entries, int num_ents, int index)
{
    if (type_of(entries, num_ents, index) != CSGSOL || !entries[index].entity) {
        progress_error("Error - entity is not a CSG solid\n");
        return;
    }
    const csol *c = static_cast<const csol *>(entries[index].entity);
    const int count = c->operations ? c->num_operations : 0;
    progress_info("----------- CSG Solid history definition -----------\n");
    if (count > 1)
        progress_info("There are %d operations\n", count);
    for (int i = 0; i < count; i++) {
        const int code = c->operations[i][0];
        char first[41], second[41], label[24];
        operand_text(entries, num_ents, c->operations[i][1], first);
        operand_text(entries, num_ents, c->operations[i][2], second);
        if (count == 1 && code == 0) {
            progress_info("Single primitive %s\n", first);
            continue;
        }
        const operation_words w = words_of(code);
        snprintf(label, sizeof label, "Oper %-3d", i + 1);
        progress_info("%8s %s %s %s %s\n", label, w.name, w.reversed ? second : first, w.joint,
                      w.reversed ? first : second);
    }
    progress_info("----------- CSG Solid history end ------------------\n \n");
    const int breps = c->brep_ids ? c->num_breps : 0;
    std::string line = "Number of corresponding BREP solids : " + std::to_string(breps) + " : IDS : ";
    for (int i = 0; i < breps; i++)
        line += std::to_string(c->brep_ids[i]) + " ";
    progress_info("%s\n", line.c_str());
}
