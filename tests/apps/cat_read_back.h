// Reading back what the translators wrote, for the end-to-end tests: the
// elements of a CATIA V4 model as cat_elements lists them, and the model
// read in process into a store as v4read_vo2406 reads it.
#ifndef QX_TESTS_APPS_CAT_READ_BACK_H
#define QX_TESTS_APPS_CAT_READ_BACK_H

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>

// One element as cat_elements lists it.
struct listed_element {
    int type = 0, layer = 0, colour = 0, show = 0;
    std::string values;
};

// The named elements of a cat_elements listing, by identifier.
inline std::map<std::string, listed_element> listed_by_ident(const std::string &listing)
{
    std::map<std::string, listed_element> out;
    std::istringstream in(listing);
    std::string line;
    listed_element current;
    std::string ident;
    while (std::getline(in, line)) {
        if (line.rfind("element", 0) == 0) {
            current = listed_element();
            ident.clear();
            std::istringstream f(line);
            std::string word;
            while (f >> word) {
                if (word == "type")
                    f >> current.type;
                else if (word == "layer")
                    f >> current.layer;
                else if (word == "colour")
                    f >> current.colour;
                else if (word == "show")
                    f >> current.show;
            }
        } else if (line.rfind("  ident ", 0) == 0) {
            std::istringstream f(line.substr(8));
            f >> ident;
            out[ident] = current;
        } else if (line.rfind("  values ", 0) == 0 && !ident.empty()) {
            out[ident].values = line.substr(9);
        }
    }
    return out;
}

// Reads model 1 of the file into a fresh store with the default masks (and
// the mask file, when named; no-show elements too with noshow), hands each
// entry that has a TAG attribute to `each` with its tag, and puts the
// reader's state and the options back. *curve_tolerance, when given, gets
// the model's curve tolerance. False when the model cannot be read.
inline bool read_back_cat_model(const std::string &path, const std::string &mask_file, bool noshow,
                                const std::function<void(gco_block *, int, const char *)> &each,
                                double *curve_tolerance = nullptr)
{
    gco_block store;
    init_gco_block(&store, 1);
    set_default_translator_options();
    reset_cat_state();
    reset_selection_masks_cat();
    read_mask_file_catia(mask_file.c_str());
    if (noshow)
        noshow_mode = 1;
    char title[CAT_TITLE_SIZE] = "";
    bool ok = open_cat_model("MODEL   ", title, path.c_str(), 1) == 0;
    if (ok) {
        if (curve_tolerance)
            *curve_tolerance = translator_options.model_curve_tolerance;
        free(current_model_path);
        current_model_path = strdup(path.c_str());
        ok = get_cat_gco(&store) == 0;
    }
    reset_cat_state();
    reset_selection_masks_cat();
    free(current_model_path);
    current_model_path = nullptr;
    set_default_translator_options();
    for (int i = 0; ok && i < store.num_ents; i++) {
        if (store.gco_data[i].he_id < 0 || !store.gco_data[i].header)
            continue;
        char *tag = get_tag_attribute(store.gco_data, i);
        if (tag)
            each(&store, i, tag);
        free(tag);
    }
    free_gco_block(&store);
    return ok;
}

#endif
