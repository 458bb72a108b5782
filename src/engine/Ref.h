#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an object or component and every Ref to it; cleared when it is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at. The token is made with the first Ref: most objects and
// components never get one, and then cost no allocation of their own.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { MarkDead(); }

    const std::shared_ptr<LifeToken>& lifeToken() const {
        if (!token_) {
            token_ = std::make_shared<LifeToken>();
            token_->alive = !dead_;
        }
        return token_;
    }

protected:
    void MarkDead() {
        dead_ = true;
        if (token_) token_->alive = false;
    }

private:
    mutable std::shared_ptr<LifeToken> token_;
    bool dead_ = false;
};

// A weak handle to an object or component: reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) {             // NOLINT: a pointer converts to its handle
        if (p != nullptr) {
            ptr_ = p;
            token_ = static_cast<const Lifetime*>(p)->lifeToken();
        }
    }
    Ref(T& p) : Ref(&p) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

}  // namespace engine
