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
#ifdef _WIN32
        // MinGW's C library has no mkdtemp: a fresh name is tried until
        // create_directory makes one that was not there.
        for (unsigned attempt = 0;; ++attempt) {
            directory =
                std::filesystem::temp_directory_path() /
                ("drenchwick-" + std::to_string(std::rand()) + "-" + std::to_string(attempt));
            if (std::filesystem::create_directory(directory))
                break;
            ASSERT_LT(attempt, 1000u) << "no fresh folder in " << directory.parent_path();
        }
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drenchwick-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
#endif
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory;
    std::filesystem::path previousDirectory;
};
