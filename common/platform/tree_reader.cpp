#include "common/platform/tree_reader.h"

#include <sched.h>

namespace dir {

void TreeNode::add_subdirectory(std::string subdirectory_name) {
    auto node = std::make_unique<TreeNode>();
    node->name = std::move(subdirectory_name);
    node->parent = this;
    node->depth = depth + 1;
    node->index = static_cast<std::uint32_t>(subdirectories.size());
    subdirectories.push_back(std::move(node));
}

bool TreeReader::Earlier::operator()(const TreeNode* a, const TreeNode* b) const {
    if (a == b) return false;
    const bool a_higher = a->depth < b->depth;
    while (a->depth > b->depth) a = a->parent;
    while (b->depth > a->depth) b = b->parent;
    if (a == b) return a_higher;  // one is below the other
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a->index < b->index;
}

TreeReader::TreeReader(Read read, unsigned workers, std::size_t window)
    : read_(std::move(read)), window_(window) {
    workers_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TreeReader::~TreeReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void TreeReader::take(TreeNode& node) {
    // Read ahead already: the walk takes it without the lock, which the
    // workers then have to themselves.
    if (node.state_.load(std::memory_order_acquire) == TreeNode::State::kRead) {
        if (ahead_.fetch_sub(1) == window_) {  // the window has room again
            std::lock_guard lock(mutex_);
            if (idle_ > 0 && !unread_.empty()) work_ready_.notify_one();
        }
        return;
    }
    std::unique_lock lock(mutex_);
    if (node.state_ == TreeNode::State::kUnread) {
        unread_.erase(&node);
        node.state_ = TreeNode::State::kReading;
        lock.unlock();
        read_(node);
        lock.lock();
        publish(node);
        return;
    }
    // While a worker reads it, the walk's thread reads the next directories
    // itself rather than sleep, as long as there are any.
    while (node.state_ != TreeNode::State::kRead && !unread_.empty() && ahead_ < window_) {
        TreeNode& next = claim_soonest();
        lock.unlock();
        read_(next);
        lock.lock();
        publish(next);
    }
    awaited_ = &node;
    node_read_.wait(lock, [&] { return node.state_ == TreeNode::State::kRead; });
    awaited_ = nullptr;
    // One more node may be read ahead now.
    if (ahead_.fetch_sub(1) == window_ && idle_ > 0 && !unread_.empty()) work_ready_.notify_one();
}

TreeNode& TreeReader::claim_soonest() {
    TreeNode& node = **unread_.begin();
    unread_.erase(unread_.begin());
    node.state_ = TreeNode::State::kReading;
    ++ahead_;
    return node;
}

void TreeReader::publish(TreeNode& node) {
    // The node is the walk's from the moment it is marked read (the walk may
    // take it without the lock), so everything of it is done before.
    const std::size_t found = node.subdirectories.size();
    for (const auto& subdirectory : node.subdirectories) unread_.insert(subdirectory.get());
    node.state_.store(TreeNode::State::kRead, std::memory_order_release);
    if (awaited_ == &node) node_read_.notify_one();
    // As many idle workers as there is new work for, while the window has room.
    std::size_t wake = std::min<std::size_t>(found, idle_);
    while (wake-- > 0) work_ready_.notify_one();
}

void TreeReader::work() {
    // A few directories at a time, so that the threads meet at the lock less
    // often; as many as there are known for each thread, the soonest first.
    constexpr std::size_t kBatch = 4;
    TreeNode* batch[kBatch];
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stopping_ && (unread_.empty() || ahead_ >= window_)) {
            ++idle_;
            work_ready_.wait(lock);
            --idle_;
        }
        if (stopping_) return;
        std::size_t taken = 0;
        const std::size_t share = unread_.size() / (workers_.size() + 1);
        do batch[taken++] = &claim_soonest();
        while (taken < kBatch && taken < share && !unread_.empty() && ahead_ < window_);
        lock.unlock();
        for (std::size_t i = 0; i < taken; ++i) read_(*batch[i]);
        lock.lock();
        for (std::size_t i = 0; i < taken; ++i) publish(*batch[i]);
    }
}

unsigned reading_workers(unsigned long open_file_limit) {
    unsigned cores = 0;
#ifdef __linux__
    // The cores this program may run on, as nproc counts them.
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&cpus));
#endif
    if (cores == 0) cores = std::thread::hardware_concurrency();
    const unsigned wanted = cores > 1 ? cores - 1 : 0;
    // Half the limit stays the program's; of the rest, the walk's own thread
    // keeps a few, and each worker may hold two.
    const unsigned long room = open_file_limit / 2 > 8 ? (open_file_limit / 2 - 8) / 2 : 0;
    return room < wanted ? static_cast<unsigned>(room) : wanted;
}

}  // namespace dir
