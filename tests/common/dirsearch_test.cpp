/*
 * Runs DOS-style directory searches over temporary directories and checks which entries a mask
 * lets in, what a record says of them, and which error numbers come back. A search starts with
 * find_first, which fills a SearchRec, and goes on with find_next on that same record until the
 * result is not 0. In these tests 18 means that nothing more matches and 3 that the directory
 * cannot be searched. Wildcard matching and path splitting are checked on plain strings, without a
 * directory.
 */
#include "common/platform/dirsearch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "tests/kit/testkit.h"

namespace fs = std::filesystem;

namespace {

// Every entry a search returns, by name, with its attribute.
std::map<std::string, int> listing(const std::string& pattern, int mask) {
    // A map makes the comparison independent of the order in which the file system lists its
    // entries.
    std::map<std::string, int> found;
    dir::SearchRec rec;
    // The pattern and mask are given only once; find_next takes the rest of the search from rec.
    for (int rc = dir::find_first(pattern, mask, rec); rc == 0; rc = dir::find_next(rec))
        found[rec.name] = rec.attr;
    return found;
}

// A directory with one entry of every kind.
struct Fixture {
    testkit::TempDir tmp;
    Fixture() {
        tmp.write("Data.TXT", std::string(1234, 'x'));
        tmp.write(".hidden", "h");
        tmp.write("locked", "r");
        // Without any write permission the file is expected to show the read-only attribute.
        chmod((tmp / "locked").c_str(), 0444);
        fs::create_directory(tmp / "sub");
        fs::create_directory(tmp / ".cache");
        fs::create_directory_symlink(tmp / "sub", tmp / "to_sub");
        fs::create_symlink(tmp / "Data.TXT", tmp / "to_data");
        // The target is never created, so this link leads nowhere; the tests expect it to be
        // listed as an ordinary file.
        fs::create_symlink(tmp / "nothing", tmp / "dangling");
    }
    std::string all() const { return tmp / "*.*"; }
};

constexpr int kRw = dir::kArchive, kRo = dir::kArchive | dir::kReadOnly;

TEST(DirSearch, MaskChoosesWhichKindsOfEntryAreFound) {
    Fixture f;
    using M = std::map<std::string, int>;
    // Mask 0 already finds every plain file, locked included. Asking for read-only or archive
    // neither adds nor removes anything.
    M files{{"Data.TXT", kRw}, {"locked", kRo}, {"to_data", kRw}, {"dangling", kRw}};
    EXPECT_EQ(listing(f.all(), 0), files);
    EXPECT_EQ(listing(f.all(), dir::kReadOnly | dir::kArchive), files);

    M with_dirs = files;
    // The entries . and .. count as directories but not as hidden, although they begin with a dot.
    // A link to a directory is listed as one.
    for (auto name : {".", "..", "sub", "to_sub"}) with_dirs[name] = dir::kDirectory;
    EXPECT_EQ(listing(f.all(), dir::kDirectory), with_dirs);

    M with_hidden = files;
    with_hidden[".hidden"] = kRw | dir::kHidden;
    // .cache stays out because it is both hidden and a directory, and so needs both bits in the
    // mask. It first appears with 0x3F below.
    EXPECT_EQ(listing(f.all(), dir::kHidden), with_hidden);

    M everything = with_dirs;
    everything[".hidden"] = kRw | dir::kHidden;
    everything[".cache"] = dir::kDirectory | dir::kHidden;
    EXPECT_EQ(listing(f.all(), 0x3F), everything);

    // The volume bit alone finds nothing, not even the plain files that mask 0 gives.
    EXPECT_EQ(listing(f.all(), dir::kVolume), M{});
}

TEST(DirSearch, EntryGivesSizeAndLinkOfWhatItNames) {
    Fixture f;
    // The names differ in case from those on disk, so data.txt must find Data.TXT. 1234 is the
    // length Fixture wrote, and directories report size 0.
    struct Case {
        const char* name;
        std::uint64_t size;
        int attr;
        bool link;
    } cases[] = {
        {"data.txt", 1234, kRw, false},
        {"TO_DATA", 1234, kRw, true},  // a link reports its target
        {"sub", 0, dir::kDirectory, false},
        {"to_sub", 0, dir::kDirectory, true},
    };
    for (const Case& c : cases) {
        dir::SearchRec rec;
        ASSERT_EQ(dir::find_first(f.tmp / c.name, 0x3F, rec), 0) << c.name;
        EXPECT_EQ(rec.size, c.size) << c.name;
        EXPECT_EQ(rec.attr, c.attr) << c.name;
        EXPECT_EQ(rec.link, c.link) << c.name;
        // A name without wildcards matches one entry here, so the next call is already the end,
        // and asking again must keep giving 18.
        EXPECT_EQ(dir::find_next(rec), 18) << c.name;
        EXPECT_EQ(dir::find_next(rec), 18) << "after the end, " << c.name;
    }
}

TEST(DirSearch, ErrorsOfTheSearch) {
    Fixture f;
    dir::SearchRec rec;
    EXPECT_EQ(dir::find_first(f.tmp / "*.bak", 0x3F, rec), 18);
    // An empty name in a directory that exists is a search without a match, not a bad path.
    EXPECT_EQ(dir::find_first(f.tmp / "", 0x3F, rec), 18);
    EXPECT_EQ(dir::find_first(f.tmp / "missing/*.*", 0x3F, rec), 3);
    // A file used as a directory gives the same 3 as a missing directory.
    EXPECT_EQ(dir::find_first(f.tmp / "Data.TXT/*.*", 0x3F, rec), 3);
    // A record whose search failed, or one that never began a search, reports the end instead of
    // an entry.
    EXPECT_EQ(dir::find_next(rec), 18);
    dir::SearchRec fresh;
    EXPECT_EQ(dir::find_next(fresh), 18);
}

TEST(DirSearch, NestedSearchesKeepTheirOwnPlace) {
    testkit::TempDir tmp;
    for (auto d : {"a", "b", "c"}) {
        fs::create_directory(tmp / d);
        for (auto f : {"1", "2"}) tmp.write(std::string(d) + "/" + f, "");
    }
    std::map<std::string, int> seen;
    dir::SearchRec outer;
    // The inner search runs to its end between two steps of the outer one. Should ? match the
    // entry . as well, it adds nothing, because tmp itself holds only directories and the inner
    // mask is 0.
    for (int rc = dir::find_first(tmp / "?", dir::kDirectory, outer); rc == 0;
         rc = dir::find_next(outer)) {
        dir::SearchRec inner;
        for (int r = dir::find_first(tmp / outer.name + "/*", 0, inner); r == 0;
             r = dir::find_next(inner))
            ++seen[outer.name + "/" + inner.name];
    }
    // Counts of 1 show that no directory was skipped or visited twice.
    EXPECT_EQ(seen, (std::map<std::string, int>{
                        {"a/1", 1}, {"a/2", 1}, {"b/1", 1}, {"b/2", 1}, {"c/1", 1}, {"c/2", 1}}));
}

TEST(DirSearch, PatternsIgnoreLetterCase) {
    // The pattern must cover the whole name, so plot.plt~ fails. ? takes exactly one character,
    // while * may take none or run past a dot, as *.pic does on a.b.pic. *.* also accepts names
    // without a dot.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"plot.plt", "PLOT.PLT", true},
        {"plot.plt", "Plot.Plt", true},
        {"plot.plt", "plot.plt~", false},
        {"plot.plt", "xplot.plt", false},
        {"*.*", "README", true},
        {"*.*", ".profile", true},
        {"*.pic", "A.PIC", true},
        {"*.pic", "A.PIC.bak", false},
        {"*.pic", "a.b.pic", true},
        {"a?c", "ABC", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"*x*y", "axbxcy", true},
        {"*x*y", "axbxc", false},
        {"", "a", false},
        {"a*", "A", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dir::matches(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(DirSearch, SplitPath) {
    // The three parts joined give the path again: the directory keeps its slash and the extension
    // its dot. The last dot divides, so a.b.c gives a.b and .c, but .. is a name as a whole.
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"pics/old/A.PIC", "pics/old/", "A", ".PIC"},
        {"A", "", "A", ""},
        {"../pics.d/A", "../pics.d/", "A", ""},
        {"/x/a.b.c", "/x/", "a.b", ".c"},
        {"dir/", "dir/", "", ""},
        {"dir/..", "dir/", "..", ""},
        {"name.", "", "name", "."},
    };
    for (const Case& c : cases) {
        std::string d, n, e;
        dir::split_path(c.path, d, n, e);
        EXPECT_EQ(d, c.dir) << c.path;
        EXPECT_EQ(n, c.name) << c.path;
        EXPECT_EQ(e, c.ext) << c.path;
    }
}

}  // namespace
