// Layer filters stored in a model: the current one of the model (MODEL
// bytes 1024-1055) and the named layer-filter elements, applied to the
// layer selection once per model, and read by the draft reader per view.
#include "catia4_read/file/masks.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
enum { CURRENT_FILTER_BYTE = 1024, CURRENT_FILTER_SIZE = 32, FILTER_ELEMENT_TYPE = -5 };

// The 32 bytes of the model's current layer filter; null when the MODEL
// section is too short to hold them.
const unsigned char *current_filter_bytes(void)
{
    int size = 0;
    const unsigned char *model = get_cat_block_data(CAT_BLOCK_MODEL, &size);
    if (!model || size < CURRENT_FILTER_BYTE + CURRENT_FILTER_SIZE)
        return nullptr;
    return model + CURRENT_FILTER_BYTE;
}

// Finds the layer-filter element named name along chain 1 and reads its
// layer bits (sub-record 2). A heap buffer for the caller to free, null
// with *status 0 when there is no such filter, or with the failure.
unsigned char *find_named_filter(const char *name, int count, int *length, int *status)
{
    *status = 0;
    int head_dw = get_cat_ira(1);
    if (head_dw < 0 || head_dw > INT32_MAX / 8)
        return nullptr;  // the model has no layer filters
    int head = head_dw * 8;
    int bound = cat_walk_bound();
    int examined = 0;
    int at = head;
    for (int steps = 0;; steps++) {
        if (get_cat_ent_type_at(at) == FILTER_ELEMENT_TYPE) {
            if (examined++ >= count)
                return nullptr;
            int element = cat_element_of_entry(at);
            char text[81];
            int n = element > 0 ? cat_mask_ident(element, text) : 0;
            // An element without a name matches no filter name.
            if (n > 0 && strncmp(text, name, size_t(n)) == 0) {
                int read = 0;
                unsigned char *bits = read_cat_sub_record(cat_record_of(element), 2, 1, length, &read);
                if (!bits)
                    *status = (read == CAT_EA_NOT_FOUND || read == CAT_EA_TOO_FEW) ? -2 : -3;
                return bits;
            }
        }
        if (steps >= bound - 1)
            break;
        at = get_cat_chain_next(at);
        if (at < 0) {
            *status = CAT_REL_NO_POINTER;
            return nullptr;
        }
        if (at == head)
            return nullptr;
    }
    *status = CAT_REL_BOUND;
    return nullptr;
}
}  // namespace

void apply_layer_filter_cat(const char *name, const unsigned char *flags, int count)
{
    progress_info("Layer filter %s applied\n", name);
    progress_info(layer_filter_mode != 0 ? "On layers\n" : "Off layers\n");
    int listed = 0;
    for (int k = 0; k < count * 8 && k < LAYER_MASK_COUNT; k++) {
        if (flags[k / 8] & (0x80 >> (k % 8)))
            continue;  // a set bit keeps the layer out
        layer_sel_mask[k] = layer_filter_mode;
        progress_continue("%d ", k);
        if (++listed % 11 == 0) {
            progress_continue(" \n");
            progress_info("%s", "");
        }
    }
    progress_continue(" \n");
}

void dr_cat_filter(int model, int element_count, int *status)
{
    (void)model;  // always the model in memory
    *status = 0;
    if (layer_filter_mode == -1)
        return;
    if (strncmp(layer_filter_name, "CURRENT_LAYER_FILTER", 20) == 0 ||
        strncmp(layer_filter_name, "current_layer_filter", 20) == 0) {
        const unsigned char *bits = current_filter_bytes();
        if (!bits) {
            *status = -3;
            return;
        }
        apply_layer_filter_cat("CURRENT WORK SPACE", bits, CURRENT_FILTER_SIZE);
        return;
    }
    char name[LAYER_FILTER_NAME_SIZE + 1];
    memcpy(name, layer_filter_name, sizeof name);
    name[LAYER_FILTER_NAME_SIZE] = '\0';
    int length = 0;
    unsigned char *bits = find_named_filter(name, element_count, &length, status);
    if (!bits) {
        if (*status == 0) {
            // Nothing to apply; say so, as the user asked for this filter.
            for (int i = LAYER_FILTER_NAME_SIZE - 1; i >= 0 && name[i] == ' '; i--)
                name[i] = '\0';
            progress_warning("Warning: layer filter %s not found in the model - layer selection unchanged\n", name);
        }
        return;
    }
    for (int i = LAYER_FILTER_NAME_SIZE - 1; i >= 0 && name[i] == ' '; i--)
        name[i] = '\0';
    apply_layer_filter_cat(name, bits, length);
    free(bits);
}

void get_current_layer_filter_cat(int element, int *kind, int flags[CAT_FILTER_LAYERS], int *status)
{
    if (element == 0) {
        const unsigned char *bits = current_filter_bytes();
        if (!bits) {
            *status = CAT_EA_OUTSIDE;
            return;
        }
        for (int k = 0; k < CAT_FILTER_LAYERS; k++)
            flags[k] = (bits[k / 8] & (0x80 >> (k % 8))) ? 0 : 1;
        *kind = 1;
        return;
    }
    int length = 0, read = 0;
    unsigned char *words = read_cat_sub_record(cat_record_of(element), 21, 1, &length, &read);
    if (!words || length < CAT_FILTER_LAYERS / 8) {
        free(words);
        *status = words ? CAT_EA_OUTSIDE : read;
        return;
    }
    // Eight big-endian words; bit 31 - j of word w is layer 32w + j.
    for (int k = 0; k < CAT_FILTER_LAYERS; k++)
        flags[k] = (words[k / 8] & (0x80 >> (k % 8))) ? 0 : 1;
    free(words);

    int layer = 0, plane = 0;
    get_cat_cur_layer(&layer);
    get_cat_cur_bpln(&plane);
    bool current_in_range = layer >= 0 && layer < CAT_FILTER_LAYERS;
    // The current layer shows only on the current background plane.
    if (current_in_range && flags[layer] && get_cat_ent_plane(cat_entry_of_element(element)) != plane)
        flags[layer] = 0;
    bool others_out = false;
    for (int k = 0; k < CAT_FILTER_LAYERS; k++)
        if (!flags[k] && !(current_in_range && k == layer))
            others_out = true;
    bool current_out = current_in_range && !flags[layer];
    *kind = !others_out ? (current_out ? 2 : 1) : (current_out ? 3 : 0);
}
