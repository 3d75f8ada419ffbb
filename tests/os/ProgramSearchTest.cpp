// Finding a program along a search path: absolute entries always, the current folder and
// empty or relative entries only where the search is given a current folder.
#include "os/ProgramSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/TemporaryFolder.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

TEST(ProgramSearchTest, FindsTheFirstExecutableFileWhereTheSearchLooks) {
    test::TemporaryFolder root;
    const auto program = [&](const char* relative, fs::perms perms = fs::perms::owner_all) {
        const fs::path path = root.writeFile(relative, "#!/bin/sh\n");
        fs::permissions(path, perms);
        return path;
    };
    program("cur/tool");
    program("bare/rel/tool");
    program("abs/tool");
    program("plain/tool", fs::perms::owner_read | fs::perms::owner_write);
    root.makeFolder("folder/tool");
    root.makeFolder("linked");
    fs::create_symlink(root.path() / "abs" / "tool", root.path() / "linked" / "tool");
    const std::string r = root.path().string();
    const fs::path cur = root.path() / "cur";    // has the program
    const fs::path bare = root.path() / "bare";  // has it below rel only

    const struct {
        const char* what;
        std::string searchPath;
        std::optional<fs::path> currentFolder;
        std::optional<fs::path> found;
    } cases[] = {
        {"an absolute entry", r + "/abs", std::nullopt, root.path() / "abs" / "tool"},
        {"the first that has it", r + "/missing:" + r + "/linked:" + r + "/abs", std::nullopt,
         root.path() / "linked" / "tool"},
        {"not executable, then a folder of that name", r + "/plain:" + r + "/folder:" + r + "/abs", std::nullopt,
         root.path() / "abs" / "tool"},
        {"nothing executable", r + "/plain:" + r + "/folder", std::nullopt, std::nullopt},
        {"a relative entry is passed over", "rel:" + r + "/abs", std::nullopt, root.path() / "abs" / "tool"},
        {"a relative entry under the current folder", "missing:rel", bare, bare / "rel" / "tool"},
        {"an empty entry is the current folder, which has none", ":" + r + "/abs", bare, root.path() / "abs" / "tool"},
        {"empty entries are passed over", ":" + r + "/plain::", std::nullopt, std::nullopt},
        {"the current folder comes first", r + "/abs", cur, cur / "tool"},
        {"the current folder only when allowed", "", std::nullopt, std::nullopt},
        {"an empty search path still has the current folder", "", cur, cur / "tool"},
    };
    for (const auto& c : cases) EXPECT_EQ(FindProgram("tool", {c.searchPath, c.currentFolder}), c.found) << c.what;
}

}  // namespace
}  // namespace brindle
