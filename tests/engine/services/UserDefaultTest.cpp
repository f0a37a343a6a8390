/*
 * Checks what the key-value store puts on disk, what the next launch reads back, and what happens
 * when the file is damaged, unreadable or shared. The fixture moves the writable path to a
 * temporary folder, and restart() replaces the singleton to imitate a new launch. Setters change
 * values in memory, flush() hands over a save and waitForWrites() tells whether it reached the
 * disk, so a test must wait or restart before it relies on the final file. Some tests fork real
 * processes, to let writers compete or to kill one in the middle of its work.
 */
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "LogCapture.h"
#include "TempFolder.h"
#include "engine/services/FileUtils.h"

namespace {

using engine::FileUtils;
using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWritable = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(data.path());
        // An instance left from before would still hold entries of another folder. Dropping it
        // makes the next getInstance() load from the temporary one.
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        // The instance goes while the path still points at the temporary folder, so it is never
        // alive together with the restored path.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(savedWritable);
    }
    // Reads the store again as the next launch would.
    UserDefault* restart() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // A file that cannot be read gives an empty string, so a test may look before the first write
    // has landed.
    std::string storeBytes() const { return engine::readWholeFile(UserDefault::getFilePath()).value_or(""); }

    TempFolder data;
    std::string savedWritable;
};

TEST_F(UserDefaultTest, ValuesSurviveARestartWithArbitraryKeys) {
    auto* store = UserDefault::getInstance();
    // The length is passed because a plain literal would end at the NUL: 5 + 1 + 4 + 1 + 1 = 12
    // bytes. The value stored under this key has 5 bytes for the same reason.
    const std::string oddKey("Spine\0Data\xff\n", 12);
    store->setBoolForKey("SpineDataFlag_", true);
    store->setBoolForKey("SpineDataFlag_Front_Boy_1.atlas", false);
    store->setIntegerForKey("SpineResetData", 1003);
    store->setIntegerForKey("MyMultiLanguageID", -54);
    store->setFloatForKey("Scale_Ratio", 0.89f);
    store->setStringForKey("1000", "Front_Boy_1.atlas");
    store->setStringForKey(oddKey, std::string("a\0b\r\n", 5));
    store->setStringForKey("empty", "");
    ASSERT_TRUE(store->flush());

    store = restart();
    EXPECT_TRUE(store->getBoolForKey("SpineDataFlag_"));
    // With true as the default, a false answer can only come from the stored value.
    EXPECT_FALSE(store->getBoolForKey("SpineDataFlag_Front_Boy_1.atlas", true));
    EXPECT_EQ(store->getIntegerForKey("SpineResetData"), 1003);
    EXPECT_EQ(store->getIntegerForKey("MyMultiLanguageID"), -54);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.89f);
    EXPECT_EQ(store->getStringForKey("1000"), "Front_Boy_1.atlas");
    EXPECT_EQ(store->getStringForKey(oddKey), std::string("a\0b\r\n", 5));
    // An empty string reads the same as an absent key, so this count is what shows that "empty"
    // was stored too.
    EXPECT_EQ(store->entries().size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(UserDefault::getFilePath() + ".tmp"));
}

TEST_F(UserDefaultTest, AbsentOrOtherTypedKeysReadAsDefaults) {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("IsLocalAppLanguage", 1);
    store->setStringForKey("SpineIndex", "7");
    // No type is converted into another: the integer 1 does not read as true, nor the string "7"
    // as 7.0. The last two keys were never set.
    for (const std::string key : {"IsLocalAppLanguage", "SpineIndex", "1003", ""}) {
        EXPECT_FALSE(store->getBoolForKey(key)) << key;
        EXPECT_EQ(store->getFloatForKey(key), 0.0f) << key;
    }
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 0);
    EXPECT_EQ(store->getStringForKey("IsLocalAppLanguage"), "");
    EXPECT_EQ(store->getIntegerForKey("absent", 13), 13);

    store->setBoolForKey("SpineIndex", true);  // a later write of another type replaces the value
    EXPECT_TRUE(store->getBoolForKey("SpineIndex"));
    EXPECT_EQ(store->getStringForKey("SpineIndex"), "");
}

TEST_F(UserDefaultTest, UnreadableStoreIsKeptAsideAndTheGameStartsEmpty) {
    UserDefault::Entries entries{{"SpineIndex", 3}, {"1000", std::string("giirl2.atlas")}};
    const std::string good = UserDefault::encode(entries);
    // The undamaged bytes must decode first; otherwise the cases below could fail for a reason
    // other than their damage.
    ASSERT_EQ(UserDefault::decode(good), entries);
    std::string flipped = good;
    flipped[15] ^= 0x20;
    std::string wrongType = good;
    wrongType[12] = 'x';

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"truncated", good.substr(0, good.size() - 3)},
        {"not a store", "<?xml version=\"1.0\"?><userDefaultRoot/>"},
        {"one byte flipped", flipped},
        {"unknown type", wrongType},
        {"trailing bytes", good + "x"},
    };
    // Order matters here: files set aside stay in the folder, so each case needs the next free
    // name. Case 0 gives ".broken", case 1 ".broken.1" and case 5 ".broken.5", and no earlier
    // evidence is overwritten.
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [what, bytes] = cases[i];
        data.write("UserDefault.dat", bytes);
        LogCapture log;
        auto* store = restart();
        EXPECT_TRUE(store->entries().empty()) << what;
        const std::string aside =
            UserDefault::getFilePath() + (i == 0 ? ".broken" : ".broken." + std::to_string(i));
        EXPECT_EQ(engine::readWholeFile(aside), bytes) << what << ": the evidence is kept unchanged";
        ASSERT_EQ(log.lines().size(), 1u) << what;
        EXPECT_NE(log.lines()[0].text.find(aside), std::string::npos) << log.lines()[0].text;
        EXPECT_FALSE(std::filesystem::exists(UserDefault::getFilePath())) << what;
    }
    // The store still works after the last bad file: with the old one moved away, a new save can
    // take its place.
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("SpineIndex", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(restart()->getIntegerForKey("SpineIndex"), 1);
}

TEST_F(UserDefaultTest, AStoreThatCannotBeReadIsLeftAsItIsAndTheRunGoesOnDefaults) {
    namespace fs = std::filesystem;
    const std::string path = UserDefault::getFilePath();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        // A folder where the store should be: reading it fails with "Is a directory".
        {"a folder", [&] { fs::create_directories(path + "/inside"); }},
        // Reading /proc/self/mem from its start is an I/O error.
        {"an I/O error", [&] { fs::create_symlink("/proc/self/mem", path); }},
    };
    for (const auto& [what, make] : cases) {
        make();
        // symlink_status looks at the link itself and does not follow it, so the second case
        // compares "symlink" with "symlink" and would notice a regular file put in its place.
        const auto before = fs::symlink_status(path).type();
        LogCapture log;
        auto* store = restart();
        EXPECT_TRUE(store->entries().empty()) << what;
        store->setIntegerForKey("MyMultiLanguageID", 4);
        // What could not be read may still hold good data, so saving over it is refused, and
        // values set in this run live in memory only.
        EXPECT_FALSE(store->flush()) << what << ": the store there is not replaced";
        EXPECT_FALSE(store->flush()) << what;
        // One line covers the failed load and both refused flushes.
        ASSERT_EQ(log.lines().size(), 1u) << what;
        EXPECT_NE(log.lines()[0].text.find(path), std::string::npos) << log.lines()[0].text;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << what << ": left untouched";
        EXPECT_FALSE(fs::exists(path + ".broken")) << what << ": not taken for a corrupt store";
        // Done before the obstacle is removed, so that this instance never sees a free path.
        // remove_all then deletes the link and not its target, which leaves the path clear for the
        // next case.
        UserDefault::destroyInstance();
        fs::remove_all(path);
    }
}

TEST_F(UserDefaultTest, FlushesLandInTheirOrderAndTheNewestIsOnDiskOnceWritten) {
    auto* store = UserDefault::getInstance();
    std::vector<int> observed;
    store->setFlushObserver([&observed](const UserDefault::Entries& entries) {
        observed.push_back(std::get<int>(entries.at("n")));
    });
    for (int n = 0; n < 200; ++n) {
        store->setIntegerForKey("n", n);
        ASSERT_TRUE(store->flush());
        // Whatever the writer has reached, the file is a whole store of some flush.
        if (const auto entries = UserDefault::decode(storeBytes())) {
            // The file may lag behind the flushes but cannot run ahead: after flush 10 it may hold
            // 7 or 10, never 11.
            EXPECT_LE(std::get<int>(entries->at("n")), n);
        }
    }
    // Only after this wait must the file hold the newest value; until then an older save is
    // acceptable.
    ASSERT_TRUE(store->waitForWrites());
    EXPECT_EQ(UserDefault::decode(storeBytes())->at("n"), UserDefault::Value(199));
    // Each flush reaches the observer, even when nobody ever sees its save on disk.
    EXPECT_EQ(observed.size(), 200u);
    EXPECT_EQ(observed.back(), 199);
}

TEST_F(UserDefaultTest, AWriteThatFailsIsLoggedOnTheGamesThreadAndTheWaitSaysSo) {
    auto* store = UserDefault::getInstance();
    std::filesystem::remove_all(data.path());
    LogCapture log;
    store->setIntegerForKey("SpineIndex", 2);
    // With the folder gone the write cannot succeed, yet flush() returns true: it accepts the
    // save, and the failure comes out in the wait.
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->waitForWrites());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].tag, "UserDefault");
    EXPECT_NE(log.lines()[0].text.find(UserDefault::getFilePath()), std::string::npos) << log.lines()[0].text;

    // Said once; the next save, with the folder back, lands.
    std::filesystem::create_directories(data.path());
    // Nothing was set since the failed save, so the store must still count its entries as unsaved;
    // otherwise this flush would have nothing to write and the 2 would be lost.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->waitForWrites());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(restart()->getIntegerForKey("SpineIndex"), 2);
}

TEST_F(UserDefaultTest, TwoProgramsSavingIntoOneFolderLoseNoSaveAndTheLastWholeWriteWins) {
    constexpr int flushes = 150;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
        // The parent has not asked for the store yet, so each child creates its own instance
        // instead of inheriting one.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = UserDefault::getInstance();
            int failed = 0;
            for (int i = 0; i < flushes; ++i) {
                store->setIntegerForKey("writer", writer);
                // Length and letter identify a save: writer 1 at i = 5 stores 1005 times 'b'. A
                // mixture of two saves would not match any such pair.
                store->setStringForKey("payload", std::string(size_t(1000 + i), char('a' + writer)));
                failed += store->flush() ? 0 : 1;
            }
            // The wait comes first because _exit runs no destructors, which also keeps the child
            // from deleting the shared folder. The count is capped at 100 to fit into an exit
            // status.
            failed += store->waitForWrites() ? 0 : 1;
            ::_exit(std::min(failed, 100));
        }
        writers.push_back(child);
    }
    for (const pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
    }
    auto* store = restart();
    const int writer = store->getIntegerForKey("writer", -1);
    ASSERT_TRUE(writer == 0 || writer == 1);
    // Whichever process wrote last, its final save is the one with i = 149, so 1149 letters must
    // belong to the writer named in the same file.
    EXPECT_EQ(store->getStringForKey("payload"), std::string(size_t(1000 + flushes - 1), char('a' + writer)));
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        EXPECT_EQ(entry.path().filename(), "UserDefault.dat") << "left behind";
    }
}

TEST_F(UserDefaultTest, TemporariesOfWritersThatNoLongerRunAreSweptAtLaunch) {
    // A child that exits at once and is then waited for yields a process number that no longer
    // belongs to a running process.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string stale = data.write("UserDefault.dat.tmp." + std::to_string(gone) + ".3", "half");
    // Process 1 runs as long as the system does: its write may still be renamed into place.
    const std::string live = data.write("UserDefault.dat.tmp.1.7", "being written");
    // Carries the dead process's number but another file's name, so the sweep must match the
    // store's own name as well as the number.
    const std::string other = data.write("Image_Save.png.tmp." + std::to_string(gone) + ".1", "not ours");
    // Creating the instance is enough to sweep; no flush is needed.
    UserDefault::getInstance();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(UserDefaultTest, KillingTheProcessDuringFlushesLeavesAWholeStore) {
    // The pause before the kill grows from 500 to 500 + 1700 * 11 = 19200 microseconds, so the
    // rounds interrupt the writer at different stages.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = UserDefault::getInstance();
            // The loop has no end; the child leaves it only through the parent's SIGKILL.
            for (int i = 0;; ++i) {
                // Every flush writes one consistent generation: all three values agree on i.
                store->setIntegerForKey("generation", i);
                // Keys cycle through 1000 to 1049 and lengths through 0 to 3999, so the file keeps
                // changing size. At i = 4003, key "1003" gets 3 bytes.
                store->setStringForKey(std::to_string(1000 + i % 50), std::string(size_t(i % 4000), 'x'));
                store->setStringForKey("mirror", std::to_string(i));
                store->flush();
            }
        }
        // Let the child get well into its loop, at a different point each round.
        while (!std::filesystem::exists(UserDefault::getFilePath())) {
            ::usleep(200);
        }
        ::usleep(useconds_t(500 + 1700 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // The raw bytes are decoded before restart(), because loading would move a damaged file
        // aside and hide it. The child has been waited for, so the file no longer changes.
        const auto entries = UserDefault::decode(storeBytes());
        ASSERT_TRUE(entries.has_value()) << "round " << round;
        auto* store = restart();
        EXPECT_EQ(std::to_string(store->getIntegerForKey("generation")), store->getStringForKey("mirror"));
        EXPECT_FALSE(std::filesystem::exists(UserDefault::getFilePath() + ".broken"));
        UserDefault::destroyInstance();
        // Without this the next round would find the old file at once and might kill its child
        // before it had written anything.
        std::filesystem::remove(UserDefault::getFilePath());
    }
}

}  // namespace
