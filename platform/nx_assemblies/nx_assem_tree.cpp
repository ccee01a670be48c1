// Part occurrences of the NX stand-in: the tree under a part's root
// occurrence, one occurrence per instance of each part met, made when the
// part is opened (or, for components loaded later, when a walk first asks
// for an occurrence's children). Occurrences are objects of
// type 63, subtype 1 in the tree's root part, with the display of their
// instance; they have no persistent id and are never saved. An
// occurrence's placement follows the arrangements in use at the time it
// is asked: the root part's active one, below it each component's used one.
#include "platform/nx_assemblies/nx_assem.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_ugopen/uf_assem.h"

#include <cstring>
#include <unordered_map>

using namespace nx;

namespace {

// A tree deeper than this holds a part that contains itself.
const int MAX_DEPTH = 64;

struct Occurrence {
    tag_t parent = NULL_TAG;    // NULL_TAG for the root
    tag_t instance = NULL_TAG;  // NULL_TAG for the root
    tag_t root_part = NULL_TAG;
    std::string file;  // the occurrence's part file
    // The arrangement of its part this occurrence was given in the session
    // (below the first level; NULL_TAG: its instance's choice).
    tag_t arrangement = NULL_TAG;
    std::vector<tag_t> children;
    bool built = false;
    int depth = 0;
};

struct Trees {
    std::unordered_map<tag_t, Occurrence> occurrences;
    std::unordered_map<tag_t, tag_t> root_of_part;
    std::unordered_map<tag_t, std::vector<tag_t>> of_instance;
    // Every occurrence made, by the file of its part (roots by their part's
    // tag): those that may stand for a part.
    std::unordered_map<std::string, std::vector<tag_t>> of_file;
    std::unordered_map<tag_t, std::vector<tag_t>> roots_of_part;
};

Trees &trees()
{
    static Trees t;
    // A session without parts holds no occurrence.
    if (session().parts.empty() && !t.occurrences.empty())
        t = Trees();
    return t;
}

// The record of a live part occurrence, or null.
Occurrence *occurrence(tag_t tag)
{
    Object *o = find_object(tag);
    if (o == nullptr || o->type != COMPONENT_TYPE)
        return nullptr;
    auto it = trees().occurrences.find(tag);
    return it == trees().occurrences.end() ? nullptr : &it->second;
}

const Instance *instance_data(tag_t instance, Object **obj)
{
    Object *o = find_object(instance);
    *obj = o;
    if (o == nullptr || o->type != INSTANCE_TYPE)
        return nullptr;
    auto it = o->part->instances.find(o->index);
    return it == o->part->instances.end() ? nullptr : &it->second;
}

double millimetres_per_unit(const Part *p)
{
    return part_in_inches(p) ? 25.4 : 1.0;
}

// A new occurrence object in the root part, leaving the part's ids and
// saved state as they were.
tag_t make_occurrence(Part *root, const Object *instance)
{
    long long next_pid = root->next_pid;
    bool modified = root->modified;
    Shape shape;
    shape.type = COMPONENT_TYPE;
    shape.subtype = PART_OCC_SUBTYPE;
    Object *o = create_object(root, shape);
    root->next_pid = next_pid;
    root->modified = modified;
    if (o == nullptr)
        return NULL_TAG;
    o->pid = 0;
    if (instance != nullptr) {
        o->layer = instance->layer;
        o->color = instance->color;
        o->blank = instance->blank;
        o->font = instance->font;
        o->width = instance->width;
        set_object_name(o, name_of(instance));
    }
    return o->tag;
}

// Adds the occurrence of one instance (of the part of `parent_tag`) under
// the parent occurrence.
void add_child(tag_t parent_tag, Part *holder, Object *inst)
{
    Occurrence &parent = trees().occurrences[parent_tag];
    Part *root = find_part(parent.root_part);
    if (root == nullptr)
        return;
    const Instance &in = holder->instances[inst->index];
    tag_t tag = make_occurrence(root, inst);
    if (tag == NULL_TAG)
        return;
    Occurrence child;
    child.parent = parent_tag;
    child.instance = inst->tag;
    child.root_part = parent.root_part;
    child.file = component_file(holder, in);
    child.depth = parent.depth + 1;
    parent.children.push_back(tag);
    trees().of_instance[inst->tag].push_back(tag);
    trees().of_file[child.file].push_back(tag);
    trees().occurrences[tag] = child;
}

// The part an occurrence stands for, when loaded.
Part *part_of(const Occurrence &occ)
{
    if (occ.instance == NULL_TAG)
        return find_part(occ.root_part);
    return find_part_by_name(occ.file);
}

// The arrangement an occurrence's part shows its components in: the
// root's active one, a component's used one.
uint32_t arrangement_of(const Occurrence &occ, const Part *p)
{
    if (occ.instance == NULL_TAG)
        return active_arrangement(p);
    Object *o;
    const Instance *in = instance_data(occ.instance, &o);
    return in == nullptr ? NO_OBJECT : used_arrangement(p, *in, occ.arrangement);
}

// Placement in the root: origin o_p + M_p^T (f o_l), matrix M_l M_p, with
// f taking the holder's units to the root's, down from the root.
Pose placement(const Occurrence &occ)
{
    Pose pose;
    if (occ.instance == NULL_TAG)
        return pose;
    Occurrence *parent = nullptr;
    auto it = trees().occurrences.find(occ.parent);
    if (it != trees().occurrences.end())
        parent = &it->second;
    Object *o;
    const Instance *in = instance_data(occ.instance, &o);
    Part *holder = parent == nullptr ? nullptr : part_of(*parent);
    Part *root = find_part(occ.root_part);
    if (in == nullptr || holder == nullptr || root == nullptr)
        return pose;
    Pose up = placement(*parent);
    Pose local = position_in(*in, arrangement_of(*parent, holder));
    double f = millimetres_per_unit(holder) / millimetres_per_unit(root);
    for (int j = 0; j < 3; j++) {
        pose.origin[j] = up.origin[j];
        for (int i = 0; i < 3; i++)
            pose.origin[j] += up.matrix[3 * i + j] * f * local.origin[i];
    }
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            double v = 0;
            for (int k = 0; k < 3; k++)
                v += local.matrix[3 * r + k] * up.matrix[3 * k + c];
            pose.matrix[3 * r + c] = v;
        }
    return pose;
}

void build_children(tag_t tag)
{
    Occurrence *occ = occurrence(tag);
    if (occ == nullptr || occ->built)
        return;
    occ->built = true;
    Part *p = part_of(*occ);
    if (p == nullptr || occ->depth >= MAX_DEPTH)
        return;
    for (Object *inst = nullptr; (inst = next_of_kind(p, INSTANCE_TYPE, 0, inst));)
        if (p->instances.count(inst->index) != 0)
            add_child(tag, p, inst);
}

tag_t root_occurrence(Part *p)
{
    if (p == nullptr || p->instances.empty())
        return NULL_TAG;
    auto it = trees().root_of_part.find(p->tag);
    if (it != trees().root_of_part.end() && occurrence(it->second) != nullptr)
        return it->second;
    tag_t tag = make_occurrence(p, nullptr);
    if (tag == NULL_TAG)
        return NULL_TAG;
    Occurrence root;
    root.root_part = p->tag;
    root.file = p->file_name;
    trees().occurrences[tag] = root;
    trees().root_of_part[p->tag] = tag;
    trees().roots_of_part[p->tag].push_back(tag);
    return tag;
}

// A heap array of live occurrence tags for the caller: their count.
int hand_out(const std::vector<tag_t> &tags, tag_t **out)
{
    std::vector<Object *> live;
    for (tag_t t : tags)
        if (occurrence(t) != nullptr)
            live.push_back(find_object(t));
    int n = 0;
    return tags_of(live, out, &n) == 0 ? n : -1;
}

void delete_subtree(tag_t tag)
{
    Occurrence *occ = occurrence(tag);
    if (occ == nullptr)
        return;
    std::vector<tag_t> children = occ->children;
    for (tag_t c : children)
        delete_subtree(c);
    Object *o = find_object(tag);
    if (o != nullptr) {
        bool modified = o->part->modified;
        delete_object(o);
        o->part->modified = modified;
    }
}

}  // namespace

namespace nx {

bool occurrence_parts(tag_t tag, Part **part, Object **instance, bool *first_level)
{
    Occurrence *occ = occurrence(tag);
    if (occ == nullptr)
        return false;
    *part = occ->instance == NULL_TAG ? nullptr : part_of(*occ);
    *instance = find_object(occ->instance);
    Occurrence *parent = occurrence(occ->parent);
    *first_level = parent != nullptr && parent->instance == NULL_TAG;
    return true;
}

void set_occurrence_arrangement(tag_t tag, tag_t arrangement)
{
    if (Occurrence *occ = occurrence(tag))
        occ->arrangement = arrangement;
}

tag_t occurrence_arrangement(tag_t tag)
{
    Occurrence *occ = occurrence(tag);
    return occ == nullptr ? NULL_TAG : occ->arrangement;
}

void build_occurrence_tree(Part *part)
{
    std::vector<tag_t> pending;
    tag_t root = root_occurrence(part);
    if (root != NULL_TAG)
        pending.push_back(root);
    while (!pending.empty()) {
        tag_t t = pending.back();
        pending.pop_back();
        build_children(t);
        if (Occurrence *occ = occurrence(t))
            pending.insert(pending.end(), occ->children.begin(), occ->children.end());
    }
}

void add_instance_occurrences(Part *parent, Object *instance)
{
    // Most often one occurrence stands for the part: it is found among
    // those made of the part's file (or with the part as root) without a
    // walk over every occurrence of the session. When more do, they grow
    // in the order of the walk, as they always have.
    Trees &t = trees();
    auto stands_for_parent = [&](tag_t tag) {
        auto it = t.occurrences.find(tag);
        return it != t.occurrences.end() && it->second.built && part_of(it->second) == parent &&
               occurrence(tag) != nullptr;
    };
    int matches = 0;
    tag_t only = NULL_TAG;
    auto count = [&](const std::vector<tag_t> &tags) {
        for (tag_t tag : tags)
            if (stands_for_parent(tag))
                matches++, only = tag;
    };
    auto files = t.of_file.find(parent->file_name);
    if (files != t.of_file.end())
        count(files->second);
    auto roots = t.roots_of_part.find(parent->tag);
    if (roots != t.roots_of_part.end())
        count(roots->second);
    if (matches <= 1) {
        if (matches == 1)
            add_child(only, parent, instance);
        return;
    }
    std::vector<tag_t> grown;
    for (auto &entry : trees().occurrences) {
        Occurrence &occ = entry.second;
        if (!occ.built || part_of(occ) != parent || occurrence(entry.first) == nullptr)
            continue;
        grown.push_back(entry.first);
    }
    for (tag_t t : grown)
        add_child(t, parent, instance);
}

// The occurrences of an instance go (null: none); every occurrence made
// before a component was loaded asks for its children again.
void forget_instance_occurrences(Object *instance)
{
    if (instance != nullptr) {
        auto it = trees().of_instance.find(instance->tag);
        if (it == trees().of_instance.end())
            return;
        for (tag_t t : it->second) {
            Occurrence *occ = occurrence(t);
            if (occ == nullptr)
                continue;
            Occurrence *parent = occurrence(occ->parent);
            if (parent != nullptr)
                for (size_t i = 0; i < parent->children.size(); i++)
                    if (parent->children[i] == t)
                        parent->children.erase(parent->children.begin() + (long)i--);
            delete_subtree(t);
        }
        trees().of_instance.erase(it);
        return;
    }
    for (auto &entry : trees().occurrences)
        if (entry.second.built && entry.second.children.empty())
            entry.second.built = false;
}

}  // namespace nx

extern "C" logical UF_ASSEM_is_occurrence(tag_t object)
{
    return occurrence(object) != nullptr || object_occurrence(object, nullptr, nullptr) ? TRUE : FALSE;
}

extern "C" tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occ_tag)
{
    if (Occurrence *occ = occurrence(occ_tag)) {
        Part *p = part_of(*occ);
        return p == nullptr ? NULL_TAG : p->tag;
    }
    tag_t prototype = NULL_TAG;
    if (object_occurrence(occ_tag, nullptr, &prototype))
        return prototype;
    return find_object(occ_tag) != nullptr ? occ_tag : NULL_TAG;
}

extern "C" tag_t UF_ASSEM_ask_root_part_occ(tag_t part)
{
    if (take_failure("UF_ASSEM_ask_root_part_occ") != 0 || !session().initialized)
        return NULL_TAG;
    return root_occurrence(find_part(part));
}

extern "C" int UF_ASSEM_ask_part_occ_children(tag_t part_occur, tag_t **child_part_occs)
{
    if (child_part_occs == nullptr)
        return -1;
    *child_part_occs = nullptr;
    if (take_failure("UF_ASSEM_ask_part_occ_children") != 0 || occurrence(part_occur) == nullptr)
        return -1;
    build_children(part_occur);
    return hand_out(occurrence(part_occur)->children, child_part_occs);
}

extern "C" int UF_ASSEM_ask_part_occs_of_inst(tag_t instance, tag_t **part_occs)
{
    if (part_occs == nullptr)
        return -1;
    *part_occs = nullptr;
    Object *o;
    if (take_failure("UF_ASSEM_ask_part_occs_of_inst") != 0 || instance_data(instance, &o) == nullptr)
        return -1;
    auto it = trees().of_instance.find(instance);
    return it == trees().of_instance.end() ? 0 : hand_out(it->second, part_occs);
}

extern "C" tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occur)
{
    Occurrence *occ = occurrence(part_occur);
    return occ == nullptr ? NULL_TAG : occ->instance;
}

extern "C" tag_t UF_ASSEM_ask_part_occ_of_inst(tag_t parent_part_occ, tag_t instance)
{
    if (take_failure("UF_ASSEM_ask_part_occ_of_inst") != 0 || !session().initialized)
        return NULL_TAG;
    tag_t parent = parent_part_occ;
    if (parent == NULL_TAG)
        parent = root_occurrence(session().display);
    if (occurrence(parent) == nullptr)
        return NULL_TAG;
    build_children(parent);
    // The instance's occurrences are listed in the order they were made, as
    // each parent's children are: the first under this parent is the first
    // child of the instance, found without a walk over every child.
    auto made = trees().of_instance.find(instance);
    if (made != trees().of_instance.end())
        for (tag_t c : made->second) {
            const Occurrence *occ = occurrence(c);
            if (occ != nullptr && occ->instance == instance && occ->parent == parent)
                return c;
        }
    for (tag_t c : occurrence(parent)->children)
        if (occurrence(c) != nullptr && occurrence(c)->instance == instance)
            return c;
    return NULL_TAG;
}

extern "C" int UF_ASSEM_ask_component_data(tag_t component, char part_name[MAX_FSPEC_BUFSIZE],
                                           char refset_name[MAX_ENTITY_NAME_SIZE + 1],
                                           char instance_name[MAX_ENTITY_NAME_SIZE + 1], double origin[3],
                                           double csys_matrix[9], double transform[4][4])
{
    NX_ENTER_INIT("UF_ASSEM_ask_component_data");
    if (part_name == nullptr || refset_name == nullptr || instance_name == nullptr || origin == nullptr ||
        csys_matrix == nullptr || transform == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *inst = nullptr;
    const Instance *in = instance_data(component, &inst);
    Occurrence *occ = occurrence(component);
    if (in == nullptr && occ == nullptr)
        return inst == nullptr && find_object(component) == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    std::string file, refset = "None", name;
    Pose pose;
    if (in != nullptr) {
        // An instance stands where its parent's active arrangement puts it.
        file = component_file(inst->part, *in);
        refset = in->refset;
        name = name_of(inst);
        pose = position_in(*in, active_arrangement(inst->part));
    } else {
        file = occ->file;
        if (const Instance *of = instance_data(occ->instance, &inst)) {
            refset = of->refset;
            name = name_of(inst);
        }
        pose = placement(*occ);
    }
    const double *o = pose.origin, *m = pose.matrix;
    copy_text(part_name, MAX_FSPEC_BUFSIZE, file);
    copy_text(refset_name, MAX_ENTITY_NAME_SIZE + 1, refset);
    copy_text(instance_name, MAX_ENTITY_NAME_SIZE + 1, name);
    std::memcpy(origin, o, 3 * sizeof(double));
    std::memcpy(csys_matrix, m, 9 * sizeof(double));
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            transform[r][c] = r == 3 ? (c == 3 ? 1.0 : 0.0) : c == 3 ? o[r] : m[3 * r + c];
    return 0;
}

extern "C" int UF_ASSEM_ask_transform_of_occ(tag_t occ_tag, double transform[4][4])
{
    NX_ENTER_INIT("UF_ASSEM_ask_transform_of_occ");
    if (transform == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Occurrence *occ = occurrence(occ_tag);
    if (occ == nullptr)
        return find_object(occ_tag) == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    Pose pose = placement(*occ);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            transform[r][c] = r == 3 ? (c == 3 ? 1.0 : 0.0) : c == 3 ? pose.origin[r] : pose.matrix[3 * r + c];
    return 0;
}
