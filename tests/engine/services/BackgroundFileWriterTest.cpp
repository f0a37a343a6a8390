/*
 * Hands contents to a BackgroundFileWriter and checks what stands in the file once the writer has
 * finished or been destroyed. Writes to one path replace each other, so the last content handed
 * over counts, and failures are collected until someone takes them.
 */
#include "engine/services/BackgroundFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "engine/services/FileUtils.h"

namespace {

using engine::BackgroundFileWriter;

TEST(BackgroundFileWriter, TheLastContentHandedOverIsTheFileOnceFinished) {
    TempFolder folder;
    const std::string path = folder.path() + "store";
    BackgroundFileWriter writer(path);
    for (int n = 0; n < 100; ++n) {
        // The lengths run from 100 to 199, so the size of the file tells which write came last.
        writer.write(std::string(std::size_t(100 + n), 'x'));
    }
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(engine::readWholeFile(path), std::string(199, 'x'));
    // Nothing handed over: nothing to wait for.
    EXPECT_TRUE(writer.finish().empty());
}

TEST(BackgroundFileWriter, AFailedWriteIsToldOnceWithItsReason) {
    TempFolder folder;
    // The folder named missing is never created, so the write can't succeed.
    const std::string path = folder.path() + "missing/store";
    BackgroundFileWriter writer(path);
    writer.write("a");
    const std::vector<std::string> failures = writer.finish();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(path), std::string::npos) << failures[0];
    // finish has already handed the failure over, so nothing is left to take.
    EXPECT_TRUE(writer.takeFailures().empty());
}

TEST(BackgroundFileWriter, AWriterThatEndsFirstFinishesWhatWasHandedOver) {
    TempFolder folder;
    const std::string path = folder.path() + "store";
    auto writer = std::make_unique<BackgroundFileWriter>(path);
    writer->write("first");
    writer->write("last");
    // Destroys the writer without calling finish; the destructor has to wait for the pending
    // content.
    writer.reset();
    EXPECT_EQ(engine::readWholeFile(path), "last");
}

}  // namespace
