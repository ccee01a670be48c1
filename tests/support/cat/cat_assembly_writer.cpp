// Test support: CATIA V4 assembly files, byte by byte.
#include "tests/support/cat/cat_assembly_writer.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {
// Builds an assembly file in memory and writes it out. The two public builders append entities to
// an area, where begin hands out identifiers from 1 and notes each start; assemble then puts the
// header, code and mark before those bytes and the offset table after them. Whatever is appended
// belongs to the entity begun last, so its attributes must be written before the next begin, and a
// reference needs the identifier of an entity already begun.
void put_u16(taw_bytes &out, size_t v)
{
    tmw_put_u16(out, int(v));
}

void put_u32(taw_bytes &out, uint32_t v)
{
    tmw_put_u32(out, v);
}

void put_text(taw_bytes &out, const std::string &t)
{
    out.insert(out.end(), t.begin(), t.end());
}

void put_string(taw_bytes &out, const std::string &t)
{
    out.insert(out.end(), {28, 25, 0, 0});
    put_u16(out, t.size());
    put_text(out, t);
}

void put_ref(taw_bytes &out, int id)
{
    out.insert(out.end(), {28, 34});
    put_u32(out, uint32_t(id));
}

// The entity area under construction: entities by identifier with their
// positions in the area.
struct area {
    taw_bytes bytes;
    std::map<int, size_t> at;
    int next_id = 1;

    int begin(const std::string &name)
    {
        const int id = next_id++;
        // Taken before the header bytes go in, so that the offset points at the entity's leading
        // 25.
        at[id] = bytes.size();
        bytes.insert(bytes.end(), {25, 0, 0});
        put_u16(bytes, name.size());
        put_text(bytes, name);
        return id;
    }
};

void put_transformation(taw_bytes &out, const std::vector<double> &values)
{
    // 12 bytes after the name, then the list of doubles.
    out.push_back(27);
    // The 12 bytes are the 27 above, four tag bytes, two of length and the five letters.
    put_string(out, "xform");
    out.insert(out.end(), {23, 0, 0});
    put_u16(out, values.size());
    for (double v : values) {
        out.push_back(0x2B);
        // The bits are shifted out high byte first whatever the host's order: 1.0 gives 3F F0 and
        // six zero bytes.
        uint64_t bits;
        memcpy(&bits, &v, 8);
        for (int s = 56; s >= 0; s -= 8)
            out.push_back(uint8_t(bits >> s));
    }
}

// Adds nine entities, each after the ones it refers to. The first component takes identifiers 1 to
// 9, so its usage is named "NAUO8", and the second one's is "NAUO17".
int add_component(area &a, const taw_component &c, bool opener)
{
    const int item = a.begin("representation_item");
    a.bytes.push_back(27);
    const int transformation = a.begin("transformation");
    put_transformation(a.bytes, c.transformation);
    const int relation = a.begin("representation_relationship_with_transformation");
    put_ref(a.bytes, item);
    put_ref(a.bytes, item);
    put_ref(a.bytes, transformation);
    const int product = a.begin("product");
    a.bytes.push_back(27);
    put_string(a.bytes, c.product);
    const int formation = a.begin("product_definition_formation_with_specified_source");
    put_ref(a.bytes, product);
    const int location = a.begin("DS_ExternalLocation");
    put_string(a.bytes, std::string(33, 'L') + c.file + ";" + c.code + ":" + "CATPRT");
    const int docs = a.begin("product_definition_with_associated_documents");
    put_ref(a.bytes, formation);
    put_ref(a.bytes, location);
    const int usage = a.begin("next_assembly_usage_occurrence");
    a.bytes.push_back(27);
    put_string(a.bytes, "NAUO" + std::to_string(usage));
    put_string(a.bytes, c.instance);
    put_ref(a.bytes, item);
    put_ref(a.bytes, docs);
    const int shape = a.begin("context_dependent_shape_representation");
    if (opener)
        a.bytes.insert(a.bytes.end(), {28, 27});
    put_ref(a.bytes, relation);
    put_ref(a.bytes, usage);
    return shape;
}

taw_bytes assemble(const std::string &code, const area &a)
{
    taw_bytes out(32, 0);
    const char head[] = "CATIA V4 ASSEMBLY";
    memcpy(out.data(), head, sizeof head - 1);
    const size_t l1 = code.size(), l2 = 9, l3 = 0;
    put_u32(out, uint32_t(l1));
    put_u32(out, uint32_t(l2));
    put_u32(out, uint32_t(l3));
    out.resize(56, 0);
    put_text(out, code);
    put_text(out, "CATMPMAss");
    const size_t d = l1 + l2 + l3;
    out.resize(d + 80, 0);
    // For a code of 3 letters d is 12 and the entities start at 129; with 100 bytes of them L4 is
    // 145, and 12 + 145 + 72 = 229 is where the table starts.
    put_u32(out, uint32_t(a.bytes.size() + 45));  // L4: T = D + L4 + 72
    out.resize(d + 117, 0);
    out.insert(out.end(), a.bytes.begin(), a.bytes.end());
    for (const auto &e : a.at) {
        put_u32(out, uint32_t(e.first));
        // Offsets count from byte 56, where the code text starts, so this is e.second + 61, and 61
        // for the first entity.
        put_u32(out, uint32_t(d + 117 + e.second - d - 56));
        put_u32(out, 0);
        put_u32(out, 0);
    }
    return out;
}
}  // namespace

std::vector<double> taw_placement(const double rows[9], double x, double y, double z)
{
    std::vector<double> v(rows, rows + 9);
    v.insert(v.end(), {x, y, z});
    return v;
}

taw_bytes taw_assembly_file(const std::string &code, const std::vector<taw_component> &components,
                            bool attribute_opener)
{
    area a;
    for (const taw_component &c : components)
        add_component(a, c, attribute_opener);
    a.begin("shape_part");
    return assemble(code, a);
}

taw_bytes taw_part_file(const std::string &code, const std::string &product, const std::string &model)
{
    area a;
    a.begin("product");
    put_string(a.bytes, product);
    const int location = a.begin("DS_ExternalLocation");
    a.bytes.insert(a.bytes.end(), {28, 33, 0, 0, 0, 1, 27, 0});
    // The bare model name, without the filler, code and suffix that add_component writes in this
    // entity.
    put_string(a.bytes, model);
    a.begin("shape_representation");
    put_ref(a.bytes, location);
    a.begin("shape_part");
    return assemble(code, a);
}

bool taw_write(const taw_bytes &bytes, const std::string &path)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test, so the file is closed after a short write too, and a failure
    // on closing also gives false.
    return fclose(f) == 0 && ok;
}
