#pragma once
// A reference that everyone reads and only its owner class writes: the displays a hub finds at
// creation. Reads like a pointer (`hub->displayAttributePlayer->ShowCoin(5)`), and is empty
// when the display was never found or has been removed.
#include "engine/base/Ref.h"

template <class T, class Owner>
class ReadOnlyRef {
public:
    T* Get() const { return ref_.Get(); }
    T* operator->() const { return ref_.Get(); }
    operator T*() const { return ref_.Get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }

private:
    friend Owner;
    ReadOnlyRef& operator=(T* target) {
        ref_ = eng::Ref<T>(target);
        return *this;
    }
    eng::Ref<T> ref_;
};
