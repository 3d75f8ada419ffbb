// The host file operations above os/ rely on: what has a name (links looked at, not
// through, unless asked), a folder's entries, folders made, files removed; every refusal
// names its path.
#include "os/HostFiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/TemporaryFolder.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

class HostFilesTest : public ::testing::Test {
protected:
    HostFilesTest() {
        file = folder.writeFile("file", "12345");
        fs::create_symlink(file, folder.path() / "link");
        fs::create_symlink("nowhere", folder.path() / "dangling");
        folder.makeFolder("sub");
        EXPECT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    }
    fs::path at(const char* name) const { return folder.path() / name; }

    test::TemporaryFolder folder;
    fs::path file;
};

TEST_F(HostFilesTest, LooksAtTheEntryItselfUnlessToldToFollow) {
    const struct {
        const char* name;
        EntryKind itself;
        EntryKind followed;
        std::uint64_t size;  // followed
    } cases[] = {
        {"none", EntryKind::None, EntryKind::None, 0},
        {"file", EntryKind::RegularFile, EntryKind::RegularFile, 5},
        {"link", EntryKind::SymbolicLink, EntryKind::RegularFile, 5},
        {"dangling", EntryKind::SymbolicLink, EntryKind::None, 0},
        {"sub", EntryKind::Folder, EntryKind::Folder, 0},
        {"pipe", EntryKind::Other, EntryKind::Other, 0},
    };
    for (const auto& c : cases) {
        const auto itself = LookAtFile(at(c.name));
        const auto followed = LookAtFile(at(c.name), FinalLink::Follow);
        ASSERT_TRUE(itself && followed) << c.name << itself.message() << followed.message();
        EXPECT_EQ(itself->kind, c.itself) << c.name;
        EXPECT_EQ(followed->kind, c.followed) << c.name;
        EXPECT_EQ(followed->size, c.size) << c.name;
        EXPECT_EQ(EntryExists(at(c.name)), c.itself != EntryKind::None) << c.name;
    }
}

// Each refusal begins with the path it could not act on and says what it tried.
TEST_F(HostFilesTest, RefusalsNameThePath) {
    const fs::path belowFile = file / "x";
    const struct {
        const char* what;
        std::string message;
        fs::path path;
        const char* says;
    } cases[] = {
        {"look below a file", LookAtFile(belowFile).message(), belowFile, "cannot look at it: Not a directory"},
        {"list a missing folder", ListFolder(at("none")).message(), at("none"), "cannot list the folder: No such file"},
        {"list a file", ListFolder(file).message(), file, "cannot list the folder: Not a directory"},
        {"make a folder where a file is", MakeFolders(file, "the backup folder").message(), file,
         "cannot create the backup folder"},
        {"remove a folder", RemoveOwnFile(at("sub"), "the working file").message(), at("sub"),
         "cannot delete the working file"},
        {"resolve a dangling link", RealPath(at("dangling")).message(), at("dangling"), "No such file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.rfind(c.path.string() + ": ", 0), 0u) << c.what << ": " << c.message;
        EXPECT_NE(c.message.find(c.says), std::string::npos) << c.what << ": " << c.message;
    }
    EXPECT_TRUE(fs::is_directory(at("sub")));
}

// Removing a link removes the link; what it leads to stays. A name nothing has is fine.
TEST_F(HostFilesTest, ALinkIsRemovedNotFollowed) {
    EXPECT_TRUE(RemoveOwnFile(at("link")).ok());
    EXPECT_FALSE(EntryExists(at("link")));
    EXPECT_EQ(test::ReadFileAt(file), "12345");
    EXPECT_TRUE(RemoveOwnFile(at("none")).ok());
    EXPECT_TRUE(RemoveOwnFile(file).ok());
    EXPECT_FALSE(EntryExists(file));
}

TEST_F(HostFilesTest, AFolderListsItsEntriesAsTheyAre) {
    auto entries = ListFolder(folder.path());
    ASSERT_TRUE(entries) << entries.message();
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.path < b.path; });
    std::vector<std::pair<fs::path, EntryKind>> seen;
    for (const FolderEntry& entry : entries.value()) seen.emplace_back(entry.path, entry.kind);
    EXPECT_EQ(seen, (std::vector<std::pair<fs::path, EntryKind>>{{at("dangling"), EntryKind::SymbolicLink},
                                                                 {at("file"), EntryKind::RegularFile},
                                                                 {at("link"), EntryKind::SymbolicLink},
                                                                 {at("pipe"), EntryKind::Other},
                                                                 {at("sub"), EntryKind::Folder}}));
}

TEST_F(HostFilesTest, FoldersAreMadeWithTheirParentsAndLinksLeadToOneFile) {
    EXPECT_TRUE(MakeFolders(at("a") / "b" / "c").ok());
    EXPECT_TRUE(fs::is_directory(at("a") / "b" / "c"));
    EXPECT_TRUE(MakeFolders(at("a")).ok()) << "a folder that is there is fine";

    EXPECT_TRUE(IsSameFile(at("link"), file));
    EXPECT_TRUE(IsSameFile(at("sub"), at("sub") / "."));
    EXPECT_FALSE(IsSameFile(at("sub"), file));
    EXPECT_FALSE(IsSameFile(at("none"), at("none")));

    const auto real = RealPath(at("link"));
    ASSERT_TRUE(real) << real.message();
    EXPECT_EQ(real.value(), fs::canonical(file));
}

}  // namespace
}  // namespace brindle
