// The feature audit file named by QX_FEATURE_AUDIT_FILE: an existing one
// opened for update, a missing one created for appending, never through a
// symbolic link.
#include "gco/store/feature_audit_file.h"

#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct AuditDir {
    std::filesystem::path dir;
    AuditDir()
    {
        char name[] = "/tmp/qx_audit_XXXXXX";
        dir = mkdtemp(name) ? name : "";
    }
    ~AuditDir()
    {
        close_feature_audit_file();
        unsetenv("QX_FEATURE_AUDIT_FILE");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string text_of(const std::string &name)
    {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST(FeatureAuditFile, NotAskedForIsNoFile)
{
    unsetenv("QX_FEATURE_AUDIT_FILE");
    EXPECT_EQ(open_feature_audit_file(), 0);
    EXPECT_EQ(feature_audit_stream(), nullptr);
}

TEST(FeatureAuditFile, ExistingLinesStayAndAMissingFileIsMade)
{
    AuditDir d;
    ASSERT_FALSE(d.dir.empty());
    std::ofstream(d.dir / "audit.txt") << "BODY 1 DONE\n";
    setenv("QX_FEATURE_AUDIT_FILE", (d.dir / "audit.txt").c_str(), 1);
    ASSERT_EQ(open_feature_audit_file(), 0);
    FILE *f = feature_audit_stream();
    ASSERT_NE(f, nullptr);
    // Read and written in place: the earlier runs' lines are there to see.
    char line[32] = "";
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "BODY 1 DONE\n");
    fseek(f, 0, SEEK_END);
    fputs("BODY 2 OPEN\n", f);
    // Opened once per run.
    EXPECT_EQ(open_feature_audit_file(), 0);
    EXPECT_EQ(feature_audit_stream(), f);
    close_feature_audit_file();
    EXPECT_EQ(feature_audit_stream(), nullptr);
    EXPECT_EQ(d.text_of("audit.txt"), "BODY 1 DONE\nBODY 2 OPEN\n");

    // A new file is written where it is positioned, as an existing one is:
    // its body records are finished in place within the same run.
    setenv("QX_FEATURE_AUDIT_FILE", (d.dir / "new.txt").c_str(), 1);
    ASSERT_EQ(open_feature_audit_file(), 0);
    f = feature_audit_stream();
    ASSERT_NE(f, nullptr);
    fputs("BODY 1 OPEN\n", f);
    fseek(f, 0, SEEK_SET);
    fputs("BODY 1 DONE\n", f);
    close_feature_audit_file();
    EXPECT_EQ(d.text_of("new.txt"), "BODY 1 DONE\n");
}

TEST(FeatureAuditFile, LinksAndUnreachablePathsAreErrors)
{
    AuditDir d;
    ASSERT_FALSE(d.dir.empty());
    std::ofstream(d.dir / "victim.txt") << "KEEP\n";
    std::filesystem::create_symlink(d.dir / "victim.txt", d.dir / "link.txt");
    std::filesystem::create_symlink(d.dir / "absent.txt", d.dir / "dangling.txt");
    const char *names[] = {"link.txt", "dangling.txt", "no/such/dir/audit.txt"};
    for (const char *name : names) {
        const std::string path = (d.dir / name).string();
        setenv("QX_FEATURE_AUDIT_FILE", path.c_str(), 1);
        ProgressCapture log;
        EXPECT_EQ(open_feature_audit_file(), -1) << name;
        EXPECT_EQ(feature_audit_stream(), nullptr);
        EXPECT_EQ(log.text(),
                  "ERROR : No feature audit file available\n"
                  "ERROR : Check permissions on file " +
                      path + "\n");
    }
    EXPECT_EQ(d.text_of("victim.txt"), "KEEP\n");
    EXPECT_FALSE(std::filesystem::exists(d.dir / "absent.txt"));
}
