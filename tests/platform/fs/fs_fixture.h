/*
 * Support for the file-system tests. ScopedEnv sets an environment variable and, on destruction,
 * puts back the old value or removes the variable. FsTree builds the tree listed below under a new
 * folder in /tmp before each test and maps it as drive D: through QUILLON_DRIVES. TearDown returns
 * to the working folder saved in SetUp, restores the drive map and then deletes the tree.
 */
#pragma once
// A small tree made by each test under a fresh temporary folder, mapped as drive D:
//   readme  my.dir/  .hidden  ro.txt (0444)  pipe (fifo)  link → readme  dangling → missing
//   loop → loop  Sub/Inner.TXT  Sub/b  Case/  case/  big (sparse, 5 GiB)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct ScopedEnv {
    std::string name;
    std::string old;
    bool had = false;
    // The flag 'had' tells an unset variable apart from one set to an empty string, so the
    // destructor unsets the variable only when it did not exist before.
    ScopedEnv(const char* n, const std::string& value) : name(n)
    {
        if (const char* v = std::getenv(n)) {
            had = true;
            old = v;
        }
        ::setenv(n, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had) ::setenv(name.c_str(), old.c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

class FsTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qfs-XXXXXX";
        // mkdtemp writes the random name over the XXXXXX inside pattern and returns that buffer,
        // so root becomes the folder's real path.
        root = ::mkdtemp(pattern);
        namespace sfs = std::filesystem;
        auto touch = [&](const std::string& rel, const char* text = "x") { std::ofstream(root + "/" + rel) << text; };
        touch("readme", "hello");
        sfs::create_directory(root + "/my.dir");
        touch(".hidden");
        touch("ro.txt");
        ::chmod((root + "/ro.txt").c_str(), 0444);
        ::mkfifo((root + "/pipe").c_str(), 0644);
        // The targets are relative: link resolves to readme, dangling names nothing, and loop
        // names itself, so following it never ends.
        sfs::create_symlink("readme", root + "/link");
        sfs::create_symlink("missing", root + "/dangling");
        sfs::create_symlink("loop", root + "/loop");
        sfs::create_directory(root + "/Sub");
        touch("Sub/Inner.TXT");
        touch("Sub/b");
        sfs::create_directory(root + "/Case");
        sfs::create_directory(root + "/case");
        const int fd = ::open((root + "/big").c_str(), O_WRONLY | O_CREAT, 0644);
        // 5LL << 30 is 5 GiB; ftruncate only sets the length, so the file is sparse and takes
        // almost no space, yet its size does not fit in 32 bits.
        EXPECT_EQ(::ftruncate(fd, 5LL << 30), 0);
        ::close(fd);
        // Held by pointer so that TearDown can restore the variable before the folder it names is
        // removed.
        drives = std::make_unique<ScopedEnv>("QUILLON_DRIVES", "D=" + root);
        char cwd[4096];
        oldCwd = ::getcwd(cwd, sizeof cwd);
    }
    void TearDown() override
    {
        EXPECT_EQ(::chdir(oldCwd.c_str()), 0);
        drives.reset();
        std::filesystem::remove_all(root);
    }

    std::string root;
    std::string oldCwd;
    std::unique_ptr<ScopedEnv> drives;
};
