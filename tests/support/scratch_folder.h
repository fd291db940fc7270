/*
 * Creates a folder on construction and deletes it with its contents on destruction, while the file
 * helpers work on names inside it.
 */
#pragma once
// A real temporary folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace beamheading::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        // This is null when no test is running, so construct the folder only within a test or its
        // fixture.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() / ("beamheading-" + std::to_string(std::random_device{}()) +
                                                          "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    // A copy would share the path, and the first one destroyed would delete the other's folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The path as the program takes one, in UTF-8.
    static std::string utf8(const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }
    std::string utf8Path() const { return utf8(path_); }

    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps "\r\n" as given, and the temporary stream closes here, so the bytes
        // can be read on return.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            all.push_back(utf8(entry.path().filename()));
        // Directory iteration has no specified order, so sorting lets tests compare whole lists.
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    std::filesystem::path path_;
};

}  // namespace beamheading::testing
