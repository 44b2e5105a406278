#pragma once
// Multicast events with subscription ids.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace hn {

/// Multicast event with subscription ids. Emitting allocates nothing. Subscribers may join or leave while
/// an emit is under way (also from inside their own call, and from nested emits): one that leaves is not
/// called again, not even later in the same emit; one that joins is first called by the next emit.
template <class... A>
class Signal {
public:
    using Fn = std::function<void(A...)>;

    int subscribe(Fn f) {
        // During an emit the list is being walked: joiners wait until the outermost emit is done.
        (depth_ ? joining_ : subs_).push_back({++next_, std::move(f)});
        return next_;
    }
    void unsubscribe(int id) {
        if (id <= 0) return;
        if (depth_ == 0) {
            std::erase_if(subs_, [id](const Sub& s) { return s.id == id; });
        } else {
            // Keep the entry (its function may be the one running) until the walk is over.
            for (Sub& s : subs_)
                if (s.id == id) s.id = 0, holes_ = true;
        }
        std::erase_if(joining_, [id](const Sub& s) { return s.id == id; });
    }
    void emit(A... a) {
        ++depth_;
        // Index loop: the list does not grow during the walk (joiners are held aside), so each entry stays
        // where it is while its function runs.
        const size_t n = subs_.size();
        for (size_t i = 0; i < n; ++i)
            if (subs_[i].id != 0) subs_[i].fn(a...);
        if (--depth_ == 0) settle();
    }
    void clear() {
        joining_.clear();
        if (depth_ == 0) {
            subs_.clear();
            return;
        }
        for (Sub& s : subs_) s.id = 0;
        holes_ = true;
    }
    /// Subscribers that an emit would call now.
    size_t size() const {
        size_t n = 0;
        for (const Sub& s : subs_) n += s.id != 0;
        return n + joining_.size();
    }

private:
    struct Sub {
        int id;
        Fn fn;
    };
    void settle() {
        if (holes_) {
            std::erase_if(subs_, [](const Sub& s) { return s.id == 0; });
            holes_ = false;
        }
        if (!joining_.empty()) {
            for (Sub& s : joining_) subs_.push_back(std::move(s));
            joining_.clear();
        }
    }

    std::vector<Sub> subs_;
    std::vector<Sub> joining_;
    int next_ = 0;
    int depth_ = 0;
    bool holes_ = false;
};

}  // namespace hn
