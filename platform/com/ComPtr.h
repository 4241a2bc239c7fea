// An owning interface pointer for our own C++ code: one reference, released on destruction.
#pragma once

#include <platform/com/Unknown.h>

#include <utility>

template<typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Adds a reference: the caller keeps its own.
    explicit ComPtr(T* pointer) : m_pointer(pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_pointer) {}
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }

    // Takes over a reference the caller already owns (a fresh object, an out parameter).
    static ComPtr adopt(T* pointer)
    {
        ComPtr result;
        result.m_pointer = pointer;
        return result;
    }

    void reset() { SafeRelease(m_pointer); }
    // Gives up the reference to the caller.
    T* detach() { return std::exchange(m_pointer, nullptr); }
    // For out parameters: releases what it held, then lends its slot.
    T** put()
    {
        reset();
        return &m_pointer;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // Another interface of the same object, or an empty pointer.
    template<typename U>
    ComPtr<U> as(REFIID iid) const
    {
        ComPtr<U> result;
        if (m_pointer)
            m_pointer->QueryInterface(iid, result.putVoid());
        return result;
    }

private:
    T* m_pointer = nullptr;
};
