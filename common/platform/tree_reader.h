// The directories of a tree read ahead of its walk, on worker threads, and
// handed to the walk in the walk's own order: depth first, each directory's
// subdirectories in listing order. A worker takes the known directory that
// the walk needs soonest, and never more than a window of directories ahead
// of it, so that memory stays bounded however wide or deep the tree. What is
// read, and how, is the caller's: the reader only orders the work.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/dirsearch.h"  // WalkEntry

namespace dir {

// A directory of the tree: its place, and what reading it found.
struct TreeNode {
    std::string name;  // its name in its parent; empty for the start
    TreeNode* parent = nullptr;
    std::uint32_t depth = 0;  // 0 for the start
    std::uint32_t index = 0;  // its place among its parent's subdirectories

    // Filled by the reading, and the walk's once it is handed over.
    int error = 0;                 // the errno of a directory that could not be opened or read
    std::vector<WalkEntry> found;  // the entries the walk asked for
    std::vector<std::unique_ptr<TreeNode>> subdirectories;  // in listing order

    // A subdirectory to be read in turn.
    void add_subdirectory(std::string subdirectory_name);

private:
    friend class TreeReader;
    enum class State : std::uint8_t { kUnread, kReading, kRead };
    // Changed with the reader's lock held; the walk may look without it
    // whether the node is read.
    std::atomic<State> state_ = State::kUnread;
};

// The threads that read directories ahead. Reading a node fills its error,
// found entries and subdirectories; read is called on any of the threads, for
// one node at a time each, and must not touch other nodes than the one it is
// given and its parents' names.
class TreeReader {
public:
    using Read = std::function<void(TreeNode&)>;

    // Workers: how many threads read besides the walk's own (0 reads
    // everything on the walk's thread, when it gets there).
    TreeReader(Read read, unsigned workers, std::size_t window);
    ~TreeReader();
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;

    // Hands over node, read: the start first, then each node after the one
    // before in the walk's order. It waits for a worker that reads it, or
    // reads it itself when none has taken it. Its subdirectories are then
    // known to the workers.
    void take(TreeNode& node);

private:
    // Whether the walk gets to a before b: a is above b, or a's branch comes
    // first where their ways down part.
    struct Earlier {
        bool operator()(const TreeNode* a, const TreeNode* b) const;
    };

    void work();
    // With the lock held: the soonest unread node, taken to read ahead; and
    // a node read, handed on with its subdirectories.
    TreeNode& claim_soonest();
    void publish(TreeNode& node);

    Read read_;
    std::size_t window_;
    std::mutex mutex_;
    std::condition_variable work_ready_;   // for the workers: more to read, or the end
    std::condition_variable node_read_;    // for the walk: the node it waits for is read
    std::set<TreeNode*, Earlier> unread_;  // the known nodes no thread reads yet, soonest first
    std::atomic<std::size_t> ahead_ = 0;   // nodes taken to read ahead, not yet by the walk
    const TreeNode* awaited_ = nullptr;
    unsigned idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// How many threads a walk reads with besides its own: one for each further
// core the program may run on, none on one core, and no more than a limit of
// open files of limit leaves room for (each reading holds up to two).
unsigned reading_workers(unsigned long open_file_limit);

}  // namespace dir
