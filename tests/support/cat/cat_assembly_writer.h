// Test support: builds CATIA V4 assembly files byte by byte from their
// layout: the header lengths, the file's code and the "CATMPMAss" mark, the
// entity area of typed entities with their string, list and reference
// attributes, and the table of entity offsets at the end.
#ifndef QX_TESTS_SUPPORT_CAT_ASSEMBLY_WRITER_H
#define QX_TESTS_SUPPORT_CAT_ASSEMBLY_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

using taw_bytes = std::vector<uint8_t>;

// One placed component: the assembly file and code it places, its product
// name, instance name and transformation values (any count; 12 is whole).
struct taw_component {
    std::string file;
    std::string code;
    std::string product;
    std::string instance;
    std::vector<double> transformation;
};

// An assembly file of code `code` placing the components in order.
// attribute_opener puts a byte pair 28, 27 not followed by 25 before the
// references of each component's shape representation.
taw_bytes taw_assembly_file(const std::string &code, const std::vector<taw_component> &components,
                            bool attribute_opener = false);

// An assembly file of code `code` that wraps the single model file `model`
// as the product `product`.
taw_bytes taw_part_file(const std::string &code, const std::string &product, const std::string &model);

// The 12 values of a placement: rotation rows r (9 values) and translation.
std::vector<double> taw_placement(const double rows[9], double x, double y, double z);

bool taw_write(const taw_bytes &bytes, const std::string &path);

#endif
