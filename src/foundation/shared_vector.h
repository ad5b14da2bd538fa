#pragma once
// A vector whose copies share one array until one of them changes it (copy
// on write). The simulation world is copied for every guide and trial shot;
// its table's collision geometry (thousands of vertices and the strips that
// index them, which no tick changes) is then shared, not copied. Reading
// never copies; only what changes the array (a non-const element, push_back,
// insert, assign, resize, clear) first gives this copy an array of its own.
// Iteration is read-only.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

template <typename T>
class SharedVector {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    SharedVector() : v_(std::make_shared<std::vector<T>>()) {}
    SharedVector(std::vector<T> v) : v_(std::make_shared<std::vector<T>>(std::move(v))) {}
    SharedVector& operator=(std::vector<T> v) {
        v_ = std::make_shared<std::vector<T>>(std::move(v));
        return *this;
    }
    operator const std::vector<T>&() const { return *v_; }

    size_t size() const { return v_->size(); }
    bool empty() const { return v_->empty(); }
    const T* data() const { return v_->data(); }
    const T& operator[](size_t i) const { return (*v_)[i]; }
    T& operator[](size_t i) { return Own()[i]; }
    const_iterator begin() const { return v_->cbegin(); }
    const_iterator end() const { return v_->cend(); }

    void push_back(const T& x) { Own().push_back(x); }
    void assign(size_t n, const T& x) { Own().assign(n, x); }
    void insert(const_iterator pos, std::initializer_list<T> items) {
        const auto at = pos - v_->cbegin();
        std::vector<T>& own = Own();
        own.insert(own.begin() + at, items);
    }
    void resize(size_t n) { Own().resize(n); }
    void clear() { Own().clear(); }

private:
    std::vector<T>& Own() {
        if (v_.use_count() > 1) v_ = std::make_shared<std::vector<T>>(*v_);
        return *v_;
    }
    std::shared_ptr<std::vector<T>> v_;
};
