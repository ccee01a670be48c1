// The B-rep solid writer on today's road: the face separation is not built
// yet, so a solid is refused with its lines and nothing is left behind.
#include "parasolid/write/ps_brep_solid_writer.h"

#include "brep/prep/log_capture.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/errors/ps_errors.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/brep_fixtures.h"

#include <string>
#include <vector>

namespace {

using BrepSolidWriterTest = PsKernelTest;

TEST_F(BrepSolidWriterTest, WithoutFaceSeparationTheSolidFailsAndSaysWhy) {
  gco_block store{};
  init_gco_block(&store, 1);
  ASSERT_EQ(0, make_brep_fixture("box", &store));
  int solid = -1;
  for (int id = 0; id < store.num_ents; id++)
    if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL) solid = id;
  ASSERT_GE(solid, 0);
  translator_options.write_status = 0;
  ps_solid_error_flag = 0;
  std::vector<int> tags(16, 0);
  int ntags = 7, bodies = 0, failed = 0;
  PsLogCapture log;
  EXPECT_EQ(-1, put_brep_solid_ps(store.gco_data, solid, tags.data(), 16, &ntags, &bodies, &failed));
  EXPECT_EQ(0, ntags);
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("(separate_brep_faces) is not built yet")) << text;
  EXPECT_NE(std::string::npos, text.find("Error in separation of brep solid faces for Parasolid\n")) << text;
  // Counted as a failure of the run; no capture is left open.
  EXPECT_EQ(1, translator_options.write_status);
  EXPECT_EQ(0, open_log_capture_count());
  // Not a solid.
  EXPECT_EQ(-1, put_brep_solid_ps(store.gco_data, 1, tags.data(), 16, &ntags, &bodies, &failed));
  free_gco_block(&store);
}

} // namespace
