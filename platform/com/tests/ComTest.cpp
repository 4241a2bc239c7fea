/*
 * Checks COM start-up, class registration and task memory against a real object and factory
 * defined here. Counted reports its construction and destruction through a shared counter, so a
 * test can see exactly when an object dies. Factory lives on a test's stack, is registered under
 * kClsid and builds Counted objects when CoCreateInstance asks. The fixture initialises COM around
 * the test that needs it ready, while the initialisation test makes those calls itself.
 */
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr CLSID kClsid = {0x5E1F0C11, 0x2B7A, 0x4C3D, {0x9E, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};

class Counted : public IUnknown {
public:
    explicit Counted(std::atomic<int>& alive) : m_alive(alive) { ++m_alive; }
    ~Counted() override { --m_alive; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_count; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because the member no longer exists once the object has
        // deleted itself.
        const ULONG count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

private:
    // Starts at 0, so whoever creates the object must add a reference before any call that could
    // release it.
    std::atomic<ULONG> m_count{0};
    std::atomic<int>& m_alive;
};

class Factory : public IClassFactory {
public:
    explicit Factory(std::atomic<int>& alive) : m_alive(alive) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_count; }
    // Never deletes, since the factory is a local variable of the test; the count only records who
    // still holds it.
    STDMETHODIMP_(ULONG) Release() override { return --m_count; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Counted* created = new Counted(m_alive);
        // Holds the object during the query. On success the count goes 1, 2, then 1 for the
        // caller; for a refused interface it goes 1, then 0, and the release destroys the object.
        created->AddRef();
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    std::atomic<ULONG> m_count{0};

private:
    std::atomic<int>& m_alive;
};

class ComTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

TEST(ComInitialise, CountsPerThread)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // A repeated call on the same thread is expected to give S_FALSE even with another threading
    // model. It still counts, hence the two CoUninitialize calls below.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    HRESULT other_thread = E_FAIL;
    std::thread([&] {
        other_thread = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(other_thread, S_OK);
    CoUninitialize();
    CoUninitialize();

    // A non-null start value shows that the failing call itself clears the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ComTest, CreatesRegisteredClassWithOneReferenceAndFailsAfterRevoke)
{
    std::atomic<int> alive{0};
    Factory factory(alive);
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    // The same cookie variable is passed again and revoked later, so this refused call must leave
    // it usable.
    EXPECT_EQ(CoRegisterClassObject(kClsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), E_INVALIDARG);

    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(alive, 0);

    void* refused = nullptr;
    // Counted knows only IID_IUnknown, so an object is made and destroyed within this call.
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC, IID_IClassFactory, &refused), E_NOINTERFACE);
    EXPECT_EQ(alive, 0);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // Zero shows the registration gave back every reference, which it must do before the stack
    // factory goes away.
    EXPECT_EQ(factory.m_count, 0u);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    void* missing = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC, IID_IUnknown, &missing), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(missing, nullptr);
}

TEST(ComTaskMemory, AllocatesReallocatesAndFreesNull)
{
    auto* bytes = static_cast<unsigned char*>(CoTaskMemAlloc(4));
    ASSERT_NE(bytes, nullptr);
    // Marks the last of the four bytes, to prove that growing the block keeps its contents.
    bytes[3] = 7;
    bytes = static_cast<unsigned char*>(CoTaskMemRealloc(bytes, 4096));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[3], 7);
    CoTaskMemFree(bytes);
    CoTaskMemFree(nullptr);
}

} // namespace
