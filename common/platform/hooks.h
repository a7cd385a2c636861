// The one kind of hook registry of the platform layer: a short list of
// functions to run on the ways out of the program, each taken once. It is a
// plain array, so that a signal handler may run it. The exit hooks (exit.h)
// and the terminal's restore and fatal-signal hooks (terminal.h) are kept in
// one each.
#pragma once

template <typename Hook, int Capacity = 8>
class HookList {
public:
    // Adds hook unless it is there already; beyond the capacity it is dropped.
    void add(Hook hook) {
        for (int i = 0; i < count_; ++i)
            if (hooks_[i] == hook) return;
        if (count_ < Capacity) hooks_[count_++] = hook;
    }

    // Runs every hook with args, the last added first.
    template <typename... Args>
    void run_last_first(Args... args) const {
        for (int i = count_ - 1; i >= 0; --i) hooks_[i](args...);
    }

    // Runs every hook with args, in the order they were added.
    template <typename... Args>
    void run_in_order(Args... args) const {
        for (int i = 0; i < count_; ++i) hooks_[i](args...);
    }

private:
    Hook hooks_[Capacity] = {};
    int count_ = 0;
};
