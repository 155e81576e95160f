#pragma once
// Weak handles. Every object and component owns a life token; a Ref watches it and reads as
// empty once its target is removed, so no pointer dangles across a removal or a scene change.
#include <memory>

namespace eng {

/// The token a removable thing owns. Expire() ends every Ref that watches it.
class Life {
public:
    Life() : token_(std::make_shared<char>(0)) {}
    Life(const Life&) : Life() {}  // a copy is a new life, never the same one
    Life& operator=(const Life&) { return *this; }
    void Expire() { token_.reset(); }
    bool Alive() const { return token_ != nullptr; }
    std::weak_ptr<char> Watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// T must expose LifeToken() (objects and components do).
    Ref(T* target) : ptr_(target) {
        if (target) watch_ = target->LifeToken().Watch();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr once it has been removed.
    T* Get() const { return watch_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace eng
