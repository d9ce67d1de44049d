// An event of the ad service that any number of handlers subscribe to and unsubscribe from.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kits {

template <typename... Args>
class AdSignal {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns the id that unsubscribes the handler.
  int Subscribe(Handler handler) {
    int id = nextId_++;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Unsubscribe(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  /// Calls the handlers subscribed when the event is raised; a handler may subscribe or
  /// unsubscribe any handler (itself included) while it runs.
  void Raise(Args... args) {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      bool still = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
      if (still) (*e.fn)(args...);
    }
  }
  size_t handlerCount() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace kits
