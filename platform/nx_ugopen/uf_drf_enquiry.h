// Enquiries of drafting objects the annotation readers make beside their
// texts and runs: what the stand-in does not model answers "none" in the
// form each call has for it.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DRF_ENQUIRY_H
#define QX_PLATFORM_NX_UGOPEN_UF_DRF_ENQUIRY_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Whether a drafting object or dimension is the display instance of a PMI
// object: never, as the stand-in has no PMI. NX_ERR_BAD_TAG for a dead
// tag, NX_ERR_WRONG_TYPE for an object that is neither.
int UF_DRF_is_pmi_display_instance(tag_t object, logical *is_display_instance);
// A weld symbol's data (the stand-in's own record, never filled): the
// stand-in makes no weld symbols, so a label answers NX_ERR_NOT_WELD and
// any other drafting object NX_ERR_WRONG_TYPE.
typedef struct UF_DRF_weld_symbol_s {
    int reserved;
} UF_DRF_weld_symbol_t;
int UF_DRF_ask_weld_symbol(tag_t label, UF_DRF_weld_symbol_t **weld);
// Whether the work part's drawings hold their view updates back: never in
// the stand-in (0). NX_ERR_NO_PART without a work part.
int UF_DRF_ask_suppress_view_update(int *suppress);
// Whether a dimension is a reference dimension: the stand-in makes none
// (false). NX_ERR_WRONG_TYPE for what is no dimension.
int UF_DRF_ask_dim_reference_type(tag_t dimension, logical *is_reference);
// Whether a drafting object or dimension has an associative origin: the
// stand-in keeps origins as points only (false).
int UF_DRF_has_associative_origin(tag_t object, logical *has_origin);
// Line `segment` (from 1) of a text run of UF_DRF_ask_ann_data: its text
// (the caller's to UF_free), its size in bytes and its length in 64ths of a
// character as uc5574 gives it. NX_ERR_BAD_ARGUMENT for a segment outside
// the run.
int UF_DRF_ask_text_data(int segment, const int ann_data[10], char **text, int *size, int *length);

#ifdef __cplusplus
}
#endif

#endif
