#pragma once
#include "platform/storage/AppStorage.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Every test gets a fresh storage folder, "data" inside its own temporary folder, so a test can
// also check that nothing lands beside the storage folder.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AppStorage::SetFolder(folder)); }
    void TearDown() override { AppStorage::testFailBeforeRename = nullptr; }

    // Every entry in the folder, as the file system sees it (temporaries included).
    std::vector<std::string> RawEntries() const { return RawEntries(folder); }
    static std::vector<std::string> RawEntries(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes a file behind AppStorage's back.
    void PutRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
    }

    TempFolder temp{"hydrant-storage"};
    const std::filesystem::path root = temp.path();
    const std::filesystem::path folder = root / "data";
};
