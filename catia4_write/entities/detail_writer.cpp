// Detail workspaces and the table of details written.
#include "catia4_write/entities/detail_writer.h"

#include "catia4_write/elements/detail_elements.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/entities/detail_names.h"
#include "catia4_write/entities/frame_services.h"
#include "frame/log/run_log.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// A record builder allocates a DATA record and gives its size. The matching entry builder needs
// that size to describe the record in the INDEX, so the two run in this order.
typedef int (*record_builder)(cat_write_state *, unsigned char **, int *);
typedef int (*entry_builder)(cat_write_state *, unsigned char **, int, int32_t *);

// One element of the workspace: record, entry, both written. 0, or the
// step's status plus base (+10 entry, +20 record written, +30 entry).
int write_element(cat_write_state *ws, record_builder rec_builder, entry_builder index_builder, int base,
                  int32_t *address)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int status = rec_builder(ws, &rec, &size);
    if (status != 0)
        return status + base;
    // If the entry cannot be built, only the record exists and is freed here. Otherwise both
    // buffers live until the two writes are over. With base 310, a status of 2 from this step
    // comes back as 322.
    status = index_builder(ws, &entry, size, address);
    if (status != 0) {
        free(rec);
        return status + base + 10;
    }
    // The INDEX entry is written only after its DATA record has gone out, so a failed record write
    // leaves no entry pointing at it.
    status = write_cat_data_rec(ws, rec);
    if (status != 0)
        status += base + 20;
    else if ((status = write_cat_index_rec(ws, entry)) != 0)
        status += base + 30;
    free(rec);
    free(entry);
    return status;
}

// Adapts build_cat_detail_view_index, which gives no address, to the entry_builder signature; the
// address argument is ignored.
int view_index(cat_write_state *ws, unsigned char **entry, int size, int32_t *)
{
    return build_cat_detail_view_index(ws, entry, size);
}

std::string trimmed(const char *name)
{
    std::string s(name);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

int add_detail_item(cat_write_state *ws, const cat_detail_item &item)
{
    // The table starts with 20 rows and doubles when full (20, 40, 80). realloc may move it, so a
    // row pointer from find_cat_detail holds only until the next detail is added.
    if (ws->detail_count >= ws->detail_capacity) {
        int want = ws->detail_capacity > 0 ? 2 * ws->detail_capacity : 20;
        cat_detail_item *grown =
            static_cast<cat_detail_item *>(realloc(ws->details, size_t(want) * sizeof(cat_detail_item)));
        // The old table is still owned by ws when realloc fails, which is why the result goes
        // through grown first.
        if (!grown)
            return -101;
        ws->details = grown;
        ws->detail_capacity = want;
    }
    ws->details[ws->detail_count++] = item;
    return 0;
}
}  // namespace

// The detail's own record is handled inline because it needs the name and gives the serial word's
// offset; set, axis system and view then go through write_element in that order. Each step runs
// only if the one before it gave 0.
int wr_detail_catia(cat_write_state *ws, int *, char *name, int32_t *detail_addr, int32_t *axis_addr, int32_t *set_addr,
                    int64_t *serial_word_pos)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    // offset is the serial word's place inside the record. The file position is worked out before
    // the record is written, while next_data_addr still stands for this record. Addresses count
    // 8-byte words from 1, so address 101 with offset 40 gives byte 840.
    int size = 0, offset = 0;
    if (build_cat_detail_rec(ws, name, &rec, &size, &offset) != 0)
        return -1 + CAT_DETAIL_STEP_BASE;
    int status = build_cat_detail_index(ws, &entry, size, detail_addr);
    if (status != 0) {
        free(rec);
        return status + CAT_DETAIL_STEP_BASE + 10;
    }
    *serial_word_pos = (int64_t(ws->next_data_addr) - 1) * 8 + offset;
    status = write_cat_data_rec(ws, rec);
    if (status != 0)
        status += CAT_DETAIL_STEP_BASE + 20;
    else if ((status = write_cat_index_rec(ws, entry)) != 0)
        status += CAT_DETAIL_STEP_BASE + 30;
    free(rec);
    free(entry);
    if (status == 0)
        status = write_element(ws, build_cat_set_rec, build_cat_set_index, CAT_SET_STEP_BASE, set_addr);
    if (status == 0)
        status = write_element(ws, build_cat_axs_rec, build_cat_axs_index, CAT_AXS_STEP_BASE, axis_addr);
    int32_t unused = 0;
    if (status == 0)
        status = write_element(ws, build_cat_detail_view_rec, view_index, CAT_DETAIL_VIEW_STEP_BASE, &unused);
    return status;
}

int put_detail_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int id)
{
    // The whole TAG is fitted, so that blanks anywhere in it count.
    char *tag = get_tag_attribute(entries, id);
    // A missing TAG becomes an empty name. The extra terminator pushed below gives the in-place
    // fitting a real character to work on even then, and c_str() later stops at the first
    // terminator.
    std::string fitted = tag ? tag : "";
    free(tag);
    fitted.push_back('\0');
    fit_cat_detail_name(&fitted[0]);
    char name[97];
    snprintf(name, sizeof name, "%s", fitted.c_str());
    // Names that differ only by trailing blanks give one identifier.
    const std::string wanted = trimmed(name);
    // Clearing name[0] on a clash also ends the loop, and an empty name never enters it.
    for (int i = 0; i < ws->detail_count && name[0]; ++i)
        if (wanted == ws->details[i].name) {
            cat_progress_direct("Detail name clash %s: name cannot be used\n", name);
            name[0] = '\0';
        }
    // The detail's view is written from view_scale and view_centre in the shared write state, so
    // the model's own values are set aside here. They are put back before the status is tested, so
    // that a failure restores them too.
    const double scale = ws->view_scale;
    double centre[3];
    memcpy(centre, ws->view_centre, sizeof centre);
    double view[4];
    calc_detail_view(ws, entries, count, id, view);
    ws->view_scale = view[0];
    memcpy(ws->view_centre, view + 1, sizeof centre);
    cat_detail_item item{};
    item.gco_id = id;
    // Taken before writing, since this is the address the detail's first record is about to get.
    item.element = ws->next_data_addr;
    int status =
        wr_detail_catia(ws, model, name, &item.detail_addr, &item.axis_addr, &item.set_addr, &item.serial_word_pos);
    ws->view_scale = scale;
    memcpy(ws->view_centre, centre, sizeof centre);
    if (status != 0)
        return status;
    // The name as the detail carries it, its blank padding cut.
    snprintf(item.name, sizeof item.name, "%s", trimmed(name).c_str());
    // The row is added after the writing because wr_detail_catia may have changed name to a
    // generated identifier, and later clash tests must compare with the name really used. tg_id is
    // set only once the row is stored.
    status = add_detail_item(ws, item);
    if (status == 0)
        entries[id].tg_id = map_catia_tgid(id, item.element);
    return status;
}

const cat_detail_item *find_cat_detail(const cat_write_state *ws, int gco_id)
{
    // Searching from the end makes the latest row win when one store entity was written more than
    // once.
    for (int i = ws->detail_count - 1; i >= 0; --i)
        if (ws->details[i].gco_id == gco_id)
            return &ws->details[i];
    return nullptr;
}
