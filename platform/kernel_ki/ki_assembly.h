// Assemblies of bodies (`create_ps_face_sheet_or_wire`: a sheet and wires
// of one face gathered in one assembly).
#ifndef QX_PLATFORM_KERNEL_KI_KI_ASSEMBLY_H
#define QX_PLATFORM_KERNEL_KI_KI_ASSEMBLY_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new empty assembly of type KI_assembly_type (5051, the only one served).
// ENENTY answers its class KI_class_assembly (5008).
void CREASS(const int *type, int *assembly, int *ifail);
// An instance of a body or assembly in an assembly, with a transform (0
// for none) and type KI_instance_type (5071, the only one served); its tag
// in `instance` (class KI_class_instance). An assembly cannot hold itself.
// DELENT of an instance takes it out of its assembly; DELENT of an
// assembly deletes its instances too; the bodies stay.
void CREINS(const int *assembly, const int *body, const int *transform, const int *type, int *instance, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
