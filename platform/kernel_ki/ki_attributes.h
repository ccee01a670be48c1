// Kernel attributes: named definitions (which classes of entity may own
// one, and the types of its fields) and attributes that hold values on
// faces, edges, vertices and bodies. Attributes go with their owner when it
// is deleted and are filed with its body by kernel_transmit.
// `define_ps_attribute_tags` looks definitions up and makes the missing
// ones; `attach_ps_attributes` and `attach_pipe_monikers` attach values;
// the readers ask them back.
//
// Every session starts with the system definitions "SDL/TYSA_COLOUR" (three
// reals: red, green, blue from 0 to 1) and "SDL/TYSA_TRANSLUCENCY" (one
// real), owned by faces, edges and bodies; kernel_test_system_attributes
// leaves them out.
#ifndef QX_PLATFORM_KERNEL_KI_KI_ATTRIBUTES_H
#define QX_PLATFORM_KERNEL_KI_KI_ATTRIBUTES_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The definition of a name (`length` characters, no ending needed), 0 when
// there is none (ifail 0).
void ENDFNM(const int *length, const char *name, int *definition, int *ifail);
// A new definition of a name: `n_options` option tokens, each with an
// integer list (option_lists, in the same order):
//   KI_attdef_class  (14203): one value, the definition's class code;
//   KI_attdef_owners (14201): the classes that may own one (5001 vertex to
//                             5006 body);
//   KI_attdef_fields (14202): the field types, KI_field_integer (5901),
//                             KI_field_real (5902), KI_field_string (5903).
// Owners are needed; a name already defined answers KI_duplicate_item.
void CRATDF(const int *length, const char *name, const int *n_options, const int options[], const int option_lists[],
            int *definition, int *ifail);
// Attaches an attribute of a definition to an entity, with its values by
// field type: the integer fields' values in order, then the reals, then the
// strings (`n_strings` of them, their lengths in `string_lengths`, their
// characters one after the other in `strings`). Each count must match the
// definition's fields of that type, and the entity's class must be among
// its owners (else KI_bad_parameter). An attribute of the same definition
// that the entity has already is replaced.
void CREATT(const int *entity, const int *definition, const int *n_integers, const int integers[], const int *n_reals,
            const double reals[], const int *n_strings, const int string_lengths[], const char *strings, int *attribute,
            int *ifail);
// The attribute of a definition that an entity has, 0 when it has none.
void IDATEN(const int *entity, const int *definition, int *attribute, int *ifail);
// An attribute's values as three new lists: an integer list of the integer
// fields' values; an integer list of its strings, each as its length
// followed by its characters' codes (0 to 255); a real list of the reals.
void OUTATT(const int *attribute, int *integers, int *strings, int *reals, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
