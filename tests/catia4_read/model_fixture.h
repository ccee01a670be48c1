// Shared fixture of the model file tests: a scratch directory, a clean
// access layer and option state, and the progress file captured.
#ifndef QX_TESTS_CATIA4_READ_MODEL_FIXTURE_H
#define QX_TESTS_CATIA4_READ_MODEL_FIXTURE_H

#include "catia4_read/file/model_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/env/test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class ModelFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Inside the test program's own temporary folder, which goes with
        // the program whatever a test leaves in it.
        std::string pattern = test_env_temp_dir() + "/qx_catia4_XXXXXX";
        dir_ = mkdtemp(&pattern[0]);
        set_default_translator_options();
        reset_run_log_state();
        reset_cat_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }

    void TearDown() override
    {
        reset_cat_state();
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        std::string rm = dir_;
        for (const std::string &f : written_)
            remove(f.c_str());
        rmdir(rm.c_str());
        set_default_translator_options();
    }

    std::string write(const tmw_file &file, const std::string &name = "model.model")
    {
        std::string path = dir_ + "/" + name;
        EXPECT_TRUE(tmw_write(file, path));
        written_.push_back(path);
        return path;
    }

    // Writes a file of the one model and opens it.
    void load_model(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
    }

    // Opens model n of the file; the title comes back converted to ASCII
    // and without trailing blanks.
    int open(const std::string &path, int n, std::string *title = nullptr)
    {
        char buffer[CAT_TITLE_SIZE] = "";
        int status = open_cat_model("MODEL   ", buffer, path.c_str(), n);
        if (title) {
            std::string t(buffer, 80);
            for (char &c : t)
                c = char(util_ebcdic_byte_to_ascii(static_cast<unsigned char>(c)));
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            *title = t;
        }
        return status;
    }

    std::string progress_text()
    {
        fflush(progress_);
        long size = ftell(progress_);
        std::string out(size_t(size > 0 ? size : 0), '\0');
        rewind(progress_);
        size_t got = fread(&out[0], 1, out.size(), progress_);
        out.resize(got);
        fseek(progress_, 0, SEEK_END);
        return out;
    }

    static unsigned char util_ebcdic_byte_to_ascii(unsigned char c);

    std::string dir_;
    std::vector<std::string> written_;
    FILE *progress_ = nullptr;
};

#endif
