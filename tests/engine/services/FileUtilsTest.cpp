/*
 * Checks how FileUtils finds names along its search paths, which names it refuses, and how a
 * failed read is told apart from a missing file. The fixture fills two folders that are searched
 * and a third that is not, with one name present in both searched folders so that the order shows
 * in the content. Search paths and the writable path belong to a shared instance, so whatever a
 * test changes is put back.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace {

using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = files->getSearchPaths();
        std::filesystem::create_directory(generated.path() + "sub");
        generated.write("LEVEL SCREEN .mp3", "music");
        generated.write("Ammm,Yummy.mp3", "voice");
        generated.write("sub/deep.png", "png");
        other.write("LEVEL SCREEN .mp3", "shadowed");
        other.write("only-here.txt", "other");
        outside.write("secret.txt", "no");
        files->setSearchPaths({generated.path(), other.path()});
    }
    void TearDown() override { files->setSearchPaths(saved); }

    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> saved;
    TempFolder generated, other, outside;
};

TEST_F(FileUtilsTest, FindsLiteralNamesInSearchOrder) {
    EXPECT_EQ(files->getContents("LEVEL SCREEN .mp3"), "music");
    EXPECT_EQ(files->getContents("only-here.txt"), "other");
    EXPECT_EQ(files->fullPathForFilename("Ammm,Yummy.mp3"), generated.path() + "Ammm,Yummy.mp3");
    EXPECT_TRUE(files->isFileExist("sub/deep.png"));

    // Passing true puts the folder in front, so its copy of the shared name now wins.
    files->addSearchPath(other.path(), true);
    EXPECT_EQ(files->getContents("LEVEL SCREEN .mp3"), "shadowed");
}

TEST_F(FileUtilsTest, MissingOrEscapingNamesAreNotFound) {
    // path() ends with a separator, so parent_path strips it and filename then gives the folder's
    // own name. The result climbs out of a searched folder and down into the one beside it, where
    // the file really exists.
    const std::string relativeEscape =
        "../" + std::filesystem::path(outside.path()).parent_path().filename().string() + "/secret.txt";
    // Names must match in case and spacing, and a folder is not a file. The path through sub/..
    // leads to a file that exists, yet it is refused for its dots. The length of 3 on the last
    // entry keeps the zero byte, which would otherwise end the string after the first letter.
    const std::vector<std::string> refused = {"",
                                              "level screen .mp3",
                                              "LEVEL SCREEN.mp3",
                                              "sub",
                                              "nothing.png",
                                              std::string(".."),
                                              relativeEscape,
                                              "sub/../LEVEL SCREEN .mp3",
                                              outside.path() + "secret.txt",
                                              std::string("a\0b", 3)};
    for (const auto& name : refused) {
        EXPECT_FALSE(files->isFileExist(name)) << name;
        EXPECT_FALSE(files->getContents(name).has_value()) << name;
    }
    // Two dots are refused as a whole path component, not as part of a longer name.
    EXPECT_TRUE(FileUtils::isSafeName("..hidden"));
    EXPECT_TRUE(FileUtils::isSafeName("a..b/c.."));
}

TEST_F(FileUtilsTest, AFileThatCannotBeReadIsAFailedReadWithItsReason) {
    // /proc/self/mem is a regular file whose first page is unmapped: reading it is an I/O error.
    std::filesystem::create_directory(generated.path() + "folder.png");
    // The link lets an ordinary name in the searched folder lead to the read error.
    std::filesystem::create_symlink("/proc/self/mem", generated.path() + "io-error.png");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {generated.path() + "folder.png", "Is a directory"},
        {generated.path() + "io-error.png", "Input/output error"},
        {generated.path() + "absent.png", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        std::string error;
        EXPECT_FALSE(engine::readWholeFile(path, &error).has_value()) << path;
        EXPECT_EQ(error, reason) << path;
    }
    // Starts with old text so that the last check proves getContents empties it. For the same
    // absent name, readWholeFile gives the system's reason, while getContents finds no file to
    // read and leaves the reason empty.
    std::string error = "stale";
    EXPECT_FALSE(files->getContents("io-error.png", &error).has_value());
    EXPECT_EQ(error, "Input/output error");
    EXPECT_FALSE(files->getContents("absent.png", &error).has_value());
    EXPECT_EQ(error, "") << "a missing file is not a read error";
    EXPECT_EQ(engine::readWholeFile(generated.path() + "Ammm,Yummy.mp3", &error), "voice");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSeparator) {
    const std::string before = files->getWritablePath();
    // The folder does not exist yet and the path has no final slash; setWritablePath has to supply
    // both.
    files->setWritablePath(outside.path() + "data");
    EXPECT_EQ(files->getWritablePath(), outside.path() + "data/");
    EXPECT_TRUE(std::filesystem::is_directory(outside.path() + "data"));
    // TearDown restores the search paths only, so this test puts the writable path back itself.
    files->setWritablePath(before);
}

}  // namespace
