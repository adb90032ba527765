#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Runs each test in a fresh empty working directory, so that files the test
// writes (bitmaps, Log.txt) never meet those of another test.
class InTemporaryDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        previousDirectory = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drenchwick-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory;
    std::filesystem::path previousDirectory;
};
