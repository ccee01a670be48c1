// Drafting-object enquiries: the stand-in has no drafting objects or font
// tables yet, so every tag is refused by its kind.
#include "platform/nx/nx_model.h"
#include "platform/nx/uf_drf.h"

#include <cstdlib>

using namespace nx;

namespace {
int refuse(tag_t tag) {
  Object *o;
  int status = live_object(tag, &o);
  return status != 0 ? status : NX_ERR_WRONG_TYPE;
}
} // namespace

extern "C" int UF_DRF_ask_draft_aid_text_info(tag_t draft_aid, int *num_text,
                                              UF_DRF_draft_aid_text_info_t **text_info) {
  NX_ENTER_INIT("UF_DRF_ask_draft_aid_text_info");
  if (num_text == nullptr || text_info == nullptr) return NX_ERR_BAD_ARGUMENT;
  *num_text = 0;
  *text_info = nullptr;
  return refuse(draft_aid);
}

extern "C" int UF_DRF_free_text(int num_text, UF_DRF_draft_aid_text_info_t **text_info) {
  if (text_info == nullptr) return NX_ERR_BAD_ARGUMENT;
  for (int i = 0; *text_info != nullptr && i < num_text; i++) {
    for (int k = 0; k < (*text_info)[i].num_lines; k++) std::free((*text_info)[i].text[k]);
    std::free((*text_info)[i].text);
  }
  std::free(*text_info);
  *text_info = nullptr;
  return 0;
}

extern "C" int UF_UGFONT_ask_font_name(tag_t font_table, int, char **font_name) {
  NX_ENTER_INIT("UF_UGFONT_ask_font_name");
  if (font_name == nullptr) return NX_ERR_BAD_ARGUMENT;
  *font_name = nullptr;
  return refuse(font_table);
}
