// A converter for intelligent connect to find: takes the test frames (RGB32) and offers ARGB32 frames, which it
// does not take itself. It only connects; nothing streams through it.
#pragma once

#include <platform/dshow/DShow.h>

class TestConverter : public CBaseFilter {
public:
    explicit TestConverter(LPUNKNOWN outer);
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT*) { return new TestConverter(outer); }

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;

    static constexpr CLSID kClsid = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x04}};

private:
    struct Input : CBaseInputPin {
        explicit Input(TestConverter* owner);
        HRESULT CheckMediaType(const CMediaType* type) override;
    };
    struct Output : CBaseOutputPin {
        explicit Output(TestConverter* owner);
        HRESULT CheckMediaType(const CMediaType* type) override;
        HRESULT GetMediaType(int position, CMediaType* type) override;
        HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    };

    CCritSec m_lock;
    Input m_input;
    Output m_output;
};
