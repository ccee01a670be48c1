// Expressions of a part made through the UF interface: "name=value".
#include "platform/nx/nx_model.h"
#include "platform/nx/uf_modl.h"

#include <cctype>
#include <cstring>

using namespace nx;

namespace nx {

// 0 when the text is an equation the stand-in keeps: a name of letters,
// digits and '_' not starting with a digit, '=', and a value of at most
// UF_MAX_EXP_NCHARS characters that is not empty. Blanks around the name
// and the value are dropped.
int split_expression(const std::string &text, std::string *name, std::string *rhs) {
  size_t eq = text.find('=');
  if (eq == std::string::npos) return NX_ERR_BAD_ARGUMENT;
  auto trim = [](const std::string &s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  *name = trim(text.substr(0, eq));
  *rhs = trim(text.substr(eq + 1));
  if (name->empty() || rhs->empty() || std::isdigit((unsigned char)(*name)[0]))
    return NX_ERR_BAD_ARGUMENT;
  for (char c : *name)
    if (!std::isalnum((unsigned char)c) && c != '_') return NX_ERR_BAD_ARGUMENT;
  if (name->size() > UF_MAX_EXP_NCHARS || rhs->size() > UF_MAX_EXP_NCHARS)
    return NX_ERR_NAME_TOO_LONG;
  return 0;
}

} // namespace nx

extern "C" int UF_MODL_create_exp_tag(const char *expression, tag_t *exp_tag) {
  NX_ENTER_PART("UF_MODL_create_exp_tag", p);
  if (expression == nullptr || exp_tag == nullptr) return NX_ERR_BAD_ARGUMENT;
  *exp_tag = NULL_TAG;
  Expression e;
  int status = split_expression(expression, &e.name, &e.rhs);
  if (status != 0) return status;
  for (const Expression &other : p->expressions)
    if (other.name == e.name) return NX_ERR_EXISTS;
  e.tag = new_tag();
  if (e.tag == NULL_TAG) return NX_ERR_NO_MEMORY;
  p->expressions.push_back(e);
  p->modified = true;
  *exp_tag = e.tag;
  return 0;
}
