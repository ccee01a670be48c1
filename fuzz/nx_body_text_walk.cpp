#include "fuzz/nx_body_text_walk.h"

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/support/store/transmit_sealing.h"

#include <cinttypes>
#include <cstdio>
#include <string>

// The first byte gives the body's type and vertex count, so that a text
// the library reads whole can also pass the count and reach the body's
// analysis; the rest is the B-rep text.
void walk_nx_body_text_bytes(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    int type = 5601 + (data[0] & 3) % 3;
    int vertices = data[0] >> 2;
    std::string brep(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string filed;
    for (int i = 0; i < vertices; i++)
        filed += "0 0 " + std::to_string(i) + "\n";
    filed += brep;
    char head[200];
    std::snprintf(head, sizeof head, "body %d attributes 0 identifiers 0 vertices %d brep %zu check %016" PRIx64 "\n",
                  type, vertices, brep.size(), transmit_check_sum(filed));
    std::string text = std::string("qx-kernel-transmit 2 m\nbodies 1\n") + head + filed + "end 1\n";
    kernel_test_reset();
    int n = 0, *bodies = nullptr;
    if (kernel_receive_text(text.data(), text.size(), &n, &bodies) == 0) {
        for (int i = 0; i < n; i++) {
            int body_type = 0, faces = 0;
            PK_BODY_ask_type(bodies[i], &body_type);
            PK_BODY_ask_faces(bodies[i], &faces, nullptr);
            int none = 0, tokens = 0, entities = 0, positions = 0, found = 0, ifail = 0;
            CHCKEN(&bodies[i], &none, nullptr, &tokens, &entities, &positions, &found, &ifail);
        }
        PK_MEMORY_free(bodies);
    }
    kernel_test_reset();
}
