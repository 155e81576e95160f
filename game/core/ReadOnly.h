#pragma once
// A value that everyone reads and only its owner writes. It reads as the value itself
// (`GameLevelManager::instance->lifeCurrent >= 1`) or as a call (`lifeCurrent()`); members of
// a record are reached through `->` (`CheckPointManager::instance->localStart->x`).
template <class T, class Owner>
class ReadOnly {
public:
    ReadOnly() = default;
    explicit ReadOnly(const T& v) : value_(v) {}

    operator const T&() const { return value_; }
    const T& operator()() const { return value_; }
    const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    friend Owner;
    ReadOnly& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    T value_{};
};
