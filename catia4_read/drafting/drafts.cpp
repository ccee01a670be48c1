// Drafts and views of the current workspace as DRAWING and VIEW entries.
#include "catia4_read/drafting/drafts.h"

#include "catia4_read/draft_decode/view_routines.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/plane_search.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {
const int k_layers = 256, k_mask_words = 16;

// Numbers of the drawings read in this run: -2, -3, ...
int g_drawing_number = -1;

bool debug(int level)
{
    return translator_options.debug_level == level;
}

// The element's identifier without trailing blanks and NULs; the first
// character stays.
void element_name(int model, int element, char name[CAT_IDENT_SIZE])
{
    int length = 0, ier = 0;
    name[0] = '\0';
    get_ident(&model, &element, &length, name, &ier);
    if (ier != 0 || length <= 0)
        length = 0;
    if (length > CAT_IDENT_SIZE - 1)
        length = CAT_IDENT_SIZE - 1;
    name[length] = '\0';
    while (length > 1 && (name[length - 1] == ' ' || name[length - 1] == '\0'))
        name[--length] = '\0';
}

void set_layer_bit(uint16_t mask[k_mask_words], int layer, bool on)
{
    const uint16_t bit = uint16_t(0x8000u >> (layer % 16));
    if (on)
        mask[layer / 16] = uint16_t(mask[layer / 16] | bit);
    else
        mask[layer / 16] = uint16_t(mask[layer / 16] & ~bit);
}

// The view's layer mask: every layer, or those its filter shows, the
// current layer and layer 255.
void view_layer_mask(int model, int view, uint16_t mask[k_mask_words])
{
    for (int w = 0; w < k_mask_words; ++w)
        mask[w] = 0xFFFF;
    int mode = 1, ier = 0;
    unsigned char flags[k_layers];
    circfi(&model, &view, &mode, flags, &ier);
    if (ier != 0) {
        progress_error("Error: returned by circfi in RD_draft_CATIA\n");
        return;
    }
    if (mode != 0)
        return;
    int layer = 0;
    get_cat_cur_layer(&layer);
    if (layer >= 0 && layer < k_layers)
        flags[layer] = 1;
    for (int l = 0; l < k_layers - 1; ++l)
        if (flags[l] == 0)
            set_layer_bit(mask, l, false);
}

gco_data *new_entry(gco_data *entries, int at, int type, int he_id, void *record)
{
    gco_data *e = &entries[at];
    e->header = create_entity_header(HEADER_FIELDS, type, 0, 'm', 'y', 'y', 'n');
    if (!e->header)
        return nullptr;
    e->header->realm_id = 0;
    e->he_id = he_id;
    e->tg_id = 0;
    e->relations = nullptr;
    e->attributes = nullptr;
    e->entity = record;
    return e;
}

// Reads one view into the entry at. 0, or -1 when the view cannot be read.
int read_view(int model, int jview, gco_data *entries, int at, int bits)
{
    int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = 0, ier = 0;
    double scale = 0, ang = 0, tr[2] = {0, 0}, clip[4] = {0, 0, 0, 0};
    girvie(&model, &jview, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
    if (debug(4)) {
        progress_debug("Debug: girvie(mnum %d,jview %d,jsht %d,jwsp %d,ityp %d\n", model, jview, jsht, jwsp, ityp);
        progress_debug("\tnpl %d,jaxs %d,scale %f,isym %d,ang %f\n", npl, jaxs, scale, isym, ang);
        progress_debug("\ttr[0] %f, tr[1] %f\n", tr[0], tr[1]);
        progress_debug("\tclip[0] %f,clip[1] %f,clip[2] %f,clip[3] %f\n", clip[0], clip[1], clip[2], clip[3]);
        progress_debug("\tishow %d, ier %d )\n", ishow, ier);
    }
    if (ier != 0) {
        progress_error("Error: reading view information\n");
        return -1;
    }
    if (ityp != 1)
        progress_error("Error: cirvie found ityp = %d for view id %d\n", ityp, jview);
    if (isym != 0)
        progress_error("Error: cirvie found isym = %d for view id %d\n", isym, jview);
    double pt[3] = {0, 0, 0}, v1[3] = {1, 0, 0}, v2[3] = {0, 1, 0};
    gcrbpl(&model, &npl, pt, v1, v2, &ier);
    if (debug(4))
        progress_debug("Debug: gcrbpl(mnum %d,npl %d,pt %f %f %f,v1 %f %f %f,v2 %f %f %f,ier %d )\n", model, npl, pt[0],
                       pt[1], pt[2], v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], ier);
    if (ier != 0)
        progress_error("Error: reading bpl information\n");
    // R = Rot x O: the plane's axes turned by the view's angle.
    const double o[3][3] = {
        {v1[0], v1[1], v1[2]},
        {v2[0], v2[1], v2[2]},
        {v1[1] * v2[2] - v1[2] * v2[1], v1[2] * v2[0] - v1[0] * v2[2], v1[0] * v2[1] - v1[1] * v2[0]}};
    const double a = ang * QX_PI / 180.0;
    const double rot[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = rot[i][0] * o[0][j] + rot[i][1] * o[1][j] + rot[i][2] * o[2][j];
    const double px = r[0] * pt[0] + r[1] * pt[1] + r[2] * pt[2];
    const double py = r[3] * pt[0] + r[4] * pt[1] + r[5] * pt[2];
    if (debug(4)) {
        for (int i = 0; i < 3; ++i) {
            progress_debug("Debug: orient [%d][] = %f, %f, %f\n", i, o[i][0], o[i][1], o[i][2]);
            progress_debug("Debug: rotate [%d][] = %f, %f, %f\n", i, rot[i][0], rot[i][1], rot[i][2]);
            progress_debug("Debug: orient_and_rotate [%d][] = %f,%f,%f\n", i, r[3 * i], r[3 * i + 1], r[3 * i + 2]);
        }
        progress_debug("Debug: bpln pt in draft space is %f %f\n", px, py);
    }
    char name[CAT_IDENT_SIZE];
    element_name(model, jview, name);
    uint16_t layers[k_mask_words];
    view_layer_mask(model, jview, layers);
    uint16_t all[k_mask_words];
    for (uint16_t &w : all)
        w = 0xFFFF;
    view *v =
        create_view(1601, name, npl, jsht, clip[0], clip[3], clip[1], clip[2], -1000000.0, 1000000.0, scale, scale,
                    tr[0] - scale * px, tr[1] - scale * py, r, k_layers, layers, k_layers, all, 1, a, tr[0], tr[1]);
    if (!v || !new_entry(entries, at, VIEW, jview, v)) {
        free_view(&v);
        progress_error("Error: reading view information\n");
        return -1;
    }
    // A view that shows the draft's entries keeps no block until one is
    // erased in it: a block of the whole store for each of hundreds of
    // views was most of a large draft's memory.
    const size_t bytes = size_t(bits) / 8 + 1;
    unsigned char *mask = ishow == 0 ? static_cast<unsigned char *>(calloc(bytes, 1)) : nullptr;
    if ((ishow == 0 && !mask) || add_view_mask_attribute(entries, at, bits, mask) != 0) {
        free(mask);
        progress_error("Error: creating view attribute ENTITY VISIBILITY DATA\n");
    } else if (debug(4) || debug(20)) {
        progress_debug("Debug: gco_id_visible[0] = %d\n", mask ? mask[0] : 0xFF);
    }
    if (debug(4) || debug(20)) {
        progress_debug("Debug: VIEW GCO CREATED ngco %d\n", at);
        print_view(v);
    }
    return 0;
}

// The views of the draft, in the order of the sheet-view search, at most
// CAT_DRAFT_MAX_VIEWS; the views beyond are reported.
std::vector<int> draft_views(int model, int draft, const char *name)
{
    std::vector<int> views;
    int previous = 0, beyond = 0;
    const int plane = 0;
    for (int steps = 0; steps <= cat_walk_bound(); ++steps) {
        int found = 0, end = 0, ier = 0;
        if (debug(4))
            progress_debug("Debug: calling cisvi1 - numpln=%d, jsht=%d, jadp=%d\n", plane, draft, previous);
        gisvi1(&model, &plane, &draft, &previous, &found, &end, &ier);
        if (debug(4))
            progress_debug("Debug: gisvi1(numpln %d, jsht %d, jadp %d, jadf %d, iend %d, ier %d)\n", plane, draft,
                           previous, found, end, ier);
        if (ier != 0) {
            // The search cannot step past the view it last found (the sheet
            // table is unreadable or does not hold that view), so asking
            // again gives the same error: the views found so far are kept
            // and the loss is said.
            progress_error("Error: cisvi1 ier=%d\n", ier);
            progress_error(
                "Error: draft %s: the view search stopped after %d views - the views after them are not "
                "read\n",
                name, int(views.size()));
            translator_options.read_status = 1;
            break;
        }
        if (end || found == 0 || found == previous)
            break;
        if (int(views.size()) < CAT_DRAFT_MAX_VIEWS)
            views.push_back(found);
        else
            ++beyond;
        previous = found;
    }
    if (beyond > 0) {
        progress_error("Error: draft %s has %d views beyond the first %d - not read\n", name, beyond,
                       int(CAT_DRAFT_MAX_VIEWS));
        translator_options.read_status = 1;
    }
    return views;
}
// The model's own draft as a new model has it (the V4 writer makes one in
// every model): "*DRAFT" with only system views ("*VU...") whose layer
// filters show no layer and whose planes hold no drafting element. Read, it became a drawing "_DRAFT" of nothing, and
// one more with every trip through NX and back.
// A system view ("*VU...") whose layer filter shows no layer; with
// `unbounded`, also not shown and with a clip box of +-100000 or wider (the
// empty sheet view the V4 writer gives every draft).
bool is_empty_system_view(int model, int view, bool unbounded)
{
    char vname[CAT_IDENT_SIZE];
    element_name(model, view, vname);
    if (strncmp(vname, "*VU", 3) != 0)
        return false;
    int mode = 1, ier = 0;
    unsigned char flags[256] = {0};
    circfi(&model, &view, &mode, flags, &ier);
    if (ier != 0 || mode != 0)
        return false;
    for (unsigned char f : flags)
        if (f)
            return false;
    if (!unbounded)
        return true;
    int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = 0;
    double scale = 0, ang = 0, tr[2] = {0, 0}, clip[4] = {0, 0, 0, 0};
    girvie(&model, &view, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
    const double wide = 99999.0;
    return ier == 0 && ishow == 0 && clip[0] <= -wide && clip[1] >= wide && std::fabs(clip[2]) >= wide &&
           std::fabs(clip[3]) >= wide;
}

// Whether a drafting element of the current workspace (2D elements,
// grids, draw dittos, symbols, annotations) lies on the plane; the axes
// (83) every view has on its plane do not count.
bool plane_holds_drafting(int model, int plane)
{
    static const int k_types[] = {80, 81, 82, 86, 87,  88,  89,  93,  100, 102, 91,
                                  99, 98, 90, 95, 182, 186, 187, 188, 85,  92};
    const int ntyp = int(sizeof k_types / sizeof k_types[0]);
    int jadp = 0;
    const int rounds = cat_element_walk_rounds();
    for (int round = 0; round < rounds; ++round) {
        int work[CAT_SCAN_TYPES_SIZE] = {0}, jadf = 0, iend = 0, ier = 0;
        gisetl(&model, &ntyp, k_types, work, &jadp, &jadf, &iend, &ier);
        if (ier != 0 || iend || jadf <= 0 || jadf == jadp)
            break;
        jadp = jadf;
        int ptype = 0, stype = 0, spare = 0, at = 0, on = 0;
        cirtps(&model, &jadf, &ptype, &stype, &spare, &at);
        if (at == 0 && set_ent_bpln_catia(model, jadf, ptype, stype, &on) == 0 && on == plane)
            return true;
    }
    return false;
}

// A view of no use on a sheet: a system view that shows nothing (above)
// and holds no drafting element on its plane.
bool is_unused_system_view(int model, int view, bool unbounded)
{
    if (!is_empty_system_view(model, view, unbounded))
        return false;
    int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = 0, ier = 0;
    double scale = 0, ang = 0, tr[2] = {0, 0}, clip[4] = {0, 0, 0, 0};
    girvie(&model, &view, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
    return ier == 0 && !plane_holds_drafting(model, npl);
}

bool is_empty_system_draft(int model, const char *name, const std::vector<int> &views)
{
    if (strcmp(name, "*DRAFT") != 0 || views.empty())
        return false;
    for (int view : views)
        if (!is_unused_system_view(model, view, false))
            return false;
    return true;
}
}  // namespace

void circfi(const int *, const int *view, int *mode, unsigned char flags[256], int *ier)
{
    *ier = 0;
    *mode = 1;
    int kind = 0, status = 0, shown[CAT_FILTER_LAYERS] = {0};
    get_current_layer_filter_cat(*view, &kind, shown, &status);
    if (status == -5)
        return;  // no filter of its own: every layer
    if (status != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *mode = 0;
    for (int l = 0; l < CAT_FILTER_LAYERS; ++l)
        flags[l] = shown[l] ? 1 : 0;
}

void next_cat_draft(void *, const int *current, int *next, int *end, int *ier)
{
    *next = 0;
    *end = 0;
    *ier = 0;
    if (build_cat_draft_table() != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    int cells = 0, workspaces = 0, wsp = 0;
    const int *t = get_cat_draft_table(&cells, &workspaces);
    get_cat_cur_wsp(&wsp);
    bool passed = *current == 0;
    for (int at = 0; t && at + 3 <= cells && t[at + 2] >= 0; at += 3 + 2 * t[at + 2]) {
        if (t[at + 1] != wsp && t[at + 1] != 0)
            continue;
        if (passed) {
            *next = t[at];
            return;
        }
        passed = t[at] == *current;
    }
    *end = 1;
}

int RD_draft_CATIA(int model, int draft, gco_data **entries, int *num_ents, int bits, int *draft_count, int **draft_ids)
{
    char dname[CAT_IDENT_SIZE];
    element_name(model, draft, dname);
    const int set_draft = translator_options.draft_mode;
    if (debug(4))
        progress_debug("Debug: set_draft = %d dname >%s<\n", set_draft, dname);
    if (set_draft < 1 || (set_draft == 1 && !check_draft_mask_cat(dname))) {
        if (debug(4))
            progress_debug("Debug: draft %s not reqd, set_draft %d\n", dname, set_draft);
        return 0;
    }
    progress_info("Info: Draft %s will be read\n", dname);
    int cur_lay = 0;
    get_cat_cur_layer(&cur_lay);
    if (debug(4))
        progress_debug("Debug: in RD_draft_CATIA dname %s jdrf=%d cur_lay %d\n", dname, draft, cur_lay);
    std::vector<int> views = draft_views(model, draft, dname);
    if (is_empty_system_draft(model, dname, views)) {
        progress_info("Info: draft %s holds only views that show nothing and no drafting element - not read\n", dname);
        return 0;
    }
    // The empty sheet view of a draft the V4 writer wrote: read, it came
    // back as one more view with every trip through NX.
    for (size_t k = 0; k < views.size();) {
        if (is_unused_system_view(model, views[k], true)) {
            char vname[CAT_IDENT_SIZE];
            element_name(model, views[k], vname);
            progress_info("Info: view %s of draft %s shows nothing and holds no drafting element - not read\n", vname,
                          dname);
            views.erase(views.begin() + long(k));
        } else {
            ++k;
        }
    }
    int count = *num_ents;
    // The drawing and its views go at the store's next entries.
    if (int64_t(count) + 1 + int64_t(views.size()) > bits) {
        progress_error("Error: no room in the store for draft %s and its %d views - not read\n", dname,
                       int(views.size()));
        return -1;
    }
    int *grown = static_cast<int *>(realloc(*draft_ids, sizeof(int) * size_t(*draft_count + 1)));
    uint16_t all[k_mask_words];
    for (uint16_t &w : all)
        w = 0xFFFF;
    drawing *d = grown ? create_drawing(1000, dname, --g_drawing_number, translator_options.units_factor, 0.0, 0.0, 0.0,
                                        0.0, 1.0, int(views.size()), views.data(), k_layers, all, k_layers, all, 0, 0)
                       : nullptr;
    if (grown)
        *draft_ids = grown;
    if (!d || !new_entry(*entries, count, DRAWING, draft, d)) {
        free_drawing(&d);
        progress_error("Error: no memory for draft %s - not read\n", dname);
        return -1;
    }
    const int drawing_id = count;
    (*draft_ids)[(*draft_count)++] = drawing_id;
    ++count;
    int result = 0;
    for (size_t k = 0; k < views.size(); ++k) {
        if (read_view(model, views[k], *entries, count, bits) != 0) {
            // The drawing keeps the views read so far, so that the drawing
            // list and the store agree.
            d->view_count = int(k);
            result = -1;
            break;
        }
        ++count;
    }
    if (result == 0 && getenv("QXC_DEV")) {
        progress_info("Info: Drawing equivalent view check requested\n");
        int equiv = -1;
        get_draw_equiv_view(*entries, count, drawing_id, &equiv);
        if (equiv >= 0) {
            int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = 0, ier = 0;
            double scale = 0, ang = 0, tr[2] = {0, 0}, clip[4];
            int jview = (*entries)[equiv].he_id;
            girvie(&model, &jview, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
            merge_view_draw(*entries, count, drawing_id, equiv, tr);
        } else {
            progress_warning("Warning: A drawing equivalent view could not be identified\n");
        }
    }
    if (debug(4)) {
        progress_debug("Debug: DRAWING GCO CREATED ngco %d\n", drawing_id);
        print_entity_header((*entries)[drawing_id].header);
        print_drawing(d);
    }
    *num_ents = count;
    return result;
}

int get_draw_equiv_view(gco_data *entries, int count, int drawing_id, int *view_gco)
{
    *view_gco = -1;
    const drawing *d = static_cast<const drawing *>(entries[drawing_id].entity);
    if (debug(25))
        progress_debug("Debug: in get_draw_equiv_view() nviews %d\n", d->view_count);
    // The views by their element ids, among the entries after the drawing.
    std::unordered_map<int, int> by_id;
    for (int i = drawing_id + 1; i < count; ++i)
        if (entries[i].he_id >= 0 && entries[i].header && entries[i].header->entity_type == VIEW && entries[i].entity)
            by_id.emplace(entries[i].he_id, i);
    std::vector<int> listed;
    for (int k = 0; k < d->view_count; ++k) {
        auto f = by_id.find(d->view_ids[k]);
        listed.push_back(f == by_id.end() ? -1 : f->second);
    }
    for (int self : listed) {
        if (self < 0)
            continue;
        const view *a = static_cast<const view *>(entries[self].entity);
        bool holds = true;
        for (int other : listed) {
            if (other < 0 || other == self)
                continue;
            const view *b = static_cast<const view *>(entries[other].entity);
            holds = holds && a->extents.min_extent.x <= b->extents.min_extent.x &&
                    a->extents.min_extent.y <= b->extents.min_extent.y &&
                    a->extents.max_extent.x >= b->extents.max_extent.x &&
                    a->extents.max_extent.y >= b->extents.max_extent.y;
        }
        if (!holds)
            continue;
        int row = -1;
        const unsigned char *mask = nullptr;
        if (get_attribute_index(entries, self, ATTR_VIEW_VIS_BITMASK, &row) == 0)
            mask = static_cast<const unsigned char *>(entries[self].attributes->items[row].values[1].p);
        if (mask && mask[0] == 0 && std::fabs(a->scale.x - 1.0) < 0.001) {
            *view_gco = self;
            if (debug(4))
                progress_debug("Debug: drawing equivalent view gco id %d\n", self);
            return 0;
        }
    }
    return 0;
}

int merge_view_draw(gco_data *entries, int count, int drawing_id, int view_gco, const double tr[2])
{
    drawing *d = static_cast<drawing *>(entries[drawing_id].entity);
    const view *equiv = static_cast<const view *>(entries[view_gco].entity);
    if (debug(25))
        progress_debug("Debug: in merge_view_draw() nviews %d\n", d->view_count);
    d->number = equiv->number;
    const int id = entries[view_gco].he_id;
    int kept = 0;
    for (int k = 0; k < d->view_count; ++k)
        if (d->view_ids[k] != id)
            d->view_ids[kept++] = d->view_ids[k];
    d->view_count = kept;
    for (int i = drawing_id + 1; i < count; ++i) {
        if (i == view_gco || entries[i].he_id < 0 || !entries[i].header || entries[i].header->entity_type != VIEW)
            continue;
        view *v = static_cast<view *>(entries[i].entity);
        v->model_origin.x -= tr[0];
        v->model_origin.y -= tr[1];
        v->extents.min_extent.x -= tr[0];
        v->extents.max_extent.x -= tr[0];
        v->extents.min_extent.y -= tr[1];
        v->extents.max_extent.y -= tr[1];
    }
    entries[view_gco].he_id = -1;
    return 0;
}
