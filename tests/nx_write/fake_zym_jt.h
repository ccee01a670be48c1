// A fake installation holding the ZYM->JT converter script of the viewer
// route (fake_zym_jt.sh installed as bin/zym_jt.cmd beside
// etc/tessUG.config), and what the script recorded when it ran.
#ifndef QX_TESTS_NX_WRITE_FAKE_ZYM_JT_H
#define QX_TESTS_NX_WRITE_FAKE_ZYM_JT_H

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Installs the fake script under inst; returns the script's path.
inline std::string install_fake_zym_jt(const std::filesystem::path &inst)
{
    namespace fs = std::filesystem;
    fs::create_directories(inst / "bin");
    fs::create_directories(inst / "etc");
    fs::path script = inst / "bin" / "zym_jt.cmd";
    fs::copy_file(FAKE_ZYM_JT_SCRIPT, script, fs::copy_options::overwrite_existing);
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(inst / "etc" / "tessUG.config") << "# tessellation settings\n";
    return script.string();
}

// The words the script received, one per element; empty when it never ran.
inline std::vector<std::string> fake_zym_jt_words(const std::filesystem::path &inst)
{
    std::vector<std::string> words;
    std::ifstream in(inst / "zym_jt_args.txt");
    for (std::string line; std::getline(in, line);)
        words.push_back(line);
    return words;
}

// The first bytes of the dump the script was given.
inline std::string fake_zym_jt_input_head(const std::filesystem::path &inst)
{
    std::ifstream in(inst / "zym_jt_input.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif
