// The root of the framework's classes: the class name and the construction and destruction steps.
//
// Objects of the framework are made with New<T>(...), which runs AfterConstruction once the most derived
// constructor is done (a form fires OnCreate there), and ended with Free() (or by their owner, see
// TComponent), which runs BeforeDestruction while the whole object still exists. Plain `new` and `delete` skip
// those steps. Objects belong to the thread that made them unless a class says otherwise.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <utility>

class TOVARI_EXPORT TObject {
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The name of the object's own class as written in the code, without namespaces ("TfrmMain").
    String ClassName() const;

    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    // BeforeDestruction, then the destructor.
    void Free();
};

template<typename T, typename... Args>
T* New(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    try {
        object->AfterConstruction();
    } catch (...) {
        object->Free();
        throw;
    }
    return object;
}

// Frees the object (null is allowed) and clears the reference first, so that code reached from the
// destructor no longer sees it.
template<typename T>
void FreeAndNil(T*& object)
{
    T* dying = object;
    object = nullptr;
    if (dying)
        dying->Free();
}
