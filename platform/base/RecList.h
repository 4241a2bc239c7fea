// The list type of the whole project record tree: a count followed by a fixed number of item pointers; items
// 0 .. m_Count-1 are valid. Its layout is the records' own, shared by the engine and the audio library.
#pragma once

template<typename T, unsigned Capacity>
struct RecList {
    static constexpr unsigned kCapacity = Capacity;
    unsigned m_Count;
    T* m_Items[Capacity];
};
